/*
 * Sends log lines to the engine's log and, where there is a phone host, to the host's as well.
 * `has<Services>()` is tested before the services are used, so lines can be logged before that
 * module is built and after it is gone.
 */
#include "core/logging.h"

#include "core/services.h"
#include "engine/log.h"

namespace zerov {
namespace {

std::time_t now() {
  return has<Services>() ? services().clock().whole_seconds() : std::time(nullptr);
}

/// The engine writes every line in every build, so both logs go the same way.
void release_line(std::string_view line) { log_trace(line); }

}  // namespace

std::string time_stamp(std::time_t when) {
  std::tm local{};
  localtime_r(&when, &local);
  // Room for 19 characters and the closing null, which `sizeof` counts too.
  char text[sizeof "2024-01-31 23:59:59"];
  std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
  return std::string(text) + "    ";
}

std::string time_stamp() { return time_stamp(now()); }

void _log(std::string_view text) { detail::debug_line(time_stamp() + std::string(text)); }

void release_log(std::string_view text) { release_line("\n\n" + time_stamp() + std::string(text)); }

namespace detail {

void debug_line(std::string_view line) { log_trace(line); }

void host_line(std::string line) {
  PhoneHost* host = has<Services>() ? services().host() : nullptr;
  if (!host) return debug_line(line);
  const auto answer = host->cclog(line);
  if (answer) return debug_line(*answer);
  // Without an answer the line would be lost, so the warning carries it.
  log_warning("the host's log did not take: " + line);
}

void host_file_line(std::string line) {
  release_line(line);
  if (PhoneHost* host = has<Services>() ? services().host() : nullptr) {
    host->cclogwritetofile(line);
  }
}

}  // namespace detail
}  // namespace zerov
