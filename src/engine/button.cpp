/*
 * Draws buttons and check boxes and follows the finger on them. `touched` sets `pressed_`, which
 * the transform and `paint` then read for the pressed look; a check box shows its state through
 * its choice of picture.
 */
#include "engine/button.h"

#include <algorithm>

#include "engine/painter.h"

namespace zerov {
namespace {

constexpr double kPressedScale = 0.96;
constexpr Color kPressedTint{200, 200, 200};
constexpr double kDisabledOpacity = 0.6;
constexpr double kTitleShare = 0.88;  // of the button's width

}  // namespace

void Button::set_pressed_picture(const std::string& path) {
  // A picture that fails the check leaves the path empty, and `paint` then falls back to the tint.
  pressed_picture_ = checked_picture_size(path) ? path : "";
}

Transform Button::local_transform() const {
  if (!pressed_) return Node::local_transform();
  // The shift keeps the centre in place: at width 100 it is 2, and 2 + 50 * 0.96 is 50 again.
  return Node::local_transform() * Transform::translation(size().centre() * (1 - kPressedScale)) *
         Transform::scaling({kPressedScale, kPressedScale});
}

void Button::prepare() {
  title_.set_position(size().centre());
  const double width = title_.size().width;
  // Shrinks a long title but does not enlarge a short one: 220 wide on a button of 200 gets 176 /
  // 220 = 0.8.
  title_.set_scale(width > 0 ? std::min(1.0, size().width * kTitleShare / width) : 1);
}

void Button::paint(const Painter& painter) const {
  Picture face = source();
  // A copy, so the fading reaches the face and title but not the caller's painter.
  Painter faded = painter;
  Color tint = color();
  if (!enabled_) {
    face.grey = true;
    faded.opacity *= kDisabledOpacity;
  } else if (pressed_ && pressed_picture_.empty()) {
    tint = kPressedTint;
  } else if (pressed_) {
    face.path = pressed_picture_;
  }
  faded.picture(face, picture_box(), tint);
  title_.visit(faded);
}

void Button::touched(const Touch& touch) {
  const bool down = finger_down(touch.phase);
  pressed_ = enabled_ && down && box().contains(from_screen(touch.point));
  if (enabled_) Node::touched(touch);
}

void CheckBox::set_pictures(std::string off, std::string on) {
  checked_picture_size(on);
  off_picture_ = std::move(off);
  on_picture_ = std::move(on);
  set_selected(selected_);
}

void CheckBox::set_selected(bool selected) {
  selected_ = selected;
  set_picture(selected ? on_picture_ : off_picture_);
}

void CheckBox::touched(const Touch& touch) {
  if (touch.phase == Touch::Phase::Ended) {
    set_selected(!selected_);
    // Called after the state has changed, and through a copy, which survives a change of
    // `listener_` during the call.
    if (const Listener listener = listener_) listener(*this);
  }
  Node::touched(touch);
}

}  // namespace zerov
