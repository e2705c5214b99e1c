#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace zerov {

enum class LogLevel {
  Trace,    ///< what the app is doing
  Warning,  ///< bad input from the network or the disk, which was skipped
  Error,    ///< a fault of our own, such as a missing picture; tests fail on it
};

using LogSink = std::function<void(LogLevel, std::string_view)>;

void log_trace(std::string_view line);
void log_warning(std::string_view line);
void log_error(std::string_view line);

/// The line as standard error shows it: its level's prefix, the line and a line break.
std::string log_line(LogLevel level, std::string_view line);

/// Sends every line to `sink`; an empty sink restores standard error.
void set_log_sink(LogSink sink);

/// Runs one event's handler. If it throws, that costs an error line and this event only.
void guarded(const std::function<void()>& handler);

}  // namespace zerov
