#pragma once

#include <chrono>
#include <cstdint>

#include "engine/geometry.h"

namespace zerov {

/// The time of day.
class Clock {
 public:
  virtual ~Clock() = default;

  /// Since the Unix epoch, with fractions.
  virtual Seconds now() const = 0;
  std::int64_t whole_seconds() const { return static_cast<std::int64_t>(now()); }
};

class SystemClock final : public Clock {
 public:
  Seconds now() const override {
    const auto since_epoch = std::chrono::system_clock::now().time_since_epoch();
    return std::chrono::duration<Seconds>(since_epoch).count();
  }
};

/// Moves only when told: for tests, and for running faster than real time.
class SteppedClock final : public Clock {
 public:
  explicit SteppedClock(Seconds start) : now_(start) {}

  Seconds now() const override { return now_; }
  void advance(Seconds elapsed) { now_ += elapsed; }

 private:
  Seconds now_;
};

}  // namespace zerov
