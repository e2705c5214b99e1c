// The software renderer's shortcuts must leave the pixels as painting every command plainly
// would: a blended picture copied in pieces, a stretched one through the scratch texture, a
// frame painted from the kept picture of what stood still, and only where it changed.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>

#include "platform/backdrop.h"

namespace zerov {
namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 360;
constexpr double kBudget = 256 << 20;

struct Frame {
  Surface pixels = make_surface(kWidth, kHeight);
  Renderer renderer{checked(SDL_CreateSoftwareRenderer(pixels.get()))};
  TextureCache textures;

  explicit Frame(const Assets& assets) : textures(*renderer, assets) {}
};

int pixels_apart(const SDL_Surface& one, const SDL_Surface& other) {
  int apart = 0;
  for (int y = 0; y < one.h; ++y) {
    const auto* a = static_cast<const Uint32*>(one.pixels) + y * one.pitch / 4;
    const auto* b = static_cast<const Uint32*>(other.pixels) + y * other.pitch / 4;
    for (int x = 0; x < one.w; ++x) apart += (a[x] & 0xFFFFFF) != (b[x] & 0xFFFFFF);
  }
  return apart;
}

/// The lobby's kind of frame: a background and translucent boxes, pictures and text, a glow that
/// turns every third frame under a button, a box that changes once, and from frame 24 a shade and
/// a dialog that grows in.
DrawList scene(int frame, const Size& design) {
  DrawList list;
  const Rect everywhere{{}, design};
  const auto add = [&](auto what, Rect box, Color color, Transform turn = {}) {
    const Transform placed = Transform::translation(box.origin) * turn;
    list.push_back({what, box.size, placed, color, everywhere});
  };
  add(Picture{"res/menu/menubg.jpg"}, {{0, 0}, {1280, 960}}, kWhite);
  for (int n = 0; n < 4; ++n) {
    const Color tint = n == 2 && frame >= 14 ? Color{200, 40, 40, 150} : Color{20, 60, 200, 120};
    add(Solid{}, {{40.0 + 300 * n, 80}, {260, 560}}, tint);
    add(Picture{"res/common/panel.png", {24, 24, 24, 30}}, {{60.0 + 300 * n, 120}, {220, 480}},
        kWhite);
    add(TextRun{"Still " + std::to_string(n), {kBoldFont, 40}}, {{80.0 + 300 * n, 500}, {180, 50}},
        {0, 0, 0, 140});
  }
  // The glow, turned about its centre, then the button over it and a box beside it.
  const Transform turn = Transform::translation({100, 100}) *
                         Transform::rotation(6.0 * (frame / 3)) *
                         Transform::translation({-100, -100});
  add(Picture{"res/menu/first_reward_glow.png"}, {{500, 300}, {200, 200}}, kWhite, turn);
  add(Picture{"res/menu/btn_first.png"}, {{560, 360}, {88, 94}}, kWhite);
  add(Solid{}, {{900, 600}, {300, 100}}, {255, 255, 0, 100});
  if (frame >= 24) {
    add(Solid{}, {{0, 0}, design}, {0, 0, 0, 128});
    const double grown = std::min(1.0, 0.3 + 0.15 * (frame - 24));
    const Transform growth = Transform::translation({400, 240}) *
                             Transform::scaling({grown, grown}) *
                             Transform::translation({-400, -240});
    add(Picture{"res/temp/head_information_box.png", {40, 40, 40, 40}}, {{0, 0}, {800, 480}},
        kWhite, growth);
  }
  return list;
}

TEST(Painter, BlendsAPictureInPiecesAsOneCopyWould) {
  const Assets assets(std::filesystem::current_path().string());
  const Surface painted = make_surface(kWidth, kHeight);
  const Surface copied = make_surface(kWidth, kHeight);
  SDL_SetSurfaceBlendMode(painted.get(), SDL_BLENDMODE_NONE);
  const Renderer renderer{checked(SDL_CreateSoftwareRenderer(painted.get()))};
  TextureCache textures(*renderer, assets);
  const Viewport viewport = Viewport::fitted(kWidth, kHeight);
  const Rect everywhere{{}, viewport.design};

  struct Case {
    double zoom;
    Color tint;
    Vec2 at;  ///< of the box's centre
  };
  // Unstretched, shrunk and grown, tinted and translucent, and past the frame's corner.
  for (const auto& [zoom, tint, at] :
       {Case{1, kWhite, {640, 360}}, Case{0.8, kWhite, {640, 360}}, Case{1.06, kWhite, {640, 360}},
        Case{0.7, {255, 200, 150, 180}, {640, 360}}, Case{1, kWhite, {100, 600}}}) {
    const Size box{800, 480};
    const Transform placed = Transform::translation(at) * Transform::scaling({zoom, zoom}) *
                             Transform::translation({-box.width / 2, -box.height / 2});
    const DrawCommand panel{Picture{"res/temp/head_information_box.png", {40, 40, 40, 40}}, box,
                            placed, tint, everywhere};
    const DrawCommand ground{Solid{}, viewport.design, {}, {40, 120, 90, 255}, everywhere};
    const auto paint_ground = [&] {
      SDL_RenderSetClipRect(renderer.get(), nullptr);
      SDL_SetRenderDrawColor(renderer.get(), 0, 0, 0, 255);
      SDL_RenderClear(renderer.get());
      paint_command(*renderer, textures, viewport, ground);
    };
    // Twice, so that the second frame has the texture made for this size.
    for (int frame = 0; frame < 2; ++frame) {
      paint_ground();
      paint_command(*renderer, textures, viewport, panel);
      SDL_RenderFlush(renderer.get());
      textures.end_frame(64 << 20);
    }
    SDL_BlitSurface(painted.get(), nullptr, copied.get(), nullptr);

    const TextureCache::Entry& entry = textures.find(panel, viewport.density, {zoom, zoom}).entry;
    ASSERT_GT(entry.core.w * entry.core.h, entry.pixels.width * entry.pixels.height / 2);
    paint_ground();
    SDL_Texture* texture = entry.texture.get();
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureColorMod(texture, tint.r, tint.g, tint.b);
    SDL_SetTextureAlphaMod(texture, tint.a);
    const Size pixels{box.width * zoom * viewport.density, box.height * zoom * viewport.density};
    const Vec2 corner = viewport.to_pixels(at) - pixels.centre();
    const SDL_Rect place{int(std::lround(corner.x)), int(std::lround(corner.y)),
                         int(std::lround(pixels.width)), int(std::lround(pixels.height))};
    SDL_RenderCopy(renderer.get(), texture, nullptr, &place);
    SDL_RenderFlush(renderer.get());
    EXPECT_EQ(pixels_apart(*painted, *copied), 0) << "at zoom " << zoom;
  }
}

struct Painted {
  std::size_t kept;  ///< commands that the kept picture held
  double pixels;     ///< painted again
  long made;         ///< textures made
};

/// Paints the frames of `scene` through a backdrop, whose textures have `budget` bytes, over the
/// frame before, and by every command on black, and fails at the first frame where their pixels
/// differ. Hands back what the backdrop did at each frame.
std::vector<Painted> paint_both_ways(const std::function<DrawList(int, const Size&)>& scene,
                                     int frames, double budget) {
  const Assets assets(std::filesystem::current_path().string());
  Frame kept(assets);
  Frame plain(assets);
  Backdrop backdrop(*kept.renderer, kept.textures, kPixelFormat);
  const Viewport viewport = Viewport::fitted(kWidth, kHeight);

  DrawList before;
  std::vector<Painted> held;
  for (int frame = 0; frame < frames; ++frame) {
    const DrawList list = scene(frame, viewport.design);
    backdrop.next_frame();
    double pixels = 0;
    const long made = kept.textures.textures_made();
    for (const SDL_Rect& area : backdrop.paint(list, before, 0, viewport))
      pixels += double(area.w) * area.h;
    SDL_RenderFlush(kept.renderer.get());
    kept.textures.end_frame(budget);

    SDL_SetRenderDrawColor(plain.renderer.get(), 0, 0, 0, 255);
    SDL_RenderClear(plain.renderer.get());
    for (const DrawCommand& command : list)
      paint_command(*plain.renderer, plain.textures, viewport, command);
    SDL_RenderFlush(plain.renderer.get());
    plain.textures.end_frame(kBudget);

    EXPECT_EQ(pixels_apart(*kept.pixels, *plain.pixels), 0) << "frame " << frame;
    if (::testing::Test::HasFailure()) break;
    held.push_back({backdrop.kept(), pixels, kept.textures.textures_made() - made});
    before = list;
  }
  return held;
}

TEST(Backdrop, PaintsAsEveryCommandWouldWhileSomethingMoves) {
  const auto held = paint_both_ways(scene, 40, kBudget);
  ASSERT_EQ(held.size(), 40u);
  // Everything but the glow and the button over it.
  EXPECT_EQ(held[13].kept, scene(0, {1280, 720}).size() - 2);
  // Painted again without what the changed box lay under; the shade and the dialog, over the
  // glow, are painted at every frame.
  EXPECT_GE(held.back().kept, 8u);
  // Only where the glow turns, every third frame, and nothing between.
  const double frame = double(kWidth) * kHeight;
  EXPECT_EQ(held[0].pixels, frame);
  for (const int turned : {9, 12, 33, 36}) EXPECT_LT(held[turned].pixels, frame / 4) << turned;
  for (const int still : {10, 11, 34, 35}) EXPECT_EQ(held[still].pixels, 0) << still;
}

TEST(Backdrop, KeepsTheTexturesOfAStretchedPictureThatItHolds) {
  // A shrunk picture under the box that changes at frame 14, and a budget that no texture
  // outlives unless a frame uses it: the mend needs the picture's own texture, not a stretched
  // one, and the translucent boxes' colours.
  const auto with_shrunk = [](int frame, const Size& design) {
    DrawList list = scene(frame, design);
    const Transform placed = Transform::translation({560, 150}) * Transform::scaling({0.7, 0.7});
    list.insert(list.begin() + 1,
                {Picture{"res/menu/btn_first.png"}, {150, 150}, placed, kWhite, {{}, design}});
    return list;
  };
  const auto held = paint_both_ways(with_shrunk, 20, 1);
  ASSERT_EQ(held.size(), 20u);
  EXPECT_GT(held[13].kept, 0u);
  // Mended in place, without the box and the panel, text and box that lie over it, from the
  // textures it had but the box's new colour.
  EXPECT_EQ(held[14].kept + 4, held[13].kept);
  EXPECT_EQ(held[14].made, 1);
}

}  // namespace
}  // namespace zerov
