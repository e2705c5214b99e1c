#pragma once

#include <SDL.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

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

/// True for the renderer that draws in memory, whose blending costs a copy's work many times.
inline bool is_software(SDL_Renderer& renderer) {
  SDL_RendererInfo info{};
  return SDL_GetRendererInfo(&renderer, &info) == 0 && std::string_view(info.name) == "software";
}

/// Makes `texture` one to draw into, as large as the renderer's frame, unless it is one already.
/// Null when the renderer cannot make it.
inline SDL_Texture* frame_sized_target(Texture& texture, SDL_Renderer& renderer, Uint32 format) {
  int width = 0;
  int height = 0;
  SDL_GetRendererOutputSize(&renderer, &width, &height);
  int made_width = 0;
  int made_height = 0;
  if (texture) SDL_QueryTexture(texture.get(), nullptr, nullptr, &made_width, &made_height);
  if (made_width != width || made_height != height) {
    texture.reset(SDL_CreateTexture(&renderer, format, SDL_TEXTUREACCESS_TARGET, width, height));
  }
  return texture.get();
}

}  // namespace zerov
