#pragma once

#include <fmt/printf.h>

#include <ctime>
#include <string>
#include <string_view>

// The app's trace lines, on top of the engine's log. A "%" in a logged text never breaks a call:
// only a call with values reads its first argument as a printf format.

namespace zerov {

/// "%Y-%m-%d %H:%M:%S" in local time, then four blanks.
std::string time_stamp(std::time_t when);
/// The same for now, by the app's clock.
std::string time_stamp();

namespace detail {
/// The format with the values in its "%d" and "%s"; a format that does not fit them is kept as
/// it stands, so that the line is not lost.
template <class... Values>
std::string printed(std::string_view format, const Values&... values) {
  if constexpr (sizeof...(Values) == 0) {
    return std::string(format);
  } else {
    try {
      return fmt::sprintf(format, values...);
    } catch (const fmt::format_error&) {
      return std::string(format);
    }
  }
}

void debug_line(std::string_view line);
void host_line(std::string line);
void host_file_line(std::string line);
}  // namespace detail

/// One line to the debug log.
template <class... Values>
void cclog(std::string_view format, const Values&... values) {
  detail::debug_line(detail::printed(format, values...));
}

/// The time stamp and the text, unchanged, to the debug log.
void _log(std::string_view text);

/// Two empty lines, then the time stamp and the text, unchanged, to the release log.
void release_log(std::string_view text);

/// Like `cclog`, through the phone host's log, whose answer goes to the debug log.
template <class... Values>
void cclogtojava(std::string_view format, const Values&... values) {
  detail::host_line(detail::printed(format, values...));
}

/// To the release log, and on the phone to the host's log file too.
template <class... Values>
void cclogtojava1(std::string_view format, const Values&... values) {
  detail::host_file_line(detail::printed(format, values...));
}

}  // namespace zerov
