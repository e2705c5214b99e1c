/*
 * Picks the SDL render driver to use and words the reason for it. A driver asked for by name wins
 * if it is in the list; otherwise OpenGL is questioned, but only when it heads the list, and gives
 * way to the software driver if it runs on the processor.
 */
#include "platform/renderer_choice.h"

#include <algorithm>
#include <cctype>

namespace zerov {
namespace {

/// Words of the OpenGL renderer's name that tell a rasteriser running on the processor.
constexpr std::string_view kSoftwareRasterisers[] = {"llvmpipe", "softpipe", "Software Rasterizer",
                                                     "SwiftShader"};

bool same_name(std::string_view a, std::string_view b) {
  return std::ranges::equal(a, b, [](char x, char y) {
    return std::tolower(static_cast<unsigned char>(x)) ==
           std::tolower(static_cast<unsigned char>(y));
  });
}

int index_of(std::span<const std::string> drivers, std::string_view name) {
  const auto found = std::ranges::find_if(
      drivers, [&](const std::string& driver) { return same_name(driver, name); });
  return found == drivers.end() ? -1 : int(found - drivers.begin());
}

}  // namespace

bool opengl_on_processor(std::string_view renderer_name) {
  return std::ranges::any_of(kSoftwareRasterisers, [&](std::string_view word) {
    // The word may stand anywhere in the name, but its case must match, unlike that of driver
    // names.
    return renderer_name.find(word) != renderer_name.npos;
  });
}

RendererChoice choose_renderer(std::string_view asked, std::span<const std::string> drivers,
                               const std::function<std::optional<std::string>()>& ask_opengl) {
  RendererChoice choice;
  if (!asked.empty()) {
    if (const int index = index_of(drivers, asked); index >= 0) {
      return {.index = index, .reason = "as SDL_RENDER_DRIVER asks", .as_asked = true};
    }
    // An unknown name is only noted, and the choice goes on as if none had been asked for.
    choice.unknown_asked = true;
  }
  // OpenGL ES answers by the same driver as OpenGL.
  if (drivers.empty() || !drivers.front().starts_with("opengl")) {
    choice.reason = "SDL's first choice";
    return choice;
  }
  const std::optional<std::string> name = ask_opengl();
  if (!name) {
    choice.reason = "SDL's first choice; OpenGL could not be asked";
  } else if (opengl_on_processor(*name)) {
    // Without a "software" driver in the list this is -1, which SDL takes as leaving the choice to
    // itself.
    choice.index = index_of(drivers, "software");
    choice.reason = "OpenGL runs on the processor (" + *name + ")";
  } else {
    choice.reason = "OpenGL runs on " + *name;
  }
  return choice;
}

}  // namespace zerov
