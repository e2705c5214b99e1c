#pragma once

#include <chrono>
#include <thread>

namespace zerov {

using Steady = std::chrono::steady_clock;
using namespace std::chrono_literals;

/// Long enough for any loopback exchange, so reaching it means the exchange is stuck.
inline constexpr auto kGiveUp = 3s;

/// Calls `poll`, as the frame loop would, until `done` is true; false when the time ran out.
template <class Poll, class Done>
bool poll_until(Poll poll, Done done) {
  for (const auto end = Steady::now() + kGiveUp; !done(); poll()) {
    if (Steady::now() > end) return false;
    std::this_thread::sleep_for(1ms);
  }
  return true;
}

}  // namespace zerov
