/*
 * Draws a list of commands through an SDL renderer, turning design units, whose y grows upwards,
 * into frame pixels, whose y grows downwards. Viewport does that conversion for the other
 * functions. first_in_sight and reach only work out where painting can begin and which pixels a
 * command may touch. paint_command sets the clip, then sends a fill to paint_solid and anything
 * else to paint_textured, which ends in a fan, a turned copy, or an upright copy by way of
 * copy_within_frame, copy and blend_around. The textures come from the TextureCache and carry
 * their blend mode, tint and alpha from draw to draw, so these are set before each use.
 */
#include "platform/sdl_painter.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/display.h"

namespace zerov {
namespace {

// Rounds to the nearest pixel. The clamp to a million either way keeps the cast to int defined for
// huge coordinates and leaves room for sums such as x + w.
int whole(double value) { return static_cast<int>(std::lround(std::clamp(value, -1e6, 1e6))); }

SDL_Vertex vertex(Vec2 pixel, Color color, Vec2 uv = {}) {
  return {{float(pixel.x), float(pixel.y)},
          {color.r, color.g, color.b, color.a},
          {float(uv.x), float(uv.y)}};
}

/// A translucent rectangle as a copy from a texture in its colour, at its alpha; false when
/// there is no such texture.
bool blend_solid(SDL_Renderer& renderer, TextureCache& textures, const SDL_Rect& rect,
                 Color color) {
  SDL_Rect frame{0, 0, 0, 0};
  SDL_GetRendererOutputSize(&renderer, &frame.w, &frame.h);
  SDL_Rect shown;
  // Nothing of it lies in the frame, so it counts as painted: false would send the caller on to a
  // fill that shows nothing.
  if (!SDL_IntersectRect(&rect, &frame, &shown)) return true;
  // The size asked for is the whole frame's, because the part copied below starts at 0, 0 and can
  // be as large as the frame.
  SDL_Texture* texture = textures.solid(color, Size(frame.w, frame.h)).texture.get();
  if (!texture) return false;
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  SDL_SetTextureAlphaMod(texture, color.a);
  // Unstretched, which keeps it on the fast path.
  const SDL_Rect part{0, 0, shown.w, shown.h};
  SDL_RenderCopy(&renderer, texture, &part, &shown);
  return true;
}

void paint_solid(SDL_Renderer& renderer, TextureCache& textures, const Viewport& viewport,
                 const DrawCommand& command) {
  const auto& [r, g, b, a] = command.color;
  SDL_SetRenderDrawBlendMode(&renderer, SDL_BLENDMODE_BLEND);
  // Only a rectangle that stays upright can be handed to SDL as an SDL_Rect; the others go as
  // triangles below.
  if (command.transform.b == 0 && command.transform.c == 0) {
    const SDL_Rect rect = viewport.to_pixels(command.transform.apply(Rect{{}, command.size}));
    // An opaque colour skips the texture and is filled directly. So is a translucent one when no
    // texture can be had, blended by the draw mode set above.
    if (a < 255 && blend_solid(renderer, textures, rect, command.color)) return;
    SDL_SetRenderDrawColor(&renderer, r, g, b, a);
    SDL_RenderFillRect(&renderer, &rect);
    return;
  }
  std::vector<SDL_Vertex> corners;
  // Two triangles that share the diagonal from 0, 0 to 1, 1, given as fractions of the size.
  // Without an index list SDL takes the vertices three by three, so the shared corners are
  // repeated.
  for (const Vec2 corner : {Vec2{0, 0}, {1, 0}, {1, 1}, {0, 0}, {1, 1}, {0, 1}}) {
    const Vec2 point = command.transform.apply(command.size.at(corner));
    corners.push_back(vertex(viewport.to_pixels(point), command.color));
  }
  SDL_RenderGeometry(&renderer, nullptr, corners.data(), int(corners.size()), nullptr, 0);
}

/// A fan from the centre through the corners that the sweep has passed.
void paint_sweep(SDL_Renderer& renderer, SDL_Texture* texture, const SDL_Rect& place,
                 const DrawCommand& command) {
  const auto at = [&](Vec2 uv) {
    return vertex(Vec2(place.x, place.y) + Size(place.w, place.h).at(uv), command.color, uv);
  };
  // The point on the square's edge at a clockwise turn from the top. Dividing by the ray's larger
  // part stretches it from the circle to the square: a turn of 0.125 has the ray 0.707, -0.707,
  // which becomes 0.5, -0.5 and so the corner 1, 0. The clamp takes off what rounding adds beyond
  // the texture.
  const auto on_edge = [&](double turn) {
    const Vec2 ray{std::sin(turn * 2 * std::numbers::pi), -std::cos(turn * 2 * std::numbers::pi)};
    const Vec2 uv = Vec2{0.5, 0.5} + ray * (0.5 / std::max(std::abs(ray.x), std::abs(ray.y)));
    return at({std::clamp(uv.x, 0.0, 1.0), std::clamp(uv.y, 0.0, 1.0)});
  };
  std::vector<SDL_Vertex> fan;
  // Triangles end at the square's corners, which lie at turns of 0.125, 0.375, 0.625 and 0.875,
  // since one that spanned a corner would cut it off. A sweep of 0.5 gives three: 0 to 0.125,
  // 0.125 to 0.375, and 0.375 to 0.5.
  for (double from = 0, corner = 0.125; from < command.sweep; from = corner, corner += 0.25) {
    fan.insert(fan.end(),
               {at({0.5, 0.5}), on_edge(from), on_edge(std::min(corner, command.sweep))});
  }
  // The colour travels in the vertices, so a tint or alpha left on the texture by an earlier draw
  // is cleared.
  SDL_SetTextureColorMod(texture, 255, 255, 255);
  SDL_SetTextureAlphaMod(texture, 255);
  SDL_RenderGeometry(&renderer, texture, fan.data(), int(fan.size()), nullptr, 0);
}

/// A blended copy of `from` to a place of its size, the part of it that lies over `core` copied
/// plainly: the software renderer blends an opaque pixel as slowly as any other.
void blend_around(SDL_Renderer& renderer, SDL_Texture* texture, const SDL_Rect& from,
                  const SDL_Rect& core, SDL_Point to) {
  Uint8 r = 0, g = 0, b = 0, a = 0;
  SDL_GetTextureColorMod(texture, &r, &g, &b);
  SDL_GetTextureAlphaMod(texture, &a);
  SDL_Rect inside{0, 0, 0, 0};
  // The and of the four is 255 only when each of them is. A faded texture has no opaque pixels
  // left, so its core must be blended too, and so is a tinted one's.
  const bool plain = (r & g & b & a) == 255 && SDL_IntersectRect(&from, &core, &inside);
  const auto put = [&](const SDL_Rect& part) {
    if (SDL_RectEmpty(&part)) return;
    const SDL_Rect placed{to.x + part.x - from.x, to.y + part.y - from.y, part.w, part.h};
    SDL_RenderCopy(&renderer, texture, &part, &placed);
  };
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  if (!plain) return put(from);
  // The four strips around the core do not overlap, as a pixel blended twice would come out too
  // strong. For a `from` of 100 by 100 with a core of 80 by 80 at 10, 10, the top and bottom
  // strips are 100 by 10, the left and right ones 10 by 80.
  const int top = inside.y - from.y;
  const int bottom = from.y + from.h - (inside.y + inside.h);
  put({from.x, from.y, from.w, top});
  put({from.x, inside.y + inside.h, from.w, bottom});
  put({from.x, inside.y, inside.x - from.x, inside.h});
  put({inside.x + inside.w, inside.y, from.x + from.w - (inside.x + inside.w), inside.h});
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
  put(inside);
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
}

/// Copies the texture's part `from`, whose opaque pixels lie in `core`, to `place`. A stretched
/// copy that is blended or cut by the clip goes through the kept scratch texture, stretched there
/// whole and then copied unstretched: the software renderer would allocate a surface for a
/// blended one each time, and would stretch a cut one from a part of the texture, which moves
/// its pixels a little.
void copy(SDL_Renderer& renderer, TextureCache& textures, const TextureCache::Entry& entry,
          const SDL_Rect& from, const SDL_Rect& place) {
  SDL_Texture* texture = entry.texture.get();
  SDL_BlendMode blending = SDL_BLENDMODE_NONE;
  SDL_GetTextureBlendMode(texture, &blending);
  const bool blended = blending == SDL_BLENDMODE_BLEND;
  const bool stretched = from.w != place.w || from.h != place.h;
  SDL_Rect clip{0, 0, 0, 0};
  SDL_RenderGetClipRect(&renderer, &clip);
  SDL_Rect uncut{0, 0, 0, 0};
  // An empty clip rectangle means that none is set. Otherwise the place is cut unless its common
  // part with the clip is the whole place.
  const bool cut = !SDL_RectEmpty(&clip) &&
                   !(SDL_IntersectRect(&place, &clip, &uncut) && SDL_RectEquals(&uncut, &place));
  if (!blended && !(stretched && cut)) {
    SDL_RenderCopy(&renderer, texture, &from, &place);
    return;
  }
  // An unstretched copy gets this far only when it is blended, and it needs no scratch.
  if (!stretched) return blend_around(renderer, texture, from, entry.core, {place.x, place.y});
  SDL_Texture* scratch = textures.scratch();
  SDL_Texture* target = SDL_GetRenderTarget(&renderer);
  // Without a scratch to draw into, the direct copy still shows the picture, only by the slower or
  // less exact way.
  if (!scratch || SDL_SetRenderTarget(&renderer, scratch) != 0) {
    SDL_RenderCopy(&renderer, texture, &from, &place);
    return;
  }
  // It fits a scratch as large as the frame: copy_within_frame passes a stretched place on only
  // when it lies inside the frame.
  const SDL_Rect whole_place{0, 0, place.w, place.h};
  Uint8 r = 255, g = 255, b = 255, a = 255;
  SDL_GetTextureColorMod(texture, &r, &g, &b);
  SDL_GetTextureAlphaMod(texture, &a);
  // The pixels go into the scratch with their own alpha, replacing what an earlier draw left
  // there. Tint and alpha are held back for the final copy from the scratch; applied here as well,
  // they would count twice.
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
  SDL_SetTextureColorMod(texture, 255, 255, 255);
  SDL_SetTextureAlphaMod(texture, 255);
  SDL_RenderCopy(&renderer, texture, &from, &whole_place);
  SDL_SetTextureBlendMode(texture, blending);
  SDL_SetRenderTarget(&renderer, target);
  // The change of target can lose the clip, so the one read above is set again; null turns
  // clipping off.
  SDL_RenderSetClipRect(&renderer, SDL_RectEmpty(&clip) ? nullptr : &clip);

  // The core as stretched, less the pixels that the filter mixed with its edge.
  SDL_Rect core{0, 0, 0, 0};
  if (SDL_IntersectRect(&from, &entry.core, &core)) {
    const Vec2 scale{double(place.w) / from.w, double(place.h) / from.h};
    // Ceil and floor round inwards, and two more pixels go on each side. With `from` 100 wide, a
    // place 50 wide and a core from 10 to 90, the scale is 0.5, left is 5 + 2 = 7 and right is 45
    // - 2 = 43. A core too small for this gets a size of 0, and blend_around then blends
    // everything.
    const int left = int(std::ceil((core.x - from.x) * scale.x)) + 2;
    const int top = int(std::ceil((core.y - from.y) * scale.y)) + 2;
    const int right = int(std::floor((core.x + core.w - from.x) * scale.x)) - 2;
    const int bottom = int(std::floor((core.y + core.h - from.y) * scale.y)) - 2;
    core = {left, top, std::max(0, right - left), std::max(0, bottom - top)};
  }
  SDL_SetTextureColorMod(scratch, r, g, b);
  SDL_SetTextureAlphaMod(scratch, a);
  if (blended) return blend_around(renderer, scratch, whole_place, core, {place.x, place.y});
  SDL_SetTextureBlendMode(scratch, SDL_BLENDMODE_NONE);
  SDL_RenderCopy(&renderer, scratch, &whole_place, &place);
}

/// An upright copy of the texture's part that falls inside the frame: the software renderer
/// stretches a copy that reaches past the frame's edge into a scratch surface of its whole size.
void copy_within_frame(SDL_Renderer& renderer, TextureCache& textures,
                       const TextureCache::Entry& entry, const SDL_Rect& place) {
  SDL_Rect frame{0, 0, 0, 0};
  SDL_GetRendererOutputSize(&renderer, &frame.w, &frame.h);
  SDL_Rect shown;
  if (!SDL_IntersectRect(&place, &frame, &shown)) return;
  const Size pixels = entry.pixels;
  const SDL_Rect all{0, 0, whole(pixels.width), whole(pixels.height)};
  // An unstretched copy may reach past the frame, since it needs no scratch surface.
  if (SDL_RectEquals(&shown, &place) || (place.w == all.w && place.h == all.h)) {
    return copy(renderer, textures, entry, all, place);
  }
  // Texture pixels for each pixel of the place. A texture 100 wide at a place 200 wide that starts
  // at x = -50 has a scale of 0.5: the 150 pixels in sight come from 75 of the texture, starting
  // at 25. The minimum of 1 keeps a thin sliver from having an empty source.
  const Vec2 scale{pixels.width / place.w, pixels.height / place.h};
  const SDL_Rect part{whole((shown.x - place.x) * scale.x), whole((shown.y - place.y) * scale.y),
                      std::max(1, whole(shown.w * scale.x)), std::max(1, whole(shown.h * scale.y))};
  copy(renderer, textures, entry, part, shown);
}

void paint_textured(SDL_Renderer& renderer, TextureCache& textures, const Viewport& viewport,
                    const DrawCommand& command) {
  const Transform& transform = command.transform;
  const auto flattened = zoom_of(transform);
  if (!flattened) return;
  const Vec2 zoom = *flattened;
  const auto [entry, exact] = textures.find(command, viewport.density, zoom);
  SDL_Texture* texture = entry.texture.get();
  if (!texture) return;

  const bool text = std::holds_alternative<TextRun>(command.what);
  // A text takes its size from its rasterised pixels, not from the command's box, and is then
  // centred on that box.
  const Size extent =
      text ? Size{entry.pixels.width / entry.density.x, entry.pixels.height / entry.density.y}
           : command.size;
  Size pixels{extent.width * zoom.x * viewport.density, extent.height * zoom.y * viewport.density};
  // Taking the texture's own size avoids a rounding difference of a pixel, which would make the
  // copy a stretched one.
  if (text && exact && std::abs(zoom.x - zoom.y) < 1e-3) pixels = entry.pixels;
  const Vec2 corner = viewport.to_pixels(transform.apply(command.size.centre())) - pixels.centre();
  const SDL_Rect place{whole(corner.x), whole(corner.y), whole(pixels.width), whole(pixels.height)};
  if (SDL_RectEmpty(&place)) return;

  const bool covers = entry.opaque && command.color.a == 255;
  // This mode is also what `copy` reads to choose its path, so it has to be set before any
  // copying.
  SDL_SetTextureBlendMode(texture, covers ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
  // What grows or shrinks is stretched as fast as it can be; at rest its texture fits its place.
  SDL_SetTextureScaleMode(texture, exact ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
  if (command.sweep < 1) return paint_sweep(renderer, texture, place, command);

  const Color tint = text ? kWhite : command.color;  // a text is rasterised in its colour
  SDL_SetTextureColorMod(texture, tint.r, tint.g, tint.b);
  SDL_SetTextureAlphaMod(texture, command.color.a);
  const double degrees = std::atan2(transform.c, transform.d) * 180 / std::numbers::pi;
  // SDL mirrors a texture only by a flip flag, so a transform that mirrors is split into a turn
  // and a horizontal flip.
  const auto flip = transform.determinant() < 0 ? SDL_FLIP_HORIZONTAL : SDL_FLIP_NONE;
  if (degrees == 0 && flip == SDL_FLIP_NONE)
    return copy_within_frame(renderer, textures, entry, place);
  if (entry.soft) SDL_SetTextureScaleMode(texture, SDL_ScaleModeNearest);
  SDL_RenderCopyEx(&renderer, texture, nullptr, &place, degrees, nullptr, flip);
}

}  // namespace

// The design width is fixed and the height follows the frame's shape within its limits. Beyond a
// limit, margins fill the rest: at the sides when the frame is too wide, above and below when it
// is too tall. Were the width 1000 and the lowest height 500, a frame of 1200 by 400 would ask for
// 333, so the density would be 400 / 500 = 0.8 and each side margin (1200 - 800) / 2 = 200. A
// frame size of 0 counts as 1, against division by zero.
Viewport Viewport::fitted(int width, int height) {
  const Size frame(std::max(width, 1), std::max(height, 1));
  const double fitted_height = std::round(kDesignWidth * frame.height / frame.width);
  const Size design{kDesignWidth,
                    std::clamp(fitted_height, kLowestDesignHeight, kHighestDesignHeight)};
  const double density = fitted_height < kLowestDesignHeight ? frame.height / design.height
                                                             : frame.width / design.width;
  const Vec2 margin = frame.centre() - design.centre() * density;
  return {design, density, {std::round(margin.x), std::round(margin.y)}};
}

Vec2 Viewport::to_pixels(Vec2 point) const {
  return margin + Vec2{point.x, design.height - point.y} * density;
}

// Rounds the edges and not the size, so that rectangles sharing an edge in the design share it in
// pixels, without gap or overlap. The result is at least one pixel each way, even for an empty
// rectangle.
SDL_Rect Viewport::to_pixels(const Rect& rect) const {
  const Vec2 from = to_pixels(Vec2{rect.origin.x, rect.top()});
  const Vec2 to = to_pixels(Vec2{rect.right(), rect.origin.y});
  return {whole(from.x), whole(from.y), std::max(1, whole(to.x) - whole(from.x)),
          std::max(1, whole(to.y) - whole(from.y))};
}

// Undoes to_pixels without limiting the result: a pixel in the margins gives a point outside the
// design.
Vec2 Viewport::to_design(Vec2 pixel) const {
  const Vec2 point = (pixel - margin) * (1 / density);
  return {point.x, design.height - point.y};
}

std::size_t first_in_sight(SDL_Renderer& renderer, TextureCache& textures, const Viewport& viewport,
                           const DrawList& list) {
  SDL_Rect frame{0, 0, 0, 0};
  SDL_GetRendererOutputSize(&renderer, &frame.w, &frame.h);
  const auto covers = [&](const SDL_Rect& rect) {
    SDL_Rect common;
    return SDL_IntersectRect(&rect, &frame, &common) && SDL_RectEquals(&common, &frame);
  };
  // Walks from the last command to the first, so the first match hides the most. When nothing
  // covers the frame, the answer is 0 and the whole list is painted.
  for (std::size_t n = list.size(); n-- > 0;) {
    const DrawCommand& command = list[n];
    // The clip must cover the frame as well as the shape. A fade, an unfinished sweep or a
    // transform that is not upright rules a command out, as something before it might show
    // through.
    if (command.color.a != 255 || command.sweep < 1 || command.transform.b != 0 ||
        command.transform.c != 0 || !covers(viewport.to_pixels(command.clip))) {
      continue;
    }
    const auto* picture = std::get_if<Picture>(&command.what);
    const PictureFile* file = picture ? textures.picture_file(picture->path) : nullptr;
    const bool opaque =
        std::holds_alternative<Solid>(command.what) || (file && file->opaque && !picture->round);
    if (opaque && covers(viewport.to_pixels(command.transform.apply(Rect{{}, command.size})))) {
      return n;
    }
  }
  return 0;
}

// An unfinished sweep still counts with its whole box. When nothing can be seen, the result is
// empty as SDL_RectEmpty tells it.
SDL_Rect reach(const Viewport& viewport, const DrawCommand& command) {
  Rect box{{}, command.size};
  if (const auto* run = std::get_if<TextRun>(&command.what)) {
    // A text's texture is as large as its glyphs, which may reach past the box.
    const double margin = run->font.size / 2 + run->outline;
    box = {box.origin - Vec2{margin, margin},
           {box.size.width + 2 * margin, box.size.height + 2 * margin}};
  }
  SDL_Rect drawn = viewport.to_pixels(command.transform.apply(box));
  // The rounding of a placed texture and the filter of a stretched one.
  drawn = {drawn.x - 2, drawn.y - 2, drawn.w + 4, drawn.h + 4};
  const SDL_Rect clip = viewport.to_pixels(command.clip);
  SDL_Rect shown{0, 0, 0, 0};
  SDL_IntersectRect(&drawn, &clip, &shown);
  return shown;
}

void paint_command(SDL_Renderer& renderer, TextureCache& textures, const Viewport& viewport,
                   const DrawCommand& command, const SDL_Rect* within) {
  SDL_Rect clip = viewport.to_pixels(command.clip);
  // Outside `within` there is nothing to paint, and the renderer's state is left alone.
  if (within && !SDL_IntersectRect(&clip, within, &clip)) return;
  SDL_RenderSetClipRect(&renderer, &clip);
  if (std::holds_alternative<Solid>(command.what))
    return paint_solid(renderer, textures, viewport, command);
  paint_textured(renderer, textures, viewport, command);
}

}  // namespace zerov
