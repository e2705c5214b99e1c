#pragma once

// What every speed check shares: its figures printed beside their limits, and the switch that
// turns the limits off for builds whose timing means nothing.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <string_view>

namespace zerov::bench {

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

}  // namespace zerov::bench
