#pragma once

#include <optional>

#include "engine/canvas.h"
#include "platform/sdl.h"

namespace zerov {

struct PictureFile {
  std::string path;
  Size size;       ///< in design units
  double density;  ///< pixels a unit
  bool opaque;
};

/// Reads the header of a PNG or JPEG file; nothing for another kind, or an absurd size.
/// Our own pictures are rendered finer than the design, and are trusted to decode.
std::optional<PictureFile> inspect_picture(const std::string& file, bool our_own);

/// The picture with its effects, `width` by `height` pixels for a box of `box` units.
Surface render_picture(const PictureFile& file, const Picture& picture, Size box, int width,
                       int height);

}  // namespace zerov
