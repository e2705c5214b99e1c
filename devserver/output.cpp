/*
 * Sends each line to the log file, when one is kept, and to a standard stream, unless the terminal
 * is quiet and the line isn't marked to show regardless.
 */
#include "devserver/output.h"

#include <cstdio>
#include <mutex>
#include <string>

namespace zerov::devserver {
namespace {

std::mutex mutex;
std::shared_ptr<LogFile> kept;
bool quiet_terminal = false;

void put(std::FILE* stream, LogLevel level, std::string_view line, bool shown) {
  std::shared_ptr<LogFile> file;
  {
    // The lock covers just this copy, so slow writes don't hold it; the shared pointer keeps the
    // file alive if `keep_output` replaces it meanwhile.
    const std::lock_guard lock(mutex);
    file = kept;
    shown = shown || !quiet_terminal;
  }
  if (file) file->write(level, line);
  if (!shown) return;
  const std::string text = log_line(level, line);
  std::fwrite(text.data(), 1, text.size(), stream);
  std::fflush(stream);
}

}  // namespace

void keep_output(std::shared_ptr<LogFile> file, bool quiet) {
  const std::lock_guard lock(mutex);
  kept = std::move(file);
  quiet_terminal = quiet;
}

void report(std::string_view line, bool always) { put(stdout, LogLevel::Trace, line, always); }
void trace(std::string_view line) { put(stderr, LogLevel::Trace, line, false); }
void warn(std::string_view line) { put(stderr, LogLevel::Warning, line, true); }

}  // namespace zerov::devserver
