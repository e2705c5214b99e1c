#pragma once

#include <cstdint>
#include <random>

#include "core/module.h"

namespace zerov {

/// The seed of a run: the time's decimal digits reversed, the first six of them read as a number,
/// so that runs a second apart differ most.
std::uint32_t start_seed(std::int64_t whole_seconds);

/// The app's one random generator, seeded once at start.
class Random : public Module {
 public:
  explicit Random(std::uint32_t seed) : engine_(seed) {}

  /// A whole number from `low` to `high`, both included.
  int between(int low, int high) { return std::uniform_int_distribution(low, high)(engine_); }

 private:
  std::mt19937 engine_;
};

}  // namespace zerov
