#pragma once

// What every speed check shares: its figures printed beside their limits, and the switch that
// turns the limits off for builds whose timing means nothing.

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <type_traits>

namespace zerov::bench {

/// The client's bounds, for every check that runs it: its memory, and the slowest frame that a
/// screen or any input may cost.
inline constexpr double kClientMemoryLimitMb = 120;
inline constexpr double kFrameLimitMs = 16;

inline double milliseconds(std::chrono::steady_clock::duration span) {
  return std::chrono::duration<double, std::milli>(span).count();
}

/// Prints one figure beside its limit; true when within it.
inline bool within(std::string_view name, double figure, double limit,
                   std::string_view unit = "ms") {
  const bool good = figure <= limit;
  std::printf("%-40s %10.3f %s  (limit %g %s)%s\n", std::string(name).c_str(), figure,
              std::string(unit).c_str(), limit, std::string(unit).c_str(),
              good ? "" : "  OUT OF BOUNDS");
  return good;
}

/// Takes "--no-limits" out of the arguments: a quick run that checks only that the script ran.
/// True when the limits hold.
inline bool limits_hold(int& argc, char** argv) {
  constexpr std::string_view kNoLimits = "--no-limits";
  char** end =
      std::remove_if(argv + 1, argv + argc, [&](const char* word) { return word == kNoLimits; });
  const bool hold = end == argv + argc;
  argc = static_cast<int>(end - argv);
  return hold;
}

/// The processor time, user and system, in seconds, that a /proc stat file (of a process or of
/// a thread) tells.
inline double stat_cpu_seconds(const std::string& stat_file) {
  std::ifstream stat(stat_file);
  std::string line;
  std::getline(stat, line);
  // The times come 11 and 12 fields after the name, which may hold spaces.
  std::istringstream fields(line.substr(std::min(line.size(), line.rfind(')') + 1)));
  std::string field;
  for (int n = 0; n < 11 && fields >> field;) ++n;
  long user = 0;
  long system = 0;
  if (!(fields >> user >> system)) return 0;
  return double(user + system) / double(sysconf(_SC_CLK_TCK));
}

/// Runs `measure` in a process of its own, so that its start and its memory owe nothing to the
/// checks before it, and hands back its figures; nothing when the process failed.
template <class Figures>
std::optional<Figures> on_its_own(const std::function<Figures()>& measure) {
  static_assert(std::is_trivially_copyable_v<Figures>);
  int ends[2];
  if (pipe(ends) != 0) return std::nullopt;
  std::fflush(stdout);
  const pid_t child = fork();
  if (child == 0) {
    const Figures figures = measure();
    std::fflush(stdout);
    _exit(write(ends[1], &figures, sizeof figures) == sizeof figures ? 0 : 1);
  }
  close(ends[1]);
  Figures figures{};
  const bool told = child > 0 && read(ends[0], &figures, sizeof figures) == sizeof figures;
  close(ends[0]);
  int status = 0;
  const bool ended = child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status) &&
                     WEXITSTATUS(status) == 0;
  return told && ended ? std::optional(figures) : std::nullopt;
}

}  // namespace zerov::bench
