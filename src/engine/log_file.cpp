/*
 * Appends stamped log lines to a file and moves it aside before a line would take it past its
 * bound. The size is read from disk once per opening and then counted along, so the bound also
 * covers what an earlier run left.
 */
#include "engine/log_file.h"

#include <ctime>
#include <filesystem>
#include <utility>

namespace zerov {

LogFile::LogFile(std::string path, std::uintmax_t max_bytes)
    : path_(std::move(path)), max_bytes_(max_bytes) {
  open();
}

LogFile::~LogFile() {
  if (file_) std::fclose(file_);
}

void LogFile::open() {
  file_ = std::fopen(path_.c_str(), "a");
  std::error_code fault;
  const auto size = std::filesystem::file_size(path_, fault);
  size_ = fault ? 0 : size;
}

void LogFile::write(LogLevel level, std::string_view line) {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char stamp[sizeof "2024-01-31 23:59:59 "];
  std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H:%M:%S ", &local);
  // A line that quotes what came from outside may be of any length: the file keeps its start.
  constexpr std::size_t kLongestLine = 16 << 10;
  std::string text = stamp;
  if (line.size() > kLongestLine) {
    text += log_line(level, std::string(line.substr(0, kLongestLine)) + " [" +
                                std::to_string(line.size() - kLongestLine) + " bytes more]");
  } else {
    text += log_line(level, line);
  }

  // The text is built before the lock, which covers just the file and its size.
  const std::lock_guard lock(mutex_);
  // An empty file takes even an oversized line. With a bound of 100, 90 bytes held and 20 to come,
  // the file is moved first.
  if (size_ > 0 && size_ + text.size() > max_bytes_) {
    if (file_) std::fclose(std::exchange(file_, nullptr));
    std::error_code fault;
    std::filesystem::rename(path_, path_ + ".1", fault);
    // If the move fails, the old lines are given up to keep the bound.
    if (fault) std::filesystem::remove(path_, fault);
    open();
  }
  if (!file_) return;
  std::fwrite(text.data(), 1, text.size(), file_);
  // Kept whole up to the last line when the program ends abruptly.
  std::fflush(file_);
  size_ += text.size();
}

LogSink file_and_terminal(std::shared_ptr<LogFile> file, LogLevel shown) {
  return [file = std::move(file), shown](LogLevel level, std::string_view line) {
    file->write(level, line);
    if (level < shown) return;
    const std::string text = log_line(level, line);
    std::fwrite(text.data(), 1, text.size(), stderr);
  };
}

}  // namespace zerov
