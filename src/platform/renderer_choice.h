#pragma once

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace zerov {

/// Which of SDL's render drivers a window draws with.
struct RendererChoice {
  int index = -1;              ///< in SDL's list of render drivers; -1 for SDL's own first choice
  std::string reason;          ///< for the log
  bool as_asked = false;       ///< the driver that SDL_RENDER_DRIVER names
  bool unknown_asked = false;  ///< SDL_RENDER_DRIVER named a driver that SDL does not have
};

/// True when the OpenGL renderer's name tells a rasteriser on the processor, which paints every
/// pixel of every frame.
bool opengl_on_processor(std::string_view renderer_name);

/// The driver that `asked` (SDL_RENDER_DRIVER, empty when unset) names among `drivers` (SDL's
/// render drivers in its order of preference); else SDL's first choice, unless that is OpenGL on
/// the processor, then the software renderer. `ask_opengl` gives the OpenGL renderer's name, or
/// nothing when it cannot be had; it is called only when SDL's first choice is OpenGL.
RendererChoice choose_renderer(std::string_view asked, std::span<const std::string> drivers,
                               const std::function<std::optional<std::string>()>& ask_opengl);

}  // namespace zerov
