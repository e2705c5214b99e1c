#pragma once

#include <functional>

#include "engine/geometry.h"
#include "engine/timer.h"

namespace zerov {

class Label;
class TextField;

/// The compose panels' own cursor: while its field is empty, a text that switches between "|"
/// and "" every 0.8 seconds; hidden once something is typed. The timer runs on the cursor's
/// node, so it also ends when its panel leaves with the scene.
class BlinkingCursor {
 public:
  static constexpr Seconds kPeriod = 0.8;
  static constexpr char kShown[] = "|";

  /// Starts the blinking, first one period from now; `tick` runs after each switch with what
  /// the field holds. A running blink stops first.
  void start(Label& cursor, TextField& field, std::function<void(const std::string&)> tick);
  void stop() { running_.stop(); }
  bool running() const { return static_cast<bool>(running_); }

 private:
  Running running_;
};

}  // namespace zerov
