#pragma once

#include <chrono>

namespace zerov {

/// How long one poll of a transport may spend running the handlers of what arrived. A flood of
/// small messages or replies, each cheap, would otherwise stretch one frame without bound; what
/// is left waits for the next poll, in order. A quarter of a 16 ms frame, so that two transports
/// and the frame's own work still fit in one.
inline constexpr std::chrono::milliseconds kDeliveryBudget{4};

/// One poll's share: the first handler always runs, so that every poll makes headway.
class DeliveryBudget {
 public:
  using Clock = std::chrono::steady_clock;

  DeliveryBudget() : start_(Clock::now()) {}

  /// Whether another handler may run now; counts it when it may.
  bool admit() {
    if (admitted_ > 0 && Clock::now() - start_ >= kDeliveryBudget) return false;
    ++admitted_;
    return true;
  }

 private:
  Clock::time_point start_;
  int admitted_ = 0;
};

}  // namespace zerov
