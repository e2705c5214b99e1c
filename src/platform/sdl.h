#pragma once

#include <SDL.h>

#include <memory>
#include <stdexcept>
#include <string>

namespace zerov {

template <auto Free>
struct Freed {
  void operator()(auto* object) const { Free(object); }
};

using Surface = std::unique_ptr<SDL_Surface, Freed<SDL_FreeSurface>>;
using Texture = std::unique_ptr<SDL_Texture, Freed<SDL_DestroyTexture>>;
using Renderer = std::unique_ptr<SDL_Renderer, Freed<SDL_DestroyRenderer>>;

inline constexpr Uint32 kPixelFormat = SDL_PIXELFORMAT_ARGB8888;

/// For what SDL fails to make only when the machine is out of resources.
template <class T>
T* checked(T* object) {
  if (!object) throw std::runtime_error(SDL_GetError());
  return object;
}

/// A clear surface.
inline Surface make_surface(int width, int height) {
  return Surface(checked(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, kPixelFormat)));
}

}  // namespace zerov
