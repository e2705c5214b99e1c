/*
 * Routes log lines to one program-wide sink, or to standard error while none is set; an exception
 * caught from a guarded handler takes the same route.
 */
#include "engine/log.h"

#include <fmt/core.h>

#include <exception>

namespace zerov {
namespace {

LogSink current_sink;

void write(LogLevel level, std::string_view line) {
  if (current_sink) return current_sink(level, line);
  const std::string text = log_line(level, line);
  std::fwrite(text.data(), 1, text.size(), stderr);
}

}  // namespace

std::string log_line(LogLevel level, std::string_view line) {
  // Indexed by the level's value, so the order must match `LogLevel`: Error is 2 and gives "error:
  // ".
  constexpr std::string_view kPrefixes[] = {"", "warning: ", "error: "};
  return fmt::format("{}{}\n", kPrefixes[static_cast<int>(level)], line);
}

void log_trace(std::string_view line) { write(LogLevel::Trace, line); }
void log_warning(std::string_view line) { write(LogLevel::Warning, line); }
void log_error(std::string_view line) { write(LogLevel::Error, line); }

void set_log_sink(LogSink sink) { current_sink = std::move(sink); }

void guarded(const std::function<void()>& handler) {
  try {
    if (handler) handler();
  } catch (const std::exception& failure) {
    log_error(failure.what());
  }
}

}  // namespace zerov
