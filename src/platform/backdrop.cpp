#include "platform/backdrop.h"

#include <algorithm>

#include "engine/log.h"

namespace zerov {
namespace {

/// Frames without a change before a command counts as still: more than a glow that turns every
/// few frames stays the same for.
constexpr int kStillFrames = 8;
/// In frames' worth of pixels: what the picture must hold to be worth its copy, and what a new
/// picture must add to an old one that still holds.
constexpr double kLeastPixels = 1.5;
constexpr double kGainedPixels = 0.5;

/// Beyond this many areas of change, their union is painted instead.
constexpr std::size_t kMostAreas = 8;

double pixels_of(const SDL_Rect& rect) { return double(rect.w) * rect.h; }

bool area_is_frame(SDL_Renderer& renderer, const SDL_Rect& area) {
  SDL_Rect frame{0, 0, 0, 0};
  SDL_GetRendererOutputSize(&renderer, &frame.w, &frame.h);
  return SDL_RectEquals(&area, &frame);
}

}  // namespace

Backdrop::Backdrop(SDL_Renderer& renderer, TextureCache& textures, Uint32 format)
    : renderer_(renderer),
      textures_(textures),
      format_(format),
      software_(is_software(renderer) && SDL_RenderTargetSupported(&renderer)) {}

void Backdrop::clear(const SDL_Rect* area) {
  SDL_SetRenderDrawBlendMode(&renderer_, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(&renderer_, 0, 0, 0, 255);
  SDL_RenderFillRect(&renderer_, area);
}

void Backdrop::drop_picture() {
  painted_.clear();
  kept_.clear();
  kept_pixels_ = 0;
}

void Backdrop::forget() {
  drop_picture();
  whole_ = true;
}

bool Backdrop::holds(const DrawList& list, std::size_t first,
                     const std::vector<SDL_Rect>& reaches) const {
  if (kept_.empty() || first != kept_first_ || kept_.back() >= list.size()) return false;
  for (const std::size_t n : kept_) {
    if (!(list[n] == painted_[n])) return false;
  }
  // Painted now, after the picture, a command must lie over none of those that came after it.
  auto later = kept_.begin();
  for (std::size_t n = first; n < kept_.back(); ++n) {
    if (*later == n) {
      ++later;
      continue;
    }
    for (auto kept = later; kept != kept_.end(); ++kept) {
      if (SDL_HasIntersection(&reaches[n], &reaches[*kept])) return false;
    }
  }
  return true;
}

bool Backdrop::repaint(const DrawList& list, std::size_t first,
                       const std::vector<std::size_t>& kept, const std::vector<SDL_Rect>& reaches,
                       const Viewport& viewport, const SDL_Rect* area) {
  SDL_Texture* picture = frame_sized_target(picture_, renderer_, format_);
  if (!picture || SDL_SetRenderTarget(&renderer_, picture) != 0) {
    drop_picture();
    return false;
  }
  SDL_RenderSetClipRect(&renderer_, area);
  SDL_SetRenderDrawBlendMode(&renderer_, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(&renderer_, 0, 0, 0, 255);
  SDL_RenderFillRect(&renderer_, area);
  const long stretched = textures_.stretched();
  for (const std::size_t n : kept) {
    if (area && !SDL_HasIntersection(&reaches[n], area)) continue;
    guarded([&] { paint_command(renderer_, textures_, viewport, list[n], area); });
  }
  SDL_SetRenderTarget(&renderer_, nullptr);
  if (textures_.stretched() != stretched) {
    drop_picture();
    return false;
  }
  painted_ = list;
  kept_ = kept;
  kept_first_ = first;
  return true;
}

bool Backdrop::mend(const DrawList& list, std::size_t first, const std::vector<SDL_Rect>& reaches,
                    const std::vector<std::size_t>& still, const Viewport& viewport) {
  if (kept_.empty() || first != kept_first_) return false;
  // Where the commands that the picture holds differ from the still ones, which it is to hold.
  SDL_Rect damage{0, 0, 0, 0};
  const auto add = [&](const SDL_Rect& rect) {
    if (SDL_RectEmpty(&rect)) return;
    if (SDL_RectEmpty(&damage))
      damage = rect;
    else
      SDL_UnionRect(&damage, &rect, &damage);
  };
  const std::size_t none = list.size() + painted_.size();
  for (std::size_t was = 0, is = 0; was < kept_.size() || is < still.size();) {
    const std::size_t held = was < kept_.size() ? kept_[was] : none;
    const std::size_t wanted = is < still.size() ? still[is] : none;
    const bool same = held == wanted && list[wanted] == painted_[held];
    if (!same && held <= wanted) add(reach(viewport, painted_[held]));
    if (!same && wanted <= held) add(reaches[wanted]);
    was += held <= wanted;
    is += wanted <= held;
  }
  return repaint(list, first, still, reaches, viewport, &damage);
}

std::vector<SDL_Rect> Backdrop::paint(const DrawList& list, const DrawList& before,
                                      std::size_t first, const Viewport& viewport) {
  changed_at_.resize(list.size(), frame_);
  std::vector<SDL_Rect> reaches(list.size());
  for (std::size_t n = 0; n < list.size(); ++n) {
    if (n >= before.size() || !(list[n] == before[n])) changed_at_[n] = frame_;
    reaches[n] = reach(viewport, list[n]);
  }

  bool remade = false;
  std::vector<std::size_t> still;
  if (software_) {
    // The still commands that no moving one before them lies under.
    std::vector<SDL_Rect> moving;
    double still_pixels = 0;
    for (std::size_t n = first; n < list.size(); ++n) {
      const auto under = [&](const SDL_Rect& rect) {
        return SDL_HasIntersection(&rect, &reaches[n]);
      };
      if (frame_ - changed_at_[n] >= kStillFrames && std::ranges::none_of(moving, under)) {
        still.push_back(n);
        still_pixels += pixels_of(reaches[n]);
      } else {
        moving.push_back(reaches[n]);
      }
    }
    int width = 0;
    int height = 0;
    SDL_GetRendererOutputSize(&renderer_, &width, &height);
    const double frame = double(width) * height;
    const bool held = holds(list, first, reaches);
    const bool gains = still_pixels >= kept_pixels_ + kGainedPixels * frame;
    if (still_pixels >= kLeastPixels * frame && (!held || gains)) {
      // A change to what the picture holds, as a tick of the chips or a dialog that comes or
      // goes, is mended in place.
      remade = !mend(list, first, reaches, still, viewport);
      kept_pixels_ = still_pixels;
    } else if (!held) {
      drop_picture();
    }
  }

  const std::vector<SDL_Rect> areas = changes(list, before, first, reaches, viewport);
  whole_ = false;
  shown_first_ = first;
  const bool whole = areas.size() == 1 && area_is_frame(renderer_, areas.front());
  const auto in_areas = [&](std::size_t n) {
    return whole || std::ranges::any_of(areas, [&](const SDL_Rect& area) {
             return SDL_HasIntersection(&area, &reaches[n]);
           });
  };

  // Only what this frame paints needs its textures made; what stays on screen keeps its own,
  // for the next mend or change.
  const std::vector<std::size_t>& kept = remade ? still : kept_;
  std::vector<bool> in_picture(list.size(), false);
  for (const std::size_t n : kept) in_picture[n] = true;
  std::vector<const DrawCommand*> painted;
  for (std::size_t n = first; n < list.size(); ++n) {
    if (remade || (!in_picture[n] && in_areas(n)))
      painted.push_back(&list[n]);
    else
      textures_.keep(list[n], viewport.density);
  }
  textures_.prepare(painted, viewport.density);

  if (remade) repaint(list, first, still, reaches, viewport, nullptr);
  const bool from_picture = !kept_.empty();
  if (from_picture) SDL_SetTextureBlendMode(picture_.get(), SDL_BLENDMODE_NONE);
  blurred_.clear();
  for (const SDL_Rect& area : areas) {
    const SDL_Rect* within = whole ? nullptr : &area;
    SDL_RenderSetClipRect(&renderer_, within);
    if (from_picture)
      SDL_RenderCopy(&renderer_, picture_.get(), within, within);
    else
      clear(within);
    for (std::size_t n = first; n < list.size(); ++n) {
      if ((from_picture && in_picture[n]) || (within && !SDL_HasIntersection(within, &reaches[n])))
        continue;
      const long stretched = textures_.stretched();
      guarded([&] { paint_command(renderer_, textures_, viewport, list[n], within); });
      if (textures_.stretched() != stretched) blurred_.push_back(reaches[n]);
    }
  }
  SDL_RenderSetClipRect(&renderer_, nullptr);
  return areas;
}

std::vector<SDL_Rect> Backdrop::changes(const DrawList& list, const DrawList& before,
                                        std::size_t first, const std::vector<SDL_Rect>& reaches,
                                        const Viewport& viewport) const {
  SDL_Rect frame{0, 0, 0, 0};
  SDL_GetRendererOutputSize(&renderer_, &frame.w, &frame.h);
  if (!software_ || whole_ || first != shown_first_) return {frame};
  std::vector<SDL_Rect> areas;
  const auto add = [&](SDL_Rect rect) {
    if (!SDL_IntersectRect(&rect, &frame, &rect)) return;
    // Joined with every area it touches, so that no pixel is painted twice.
    for (auto area = areas.begin(); area != areas.end();) {
      if (!SDL_HasIntersection(&*area, &rect)) {
        ++area;
        continue;
      }
      SDL_UnionRect(&*area, &rect, &rect);
      areas.erase(area);
      area = areas.begin();
    }
    areas.push_back(rect);
  };
  // The commands that differ: those at the same place of lists as long as each other, else all
  // between the longest common start and end.
  const std::size_t shorter = std::min(list.size(), before.size());
  std::size_t start = 0;
  while (start < shorter && list[start] == before[start]) ++start;
  std::size_t end = 0;
  while (end < shorter - start && list[list.size() - 1 - end] == before[before.size() - 1 - end]) {
    ++end;
  }
  const bool aligned = list.size() == before.size();
  for (std::size_t n = std::max(start, first); n < list.size() - end; ++n) {
    if (!aligned || !(list[n] == before[n])) add(reaches[n]);
  }
  for (std::size_t n = std::max(start, first); n < before.size() - end; ++n) {
    if (!aligned || !(list[n] == before[n])) add(reach(viewport, before[n]));
  }
  for (const SDL_Rect& rect : blurred_) add(rect);
  if (areas.size() > kMostAreas) {
    SDL_Rect all = areas.front();
    for (const SDL_Rect& area : areas) SDL_UnionRect(&all, &area, &all);
    return {all};
  }
  return areas;
}

}  // namespace zerov
