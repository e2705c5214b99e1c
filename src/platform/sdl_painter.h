#pragma once

#include "platform/texture_cache.h"

namespace zerov {

/// Where the design screen lies in the frame.
struct Viewport {
  Size design;
  double density = 1;  ///< pixels a unit
  Vec2 margin;         ///< in pixels

  static Viewport fitted(int width, int height);

  bool operator==(const Viewport&) const = default;
  Vec2 to_pixels(Vec2 point) const;
  SDL_Rect to_pixels(const Rect& rect) const;
  Vec2 to_design(Vec2 pixel) const;
};

/// Where the painting of the list can begin: at the last command that covers the whole frame
/// with an opaque picture or fill, which hides everything before it.
std::size_t first_in_sight(SDL_Renderer& renderer, TextureCache& textures, const Viewport& viewport,
                           const DrawList& list);

/// The pixels that painting the command may change, or more.
SDL_Rect reach(const Viewport& viewport, const DrawCommand& command);

/// Paints the command, only within `within` pixels when given.
void paint_command(SDL_Renderer& renderer, TextureCache& textures, const Viewport& viewport,
                   const DrawCommand& command, const SDL_Rect* within = nullptr);

}  // namespace zerov
