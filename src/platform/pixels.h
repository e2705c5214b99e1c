#pragma once

#include <optional>

#include "engine/canvas.h"
#include "platform/picture_header.h"
#include "platform/sdl.h"

namespace zerov {

struct PictureFile {
  std::string path;
  Size size;       ///< in design units
  double density;  ///< pixels a unit
  bool opaque;
  PictureFormat format;
};

/// Reads the header of a PNG or JPEG file as its decoder does; nothing for another kind, or a
/// size past `kLongestPictureSide`.
/// Our own pictures are rendered finer than the design, and are trusted to decode.
std::optional<PictureFile> inspect_picture(const std::string& file, bool our_own);

/// The picture with its effects, `width` by `height` pixels for a box of `box` units.
Surface render_picture(const PictureFile& file, const Picture& picture, Size box, int width,
                       int height);

/// The opaque rectangle round the middle of a picture of `kPixelFormat`: the widest opaque run
/// through the middle row, and as many rows above and below as are opaque across it. Empty when
/// the middle is not opaque.
SDL_Rect opaque_core(const SDL_Surface& surface);

/// True when no two neighbouring pixels of a picture of `kPixelFormat` differ much in alpha:
/// turned without a filter, it looks as it does with one.
bool soft_edged(const SDL_Surface& surface);

}  // namespace zerov
