#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/timer.h"

namespace zerov {

class Node;

enum class Ease { Linear, In, Out, InOut, ExpIn, ExpOut, ExpInOut, BackOut };

/// Maps linear progress from 0 to 1 onto the curve.
double eased(Ease ease, double progress);

/// Something that happens to a node over time; see `Node::run`. It is only a description: the same
/// action may run on many nodes, and reads its starting values when its turn comes.
struct Action {
  /// Advances by the elapsed time. Once it has ended, gives the part of that time it did not need.
  using Step = std::function<std::optional<Seconds>(Seconds elapsed, const Job& job)>;
  std::function<Step(Node&)> start;
};

namespace act {

/// Calls `apply` with the eased progress, from 0 to exactly 1.
Action tween(Seconds duration, std::function<void(double)> apply, Ease ease = Ease::Linear);

Action move_to(Seconds duration, Vec2 position, Ease ease = Ease::Linear);
Action move_by(Seconds duration, Vec2 offset, Ease ease = Ease::Linear);
Action scale_to(Seconds duration, double scale, Ease ease = Ease::Linear);
Action scale_to(Seconds duration, Vec2 scale, Ease ease = Ease::Linear);
Action rotate_by(Seconds duration, double degrees, Ease ease = Ease::Linear);
Action fade_to(Seconds duration, double opacity);
Action fade_in(Seconds duration);
Action fade_out(Seconds duration);
Action tint_to(Seconds duration, Color color);
/// Hides and shows the node `times` times, and leaves it visible.
Action blink(Seconds duration, int times);
/// Shows the pictures one after the other on an `Image`.
Action animate(std::vector<std::string> pictures, Seconds per_frame);

Action delay(Seconds duration);
Action call(std::function<void()> callback);
Action show();
Action hide();
Action remove();

Action sequence(std::vector<Action> actions);
/// Runs all at once, and ends with the longest.
Action spawn(std::vector<Action> actions);
Action repeat(int times, Action action);
Action forever(Action action);

}  // namespace act
}  // namespace zerov
