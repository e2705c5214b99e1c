#pragma once

#include "engine/canvas.h"

namespace zerov {

/// Adds a node's commands to the frame's draw list. Boxes are in the node's own space.
struct Painter {
  DrawList* list;
  Transform transform;
  Rect clip;  ///< in screen space
  double opacity = 1;

  void fill(const Rect& box, Color color) const;
  void picture(const Picture& picture, const Rect& box, Color tint, double sweep = 1) const;
  void text(TextRun run, const Rect& box, Color color) const;

  Painter clipped(const Rect& box) const;
  Painter moved(const Transform& inner) const;
  bool shows(const Rect& box) const { return !transform.apply(box).intersection(clip).empty(); }
};

}  // namespace zerov
