/*
 * Turns descriptions of motion into steps that run frame by frame. Starting an `Action` binds it
 * to a node and gives a `Step`, which is called with the elapsed time until it returns the part it
 * did not need. The simple actions rest on `timed`; `sequence`, `spawn` and `forever` drive the
 * steps of others. They pass unused time on, so a chain does not lose a bit at each join, and they
 * check `job.stopped` before starting or advancing anything further.
 */
#include "engine/action.h"

#include <algorithm>
#include <cmath>

#include "engine/image.h"
#include "engine/node.h"

namespace zerov {

double eased(Ease ease, double t) {
  // Pins both ends: the `ExpIn` formula alone would give about 0.001 at 0, and `ExpOut` would stop
  // just short of 1.
  if (t <= 0 || t >= 1) return std::clamp(t, 0.0, 1.0);
  constexpr double kOvershoot = 1.7;
  switch (ease) {
    case Ease::Linear: return t;
    case Ease::In: return t * t;
    case Ease::Out: return t * (2 - t);
    case Ease::InOut: return t * t * (3 - 2 * t);
    case Ease::ExpIn: return std::exp2(10 * (t - 1));
    case Ease::ExpOut: return 1 - std::exp2(-10 * t);
    // The halves meet at t = 0.5, where both give 0.5.
    case Ease::ExpInOut: return t < 0.5 ? std::exp2(20 * t - 11) : 1 - std::exp2(9 - 20 * t);
    // Runs past the target and comes back: at t = 0.5 it already gives 1.0875. Values passed to
    // `apply` can therefore exceed 1 before the end.
    case Ease::BackOut: return 1 + (t - 1) * (t - 1) * ((kOvershoot + 1) * (t - 1) + kOvershoot);
  }
  return t;
}

namespace act {
namespace {

using Apply = std::function<void(double)>;
using Leftover = std::optional<Seconds>;

/// `begin` sees the node when the action's turn comes, and gives what to do with the progress.
Action timed(Seconds duration, Ease ease, std::function<Apply(Node&)> begin) {
  duration = std::max(duration, 0.0);
  return {[=](Node& node) -> Action::Step {
    return [=, apply = begin(node), time = 0.0](Seconds elapsed, const Job&) mutable -> Leftover {
      time += elapsed;
      // A remainder within `kTimeSlack` counts as ended, so rounding in the sum does not cost
      // another frame. With a duration of 0.5 and frames of 0.3, the second call applies 1 and
      // returns 0.1. A zero duration ends on the first call, before the division by it is reached.
      const bool ended = time + kTimeSlack >= duration;
      apply(ended ? 1 : eased(ease, time / duration));
      return ended ? Leftover(std::max(time - duration, 0.0)) : std::nullopt;
    };
  }};
}

// With no duration, the effect happens once, on the first step, and the whole elapsed time is left
// for what follows.
Action instant(std::function<void(Node&)> effect) {
  return timed(0, Ease::Linear,
               [=](Node& node) { return [&node, effect](double) { effect(node); }; });
}

/// Takes a property from its value at the start to what `target` makes of that value.
template <class T, class Target>
Action change(Seconds duration, Ease ease, T (Node::*get)() const, void (Node::*set)(T),
              Target target) {
  return timed(duration, ease, [=](Node& node) {
    const T from = (node.*get)();
    // The last call sets `to` itself, as the interpolated sum could miss it by a rounding error.
    return [&node, set, from, to = target(from)](double t) {
      (node.*set)(t == 1 ? to : from + (to - from) * t);
    };
  });
}

/// Takes the position from where it stands at the start to what `target` makes of that. Both
/// ends move with the node when a resize of its parent moves it, so the resize's place holds.
template <class Target>
Action move(Seconds duration, Ease ease, Target target) {
  return timed(duration, ease, [=](Node& node) {
    const Vec2 from = node.position();
    // Going from 0 to 100, a node that a resize shifts by 20 halfway stands at 70 instead of 50,
    // and ends at 120.
    return [&node, from, to = target(from), shifted = node.resize_shift()](double t) {
      const Vec2 shift = node.resize_shift() - shifted;
      node.set_position((t == 1 ? to : from + (to - from) * t) + shift);
    };
  });
}

template <class T>
auto constant(T value) {
  return [value](T) { return value; };
}

template <class T>
auto plus(T offset) {
  return [offset](T from) { return from + offset; };
}

}  // namespace

Action tween(Seconds duration, Apply apply, Ease ease) {
  return timed(duration, ease, [apply = std::move(apply)](Node&) { return apply; });
}

Action move_to(Seconds duration, Vec2 position, Ease ease) {
  return move(duration, ease, constant(position));
}

Action move_by(Seconds duration, Vec2 offset, Ease ease) {
  return move(duration, ease, plus(offset));
}

Action scale_to(Seconds duration, double scale, Ease ease) {
  return scale_to(duration, Vec2{scale, scale}, ease);
}

Action scale_to(Seconds duration, Vec2 scale, Ease ease) {
  return change<Vec2>(duration, ease, &Node::scale, &Node::set_scale, constant(scale));
}

Action rotate_by(Seconds duration, double degrees, Ease ease) {
  return change(duration, ease, &Node::rotation, &Node::set_rotation, plus(degrees));
}

Action fade_to(Seconds duration, double opacity) {
  return change(duration, Ease::Linear, &Node::opacity, &Node::set_opacity, constant(opacity));
}

Action fade_in(Seconds duration) { return fade_to(duration, 255); }
Action fade_out(Seconds duration) { return fade_to(duration, 0); }

Action tint_to(Seconds duration, Color to) {
  return timed(duration, Ease::Linear, [to](Node& node) {
    return [&node, to, from = node.color()](double t) {
      // Rounds to the nearest step: halfway from 0 to 255 is 128. Alpha is not mixed and keeps its
      // starting value.
      const auto mix = [t](int a, int b) { return std::uint8_t(std::lround(std::lerp(a, b, t))); };
      node.set_color({mix(from.r, to.r), mix(from.g, to.g), mix(from.b, to.b), from.a});
    };
  });
}

Action blink(Seconds duration, int times) {
  return timed(duration, Ease::Linear, [times](Node& node) {
    // Each round is hidden in its first half and visible in its second: two blinks in 1 second
    // hide the node from 0 to 0.25 and from 0.5 to 0.75. The test for 1 is needed because the
    // remainder there is 0, which would leave it hidden.
    return [&node, times](double t) { node.set_visible(t == 1 || std::fmod(t * times, 1) >= 0.5); };
  });
}

Action animate(std::vector<std::string> pictures, Seconds per_frame) {
  std::vector<Action> frames;
  for (const std::string& picture : pictures) {
    frames.push_back(instant([picture](Node& node) { node.as<Image>().set_picture(picture); }));
    // The last picture gets its time too, so three pictures at 0.1 take 0.3 seconds and a repeated
    // animation keeps an even pace.
    frames.push_back(delay(per_frame));
  }
  return sequence(std::move(frames));
}

Action delay(Seconds duration) {
  return tween(duration, [](double) {});
}

Action call(std::function<void()> callback) {
  return instant([callback = std::move(callback)](Node&) {
    if (callback) callback();
  });
}

Action show() {
  return instant([](Node& node) { node.set_visible(true); });
}

Action hide() {
  return instant([](Node& node) { node.set_visible(false); });
}

Action remove() { return instant(&Node::remove); }

Action sequence(std::vector<Action> actions) {
  return {[actions = std::move(actions)](Node& node) -> Action::Step {
    return [actions, &node, next = std::size_t{0}, step = Action::Step()](
               Seconds elapsed, const Job& job) mutable -> Leftover {
      for (; next < actions.size() && !job.stopped; ++next, step = nullptr) {
        // Started only when its turn comes, so it reads the values its predecessors left on the
        // node.
        if (!step) step = actions[next].start(node);
        const Leftover left = step(elapsed, job);
        if (!left) return std::nullopt;
        // The next action gets the rest of the same frame: after a delay of 0.1, a frame of 0.25
        // gives it 0.15. An empty list returns all the time at once.
        elapsed = *left;
      }
      return elapsed;
    };
  }};
}

Action spawn(std::vector<Action> actions) {
  return {[actions = std::move(actions)](Node& node) -> Action::Step {
    std::vector<Action::Step> steps;
    // All start from the same node state. Two actions on one property do not add up: each sets its
    // own value, and the later in the list wins.
    for (const Action& action : actions) steps.push_back(action.start(node));
    return [steps = std::move(steps)](Seconds elapsed, const Job& job) mutable -> Leftover {
      Seconds unused = elapsed;
      for (Action::Step& step : steps) {
        if (job.stopped) break;
        if (const Leftover left = step(elapsed, job)) {
          // The longest action decides: leftovers of 0.4 and 0.3 in one frame give 0.3.
          unused = std::min(unused, *left);
          step = nullptr;
        }
      }
      // Ended steps are only emptied inside the loop and erased here, so the iteration stays
      // valid.
      std::erase(steps, nullptr);
      return steps.empty() ? Leftover(unused) : std::nullopt;
    };
  }};
}

Action repeat(int times, Action action) {
  // A negative count becomes an empty sequence.
  return sequence(std::vector<Action>(std::max(times, 0), action));
}

Action forever(Action action) {
  return {[action = std::move(action)](Node& node) -> Action::Step {
    return [action, &node, step = action.start(node), owed = 0.0](
               Seconds elapsed, const Job& job) mutable -> Leftover {
      // One round a frame at most, so that an action without duration cannot spin.
      const Leftover left = step(elapsed + owed, job);
      // The leftover goes to the next frame, but no more than this frame's length. With rounds of
      // 0.1 and frames of 0.3, the debt would otherwise grow by 0.2 each frame.
      owed = std::min(left.value_or(0), elapsed);
      // The new round reads its starting values now, so a `rotate_by` turns on from the angle
      // reached.
      if (left && !job.stopped) step = action.start(node);
      return std::nullopt;
    };
  }};
}

}  // namespace act
}  // namespace zerov
