/*
 * Turns picture files into surfaces of the exact pixel size asked for, and examines the alpha of
 * finished surfaces. `inspect_picture` settles a file's format, density and size in design units,
 * and `render_picture` relies on that record to decode it. Rendering cuts source and target into
 * nine cells by the same insets, scales each cell by itself and then applies the effects. Colours
 * are premultiplied by alpha only while they are being scaled; the effects work on straight alpha.
 */
#include "platform/pixels.h"

#include <SDL_image.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>

namespace zerov {
namespace {

// Pixels a design unit of our own pictures. These must agree with cmake/render_picture.cmake,
// which renders art/**/NAME.svg to PNG and art/**/NAME.jpg.svg (full-screen backgrounds) to JPEG.
constexpr double kPngDensity = 2;
constexpr double kJpegDensity = 1.5;

/// One pixel of `kPixelFormat` as it lies in memory.
struct Pixel {
  Uint8 b, g, r, a;
};
static_assert(SDL_BYTEORDER == SDL_LIL_ENDIAN);

void for_each_pixel(SDL_Surface& surface, auto change) {
  for (int y = 0; y < surface.h; ++y) {
    // The pitch counts bytes and may include padding after the last pixel, so rows are stepped in
    // bytes before the cast.
    auto* row = reinterpret_cast<Pixel*>(static_cast<Uint8*>(surface.pixels) + y * surface.pitch);
    for (int x = 0; x < surface.w; ++x) change(row[x], x, y);
  }
}

/// Decoded by the decoder whose header read gave the size, whatever the file's name suggests.
Surface decode(const PictureFile& file) {
  const std::unique_ptr<SDL_RWops, Freed<SDL_RWclose>> in(SDL_RWFromFile(file.path.c_str(), "rb"));
  if (!in) return nullptr;
  const Surface loaded(file.format == PictureFormat::png ? IMG_LoadPNG_RW(in.get())
                                                         : IMG_LoadJPG_RW(in.get()));
  return Surface(loaded ? SDL_ConvertSurfaceFormat(loaded.get(), kPixelFormat, 0) : nullptr);
}

/// Halves first while it can, because a linear filter skips pixels beyond that.
void resample(SDL_Surface* from, SDL_Rect part, SDL_Surface* to, const SDL_Rect& place) {
  if (SDL_RectEmpty(&part) || SDL_RectEmpty(&place)) return;
  Surface smaller;
  // From 1000 pixels to 200 a side goes 1000, 500, 250, and the last stretch makes 200 of 250. A
  // side that is already near its target stops there through `max`, while the other goes on
  // halving.
  while (part.w > 2 * place.w + 1 || part.h > 2 * place.h + 1) {
    Surface half = make_surface(std::max(place.w, part.w / 2), std::max(place.h, part.h / 2));
    SDL_SoftStretchLinear(from, &part, half.get(), nullptr);
    // The previous step's surface is freed here, after the stretch has read from it.
    smaller = std::move(half);
    from = smaller.get();
    part = {0, 0, from->w, from->h};
  }
  SDL_SoftStretchLinear(from, &part, to, &place);
}

/// Where the three slices of one axis begin and end. Edges too wide for it shrink together.
std::array<int, 4> cuts(double first, double last, double density, int length) {
  // Edges of 20 and 20 units at density 2 cut 100 pixels at 40 and 60. In 60 pixels the fit drops
  // to 1.5 and both cuts fall at 30, leaving no middle. Without edges the outer slices are empty,
  // and `resample` skips them.
  const double fit = std::min(density, first + last > 0 ? length / (first + last) : density);
  const int start = static_cast<int>(std::lround(first * fit));
  // Rounding can make both edges claim the same pixel: edges of 1 and 1 in a length of 1 each
  // round 0.5 up to 1. `max` keeps the cuts in order, so no slice gets a negative width.
  return {0, start, std::max(start, length - static_cast<int>(std::lround(last * fit))), length};
}

void grey_out(SDL_Surface& surface) {
  for_each_pixel(surface, [](Pixel& p, int, int) {
    // The weights add up to 256, so white stays 255 after the shift.
    p.r = p.g = p.b = static_cast<Uint8>((p.r * 77 + p.g * 150 + p.b * 29) >> 8);
  });
}

void round_off(SDL_Surface& surface) {
  const Vec2 radius{surface.w / 2.0, surface.h / 2.0};
  for_each_pixel(surface, [&](Pixel& p, int x, int y) {
    // 0 at the centre and 1 on the ellipse that touches the sides, measured from pixel centres.
    // With a radius of 50, a reach of 0.99 leaves half a pixel, and alpha 255 becomes 127: the rim
    // fades over about one pixel.
    const double reach = std::hypot((x + 0.5) / radius.x - 1, (y + 0.5) / radius.y - 1);
    p.a = static_cast<Uint8>(p.a * std::clamp((1 - reach) * radius.x, 0.0, 1.0));
  });
}

void unpremultiply(SDL_Surface& surface) {
  for_each_pixel(surface, [](Pixel& p, int, int) {
    if (p.a == 0 || p.a == 255) return;
    // A channel of 50 at alpha 100 returns to 127. One that rounding left above its alpha, such as
    // 101 at 100, would give 257 and wrap round without the cap.
    for (Uint8* channel : {&p.r, &p.g, &p.b}) *channel = std::min(255, *channel * 255 / p.a);
  });
}

}  // namespace

SDL_Rect opaque_core(const SDL_Surface& surface) {
  const auto opaque = [&](int x, int y) {
    const auto* row = static_cast<const Uint8*>(surface.pixels) + y * surface.pitch;
    return reinterpret_cast<const Pixel*>(row)[x].a == SDL_ALPHA_OPAQUE;
  };
  const int middle_x = surface.w / 2;
  const int middle_y = surface.h / 2;
  if (surface.w == 0 || surface.h == 0 || !opaque(middle_x, middle_y)) return {0, 0, 0, 0};
  int left = middle_x;
  while (left > 0 && opaque(left - 1, middle_y)) --left;
  // `right` and `bottom` lie one past the last opaque pixel, so a lone opaque pixel gives a
  // rectangle of 1 by 1.
  int right = middle_x + 1;
  while (right < surface.w && opaque(right, middle_y)) ++right;
  const auto opaque_across = [&](int y) {
    for (int x = left; x < right; ++x) {
      if (!opaque(x, y)) return false;
    }
    return true;
  };
  // The width is settled by now: a row with a gap ends the growth instead of narrowing the
  // rectangle.
  int top = middle_y;
  while (top > 0 && opaque_across(top - 1)) --top;
  int bottom = middle_y + 1;
  while (bottom < surface.h && opaque_across(bottom)) ++bottom;
  return {left, top, right - left, bottom - top};
}

bool soft_edged(const SDL_Surface& surface) {
  constexpr int kSoftStep = 32;
  const auto* pixels = static_cast<const Uint8*>(surface.pixels);
  for (int y = 0; y < surface.h; ++y) {
    const auto* row = reinterpret_cast<const Pixel*>(pixels + y * surface.pitch);
    const auto* above = reinterpret_cast<const Pixel*>(pixels + std::max(0, y - 1) * surface.pitch);
    for (int x = 0; x < surface.w; ++x) {
      const int alpha = row[x].a;
      // Looking left and up compares each adjoining pair once. On the first column and row a pixel
      // meets itself, which gives a difference of 0. A step of 32 still passes, 33 does not.
      if (std::abs(alpha - row[std::max(0, x - 1)].a) > kSoftStep ||
          std::abs(alpha - above[x].a) > kSoftStep) {
        return false;
      }
    }
  }
  return true;
}

std::optional<PictureFile> inspect_picture(const std::string& file, bool our_own) {
  const auto header = read_picture_header(file);
  if (!header || !within_bounds(*header)) return std::nullopt;
  const bool png = header->format == PictureFormat::png;
  const double density = !our_own ? 1 : png ? kPngDensity : kJpegDensity;
  const PictureFile picture{
      file, {header->width / density, header->height / density}, density, !png, header->format};
  // A good header says nothing about the pixel data behind it, so a foreign picture is decoded
  // once here and the result dropped.
  if (!our_own && !decode(picture)) return std::nullopt;
  return picture;
}

Surface render_picture(const PictureFile& file, const Picture& picture, Size box, int width,
                       int height) {
  const Surface source = decode(file);
  if (!source) return nullptr;
  // Filtering straight alpha would bleed the black of clear pixels into every edge.
  if (!file.opaque) {
    SDL_PremultiplyAlpha(source->w, source->h, kPixelFormat, source->pixels, source->pitch,
                         kPixelFormat, source->pixels, source->pitch);
  }

  const Insets& edge = picture.slice;
  const auto from_x = cuts(edge.left, edge.right, file.density, source->w);
  const auto from_y = cuts(edge.top, edge.bottom, file.density, source->h);
  // The target has its own pixels per unit: an inset of 10 units takes 20 pixels of a source at
  // density 2, but 15 of a box of 100 units drawn 150 pixels wide.
  const auto to_x = cuts(edge.left, edge.right, width / box.width, width);
  const auto to_y = cuts(edge.top, edge.bottom, height / box.height, height);
  Surface result = make_surface(width, height);
  for (int cell = 0; cell < 9; ++cell) {
    const auto slice = [x = cell % 3, y = cell / 3](const auto& xs, const auto& ys) {
      return SDL_Rect{xs[x], ys[y], xs[x + 1] - xs[x], ys[y + 1] - ys[y]};
    };
    resample(source.get(), slice(from_x, from_y), result.get(), slice(to_x, to_y));
  }

  // This must come before `round_off`, which lowers alpha alone; dividing by the lowered alpha
  // would brighten the rim.
  if (!file.opaque) unpremultiply(*result);
  if (picture.grey) grey_out(*result);
  if (picture.round) round_off(*result);
  return result;
}

}  // namespace zerov
