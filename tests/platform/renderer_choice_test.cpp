#include "platform/renderer_choice.h"

#include <gtest/gtest.h>

#include <vector>

namespace zerov {
namespace {

const std::vector<std::string> kDrivers{"opengl", "opengles2", "software"};

struct Case {
  std::string asked;
  std::optional<std::string> opengl;  ///< what asking OpenGL gives
  int index;
  bool unknown_asked;
  bool asks_opengl;
};

// SDL_RENDER_DRIVER wins when SDL has it, in any case; a name it lacks counts as unset; OpenGL
// on the processor gives way to the software renderer, OpenGL on a graphics card and an OpenGL
// that cannot be asked keep SDL's first choice.
TEST(RendererChoiceTest, FollowsTheAskedDriverOrWhereOpenGlRuns) {
  const Case cases[] = {
      {"software", "llvmpipe (LLVM 15.0.6, 256 bits)", 2, false, false},
      {"OpenGL", "llvmpipe (LLVM 15.0.6, 256 bits)", 0, false, false},
      {"", "llvmpipe (LLVM 15.0.6, 256 bits)", 2, false, true},
      {"bogus", "llvmpipe (LLVM 15.0.6, 256 bits)", 2, true, true},
      {"", "softpipe", 2, false, true},
      {"", "SwiftShader Device (Subzero)", 2, false, true},
      {"", "Mesa Intel(R) UHD Graphics 620 (KBL GT2)", -1, false, true},
      {"bogus", "NVIDIA GeForce GTX 1080/PCIe/SSE2", -1, true, true},
      {"", std::nullopt, -1, false, true},
  };
  for (const Case& c : cases) {
    int asked_opengl = 0;
    const RendererChoice choice = choose_renderer(c.asked, kDrivers, [&] {
      ++asked_opengl;
      return c.opengl;
    });
    const std::string label = c.asked + " / " + c.opengl.value_or("(none)");
    EXPECT_EQ(choice.index, c.index) << label;
    EXPECT_EQ(choice.unknown_asked, c.unknown_asked) << label;
    EXPECT_EQ(asked_opengl, c.asks_opengl ? 1 : 0) << label;
    EXPECT_FALSE(choice.reason.empty()) << label;
  }
}

// Where SDL would not start with OpenGL, OpenGL is never asked, and its driver never loaded.
TEST(RendererChoiceTest, AsksOpenGlOnlyWhereSdlWouldPickIt) {
  const std::vector<std::string> drivers{"direct3d11", "opengl", "software"};
  bool asked = false;
  const RendererChoice choice = choose_renderer("", drivers, [&] {
    asked = true;
    return std::optional<std::string>("llvmpipe");
  });
  EXPECT_EQ(choice.index, -1);
  EXPECT_FALSE(asked);
}

}  // namespace
}  // namespace zerov
