/*
 * Draws a thumb on a partly filled track and turns a touch into a percentage. `track_box` gives
 * the one geometry that painting, `thumb_position` and `touched` share, so the thumb's centre
 * follows the finger.
 */
#include "engine/slider.h"

#include <algorithm>

#include "engine/image.h"
#include "engine/painter.h"

namespace zerov {

void Slider::set_pictures(const Pictures& pictures) {
  pictures_ = pictures;
  const Size track = checked_picture_size(pictures.track).value_or(Size{});
  thickness_ = std::min(track.width, track.height);
  thumb_size_ = checked_picture_size(pictures.thumb).value_or(Size{});
  checked_picture_size(pictures.fill);
}

// The comparison also turns NaN into 0, which `touched` can produce as 0 / 0 on a track without
// length.
void Slider::set_percent(double percent) { percent_ = percent > 0 ? std::min(percent, 100.0) : 0; }

/// The track stops short of both ends, so that the thumb stays inside the box.
Rect Slider::track_box() const {
  const Size track = upright() ? Size{thickness_, size().height - thumb_size_.height}
                               : Size{size().width - thumb_size_.width, thickness_};
  return {size().centre() - track.centre(), track};
}

Vec2 Slider::thumb_position() const {
  // In a box 300 wide with a thumb of 40, the track is 260 long and starts at 20, so 50 percent
  // puts the centre at 150.
  const double share = percent_ / 100;
  const Rect track = track_box();
  return track.origin + track.size.at(upright() ? Vec2{0.5, share} : Vec2{share, 0.5});
}

void Slider::paint(const Painter& painter) const {
  const double cap = thickness_ / 2 - 1;
  const Insets round_ends{cap, cap, cap, cap};
  const Vec2 thumb = thumb_position();
  const Rect filled{{}, upright() ? Size{size().width, thumb.y} : Size{thumb.x, size().height}};
  painter.picture({pictures_.track, round_ends}, track_box(), color());
  // The fill is laid out over the whole track and then clipped, so its rounded start keeps its
  // shape at any percentage.
  painter.clipped(filled).picture({pictures_.fill, round_ends}, track_box(), color());
  painter.picture({pictures_.thumb}, {thumb - thumb_size_.centre(), thumb_size_}, color());
}

void Slider::touched(const Touch& touch) {
  if (finger_down(touch.phase)) {
    const Rect track = track_box();
    const Vec2 along = from_screen(touch.point) - track.origin;
    set_percent(100 * (upright() ? along.y / track.size.height : along.x / track.size.width));
    if (const Listener listener = listener_) listener(*this);
  }
  Node::touched(touch);
}

}  // namespace zerov
