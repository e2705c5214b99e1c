#include "platform/texture_cache.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/log.h"

namespace zerov {
namespace {

constexpr double kLongestSide = 4096;
constexpr double kLargestText = 400;
constexpr double kTextSteps = 4;  // a pixel of font size

long whole_pixels(double length) { return std::lround(std::clamp(length, 1.0, kLongestSide)); }

double bytes_of(const TextureCache::Entry& entry) {
  return entry.pixels.width * entry.pixels.height * 4;
}

}  // namespace

TextureCache::TextureCache(SDL_Renderer& renderer, const Assets& assets)
    : renderer_(renderer), assets_(assets), fonts_(assets) {}

const PictureFile* TextureCache::picture_file(const std::string& path) {
  if (const auto known = files_.find(path); known != files_.end()) return &known->second;
  const auto file = assets_.find(path);
  const auto picture = file ? inspect_picture(*file, !path.starts_with('/')) : std::nullopt;
  return picture ? &files_.emplace(path, *picture).first->second : nullptr;
}

TextureCache::Key TextureCache::key_of(const DrawCommand& command, Vec2 density) {
  if (const auto* run = std::get_if<TextRun>(&command.what)) {
    const double pixels = std::min(run->font.size * density.y, kLargestText);
    const Color ink{command.color.r, command.color.g, command.color.b};
    return {{}, *run, ink, whole_pixels(pixels * kTextSteps), 0, 0};
  }
  const auto& picture = std::get<Picture>(command.what);
  return {picture,
          {},
          {},
          whole_pixels(command.size.width * density.x),
          whole_pixels(command.size.height * density.y),
          picture.slice == Insets{} ? 0 : std::lround(command.size.width)};
}

TextureCache::Found TextureCache::find(const DrawCommand& command, double density, Vec2 zoom) {
  const Vec2 plain{density, density};
  const Key wanted = key_of(command, zoom * density);
  const std::pair zoom_key{zoom.x, zoom.y};
  if (entries_.contains(wanted) || earlier_zooms_.contains(zoom_key) ||
      wanted == key_of(command, plain)) {
    return {entry(wanted, command, zoom * density), true};
  }
  zooms_.insert(zoom_key);
  return {entry(key_of(command, plain), command, plain), false};
}

TextureCache::Entry& TextureCache::entry(const Key& key, const DrawCommand& command, Vec2 density) {
  const auto [place, added] = entries_.try_emplace(key);
  Entry& made = place->second;
  made.last_frame = frame_;
  if (!added) return made;

  ++made_;
  Surface surface;
  made.density = density;
  if (!key.text.text.empty()) {
    made.density.x = made.density.y = key.width / kTextSteps / key.text.font.size;
    surface = fonts_.render(key.text, key.color, made.density.y);
  } else if (const PictureFile* file = picture_file(key.picture.path)) {
    surface = render_picture(*file, key.picture, command.size, int(key.width), int(key.height));
    made.opaque = file->opaque && !key.picture.round;
    if (!surface) log_error("missing or broken picture: " + key.picture.path);
  }
  if (!surface) return made;

  made.texture.reset(SDL_CreateTextureFromSurface(&renderer_, surface.get()));
  made.pixels = Size(surface->w, surface->h);
  bytes_ += bytes_of(made);
  return made;
}

bool TextureCache::end_frame(double budget) {
  while (bytes_ > budget && !entries_.empty()) {
    const auto age = [](const auto& item) { return item.second.last_frame; };
    const long oldest = age(*std::ranges::min_element(entries_, {}, age));
    if (oldest == frame_) break;
    std::erase_if(entries_, [&](const auto& item) {
      if (age(item) == oldest) bytes_ -= bytes_of(item.second);
      return age(item) == oldest;
    });
  }
  ++frame_;
  earlier_zooms_ = std::exchange(zooms_, {});
  return !earlier_zooms_.empty();
}

void TextureCache::forget(const std::string& path) {
  files_.erase(path);
  std::erase_if(entries_, [&](const auto& item) {
    const bool of_path = item.first.picture.path == path;
    if (of_path) bytes_ -= bytes_of(item.second);
    return of_path;
  });
}

void TextureCache::clear() {
  files_.clear();
  entries_.clear();
  bytes_ = 0;
}

}  // namespace zerov
