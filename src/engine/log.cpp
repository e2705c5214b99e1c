#include "engine/log.h"

#include <fmt/core.h>

#include <exception>

namespace zerov {
namespace {

LogSink current_sink;

void write(LogLevel level, std::string_view prefix, std::string_view line) {
  if (current_sink) return current_sink(level, line);
  const std::string text = fmt::format("{}{}\n", prefix, line);
  std::fwrite(text.data(), 1, text.size(), stderr);
}

}  // namespace

void log_trace(std::string_view line) { write(LogLevel::Trace, "", line); }
void log_warning(std::string_view line) { write(LogLevel::Warning, "warning: ", line); }
void log_error(std::string_view line) { write(LogLevel::Error, "error: ", line); }

void set_log_sink(LogSink sink) { current_sink = std::move(sink); }

void guarded(const std::function<void()>& handler) {
  try {
    if (handler) handler();
  } catch (const std::exception& failure) {
    log_error(failure.what());
  }
}

}  // namespace zerov
