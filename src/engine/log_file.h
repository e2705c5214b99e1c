#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

#include "engine/log.h"

namespace zerov {

/// A log kept on disk within a bound: each line is appended with the local time before it, and
/// once the file would pass `max_bytes` it becomes FILE.1 (replacing an older one) and FILE
/// starts afresh, so that the two never hold much more than twice the bound. Safe from any
/// thread. A line past 16 KiB keeps its start. A file that cannot be written loses its lines,
/// never the program.
class LogFile {
 public:
  LogFile(std::string path, std::uintmax_t max_bytes);
  ~LogFile();
  LogFile(const LogFile&) = delete;
  LogFile& operator=(const LogFile&) = delete;

  void write(LogLevel level, std::string_view line);

 private:
  void open();

  std::mutex mutex_;
  std::string path_;
  std::uintmax_t max_bytes_;
  std::uintmax_t size_ = 0;
  std::FILE* file_ = nullptr;
};

/// Every line into `file`; the lines at `shown` or above to standard error too, as the engine's
/// own log writes them.
LogSink file_and_terminal(std::shared_ptr<LogFile> file, LogLevel shown);

}  // namespace zerov
