#pragma once

#include <functional>
#include <string>

#include "engine/geometry.h"
#include "engine/node.h"
#include "engine/timer.h"

namespace zerov {

class Label;
class TextField;

/// A panel's own cursor in a text field: a text that switches between "|" and "" every 0.8
/// seconds. The field then draws no caret where this one stands. The timer runs on the cursor's
/// node, so it also ends when its panel leaves with the scene.
///
///     sch.start(cursor, field, BlinkingCursor::Typed::Hides, [this](auto& typed) { ... });
class BlinkingCursor {
 public:
  static constexpr Seconds kPeriod = 0.8;
  static constexpr char kShown[] = "|";

  /// What the cursor does once something is typed: the compose panels' hides until the field
  /// is empty again; the search field's blinks on right after the text.
  enum class Typed { Hides, Follows };

  BlinkingCursor() = default;
  BlinkingCursor(const BlinkingCursor&) = delete;
  BlinkingCursor& operator=(const BlinkingCursor&) = delete;
  /// The blink ends with its owner, even while the cursor's node stays in the scene.
  ~BlinkingCursor() { stop(); }

  /// Starts the blinking, first one period from now; `tick` runs after each switch with what
  /// the field holds. A running blink stops first. A following cursor stands at the caret at
  /// once.
  void start(Label& cursor, TextField& field, Typed typed,
             std::function<void(const std::string&)> tick);
  void stop() { running_.stop(); }
  bool running() const { return static_cast<bool>(running_); }

  /// For the field's edits: a deletion ticks at once, any other edit shows what a tick would
  /// without a blink, so that nothing stands over the typed text until the next tick.
  void edited();

 private:
  void tick();
  /// Shows or hides the cursor, places it and runs `tick`, without a blink.
  void refresh();
  void place();

  Handle<Label> cursor_;
  Handle<TextField> field_;
  Typed typed_ = Typed::Hides;
  std::function<void(const std::string&)> on_tick_;
  std::size_t length_ = 0;  ///< of the text at the last edit, to tell a deletion
  Running running_;
};

}  // namespace zerov
