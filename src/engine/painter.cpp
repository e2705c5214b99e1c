/*
 * Turns fills, pictures and texts into commands on the frame's draw list, leaving out what would
 * not show. `moved` and `clipped` return new painters, so a child's state never leaks back to its
 * parent.
 */
#include "engine/painter.h"

#include <cmath>

namespace zerov {
namespace {

template <class What>
void add(const Painter& painter, What&& what, const Rect& box, Color color, double sweep) {
  // Opacity is folded into the alpha: 255 at 0.5 becomes 128, and what rounds to 0 is not drawn.
  color.a = static_cast<std::uint8_t>(std::lround(color.a * painter.opacity));
  if (color.a == 0 || sweep <= 0 || !painter.shows(box)) return;
  const Transform placed = painter.transform * Transform::translation(box.origin);
  painter.list->push_back({std::forward<What>(what), box.size, placed, color, painter.clip, sweep});
}

}  // namespace

void Painter::fill(const Rect& box, Color color) const { add(*this, Solid{}, box, color, 1); }

void Painter::picture(const Picture& picture, const Rect& box, Color tint, double sweep) const {
  if (!picture.path.empty()) add(*this, picture, box, tint, sweep);
}

void Painter::text(TextRun run, const Rect& box, Color color) const {
  if (!run.text.empty()) add(*this, std::move(run), box, color, 1);
}

Painter Painter::clipped(const Rect& box) const {
  return {list, transform, clip.intersection(transform.apply(box)), opacity};
}

Painter Painter::moved(const Transform& inner) const {
  return {list, transform * inner, clip, opacity};
}

}  // namespace zerov
