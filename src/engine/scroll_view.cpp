/*
 * Scrolls content by finger, wheel or glide, and lays out the rows of a list. One offset, 0 at the
 * start, drives it all: it shifts the children, and `prepare` brings it back within the ends when
 * nothing holds or moves it. A drag samples its speed in every frame; letting go hands that speed
 * to `coast`, which slows the fling or springs back from past an end. Drags, the wheel and
 * coasting go through `move_to`, which tells the listener, while jumps and glides set the offset
 * directly.
 */
#include "engine/scroll_view.h"

#include <algorithm>
#include <cmath>

#include "engine/painter.h"
#include "engine/stage.h"

namespace zerov {
namespace {

constexpr double kDragThreshold = 10;
constexpr double kPullResistance = 0.5;
constexpr double kLongestPull = 160;
constexpr double kWheelStep = 70;
constexpr Seconds kWheelRest = 0.2;  // lets the next notch pull further before the spring acts
constexpr double kFriction = 3.5;    // the speed's decay rate, per second
constexpr double kSpring = 14;       // the pull's decay rate, per second
constexpr double kSlowest = 12;
constexpr double kFastest = 4000;
constexpr double kBarThickness = 5;
constexpr double kShortestBar = 32;

}  // namespace

ScrollView::ScrollView() {
  set_clips(true);
  set_touch_enabled(true);
}

double ScrollView::max_offset() const { return std::max(0.0, content_length_ - view_length()); }

double ScrollView::within_ends(double offset) const {
  return std::clamp(offset, 0.0, max_offset());
}

// A growing offset moves vertical content up and horizontal content to the left.
Vec2 ScrollView::children_offset() const {
  return vertical() ? Vec2{0, offset_} : Vec2{-offset_, 0};
}

void ScrollView::jump_to(double offset) {
  motion_.stop();
  // In a list this also lays out the rows, so that the ends are current before the offset is
  // clamped.
  prepare();
  offset_ = within_ends(offset);
}

void ScrollView::jump_to_end() {
  // Needed ahead of `jump_to`, whose argument is worked out before its own `prepare` runs.
  prepare();
  jump_to(max_offset());
}

void ScrollView::scroll_to(double offset, Seconds duration) {
  motion_.stop();
  prepare();
  const auto glide = [this, from = offset_, to = within_ends(offset)](double t) {
    offset_ = std::lerp(from, to, t);
  };
  motion_ = run(act::tween(duration, glide, Ease::Out));
}

void ScrollView::prepare() {
  // A finger or a motion may hold the offset past an end; clamping then would cancel the pull.
  if (!held_ && !motion_) offset_ = within_ends(offset_);  // the content may have shrunk
}

// The finger and the wheel

void ScrollView::hold() {
  motion_.stop();
  speed_ = 0;
  held_ = true;
}

bool ScrollView::is_drag(Vec2 travel) const {
  return std::abs(vertical() ? travel.y : travel.x) > kDragThreshold;
}

// Signed so that a growing value means a growing offset. It is read in the view's own space, which
// scrolling does not shift.
double ScrollView::along(Vec2 screen_point) const {
  const Vec2 point = from_screen(screen_point);
  return vertical() ? point.y : -point.x;
}

void ScrollView::begin_drag(Vec2 point) {
  finger_ = along(point);
  motion_ = every(0, [this, before = finger_]() mutable {
    const double now = (finger_ - std::exchange(before, finger_)) / stage().frame_time();
    // Blends in 60% of the newest sample, so a finger that rests before lifting loses its fling:
    // 1000 falls to 400, then to 160.
    speed_ = std::clamp(std::lerp(speed_, now, 0.6), -kFastest, kFastest);
  });
}

void ScrollView::drag_to(Vec2 point) {
  const double before = std::exchange(finger_, along(point));
  // Past an end the content follows the finger only in part.
  const double slack = (offset_ - within_ends(offset_)) / kPullResistance;
  const double wanted = within_ends(offset_) + slack + finger_ - before;
  move_to(within_ends(wanted) + (wanted - within_ends(wanted)) * kPullResistance);
}

void ScrollView::let_go() {
  held_ = false;
  start_coasting(0);
}

void ScrollView::wheel(double notches) {
  if (held_) return;
  speed_ = 0;
  start_coasting(kWheelRest);
  const double wanted = offset_ - notches * kWheelStep;
  // Only the far end can be pulled by the wheel, and only with a listener; otherwise the offset
  // stops at the end.
  const bool past_end = wanted > max_offset() && listener_;
  // With the end at 1000, a notch of -1 from 990 wants 1060 and gets 1030.
  move_to(past_end ? wanted - (wanted - std::max(offset_, max_offset())) * kPullResistance
                   : within_ends(wanted));
}

void ScrollView::move_to(double offset) {
  offset = std::clamp(offset, -kLongestPull, max_offset() + kLongestPull);
  if (std::exchange(offset_, offset) == offset) return;
  // Called on a copy, so the function lives on if the listener is replaced during the call.
  if (const Listener listener = listener_) listener(*this);
}

void ScrollView::start_coasting(Seconds wait) {
  motion_.stop();
  motion_ = poll(0, [this, wait]() mutable {
    wait -= stage().frame_time();
    // The job ends once `coast` reports rest; until the wait is over it does nothing, and a new
    // notch restarts it.
    return wait < 0 && coast(stage().frame_time());
  });
}

/// One frame of the fling or of the spring; true at rest.
bool ScrollView::coast(Seconds elapsed) {
  const double end = within_ends(offset_);
  if (offset_ != end) {
    speed_ = 0;
    // Exponential decay gives the same path at different frame rates: after 1/60 s a pull of 100
    // is about 79. Below 0.5 it snaps to the end.
    const double left = (offset_ - end) * std::exp(-kSpring * elapsed);
    move_to(std::abs(left) < 0.5 ? end : end + left);
    return false;
  }
  speed_ *= std::exp(-kFriction * elapsed);
  if (std::abs(speed_) < kSlowest) return true;
  // This may overshoot an end; the next frame then drops the speed and springs back.
  move_to(offset_ + speed_ * elapsed);
  return false;
}

void ScrollView::paint_over(const Painter& painter) const {
  // Also keeps the divisions below from a zero length or range.
  if (max_offset() < 1) return;
  const double view = view_length();
  // A view of 300 on content of 1200 gives a bar of 75; on 6000 it would be 15, so 32 is used.
  const double length = std::min(view, std::max(kShortestBar, view * view / content_length_));
  const double start = (view - length) * within_ends(offset_) / max_offset();
  const Rect bar = vertical() ? Rect{{size().width - kBarThickness, view - start - length},
                                     {kBarThickness, length}}
                              : Rect{{start, 0}, {length, kBarThickness}};
  painter.fill(bar, {170, 190, 230, static_cast<std::uint8_t>(bar_opacity_)});
}

// ListView

void ListView::prepare() {
  double used = 0;
  for (const auto& row : children()) {
    if (!row->visible()) continue;
    const Rect box = row->bounding_box();
    const Size extent = box.size;
    const Vec2 corner =
        vertical() ? Vec2{(size().width - extent.width) / 2, size().height - used - extent.height}
                   : Vec2{used, (size().height - extent.height) / 2};
    // Measured on the bounding box, so that a row's anchor and scale do not matter.
    const Vec2 miss = corner - box.origin;
    // Rounding alone must not move a row, or a still list would be drawn again in every frame.
    if (std::abs(miss.x) + std::abs(miss.y) > 1e-6) row->set_position(row->position() + miss);
    used += (vertical() ? extent.height : extent.width) + gap_;
  }
  set_content_length(std::max(0.0, used - gap_));
  // Comes last, so that the offset is clamped to the new length.
  ScrollView::prepare();
}

void ListView::jump_to_item(std::size_t index, double in_view, double in_item) {
  if (index >= item_count()) return jump_to_end();
  prepare();
  const Rect box = item(index).bounding_box();
  // The distance from the list's start to the chosen point of the row. A row 100 long that starts
  // at 500 gives 550 for its middle; to centre that in a view of 400 the offset becomes 350.
  const double point = vertical() ? size().height - box.top() + box.size.height * in_item
                                  : box.origin.x + box.size.width * in_item;
  jump_to(point - view_length() * in_view);
}

std::size_t ListView::lowest_in_view() const {
  const double end = offset() + view_length();
  std::size_t lowest = 0;
  for (std::size_t index = 0; index < item_count(); ++index) {
    const Node& row = item(index);
    if (!row.visible()) continue;
    const Rect box = row.bounding_box();
    // Stops at the first row that starts beyond the view, which relies on the order and places set
    // by the last `prepare`.
    if ((vertical() ? size().height - box.top() : box.origin.x) >= end) break;
    lowest = index;
  }
  return lowest;
}

}  // namespace zerov
