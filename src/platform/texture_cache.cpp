/*
 * Turns draw commands into textures at their on-screen pixel size and keeps them in a map, where a
 * repeated command finds its texture again. Within a frame, `prepare` may render new pictures
 * ahead on threads, `find` picks a key and fetches or makes its entry, and `keep` marks what stays
 * visible. `end_frame` then waits for the threads, trims the map to the budget and advances the
 * frame number and the zoom history on which the next choices rest. The threads work on their own
 * copies and never touch the map.
 */
#include "platform/texture_cache.h"

#include <malloc.h>

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/log.h"

namespace zerov {
namespace {

constexpr double kLongestSide = 4096;
constexpr double kLargestText = 400;
constexpr double kTextSteps = 4;  // a pixel of font size
constexpr std::size_t kRenderThreads = 4;
/// Pixels of a picture from which its opaque core is worth finding.
constexpr int kLeastCore = 128 * 128;
/// Blocks from this size up are mapped, and handed back when freed.
constexpr int kMappedBytes = 256 << 10;

long whole_pixels(double length) { return std::lround(std::clamp(length, 1.0, kLongestSide)); }

double bytes_of(const TextureCache::Entry& entry) {
  return entry.pixels.width * entry.pixels.height * 4;
}

}  // namespace

std::optional<Vec2> zoom_of(const Transform& transform) {
  // The length of the transformed vertical axis; the area factor divided by it is the stretch
  // across. Scaling by 2 and 3 has determinant 6 and `zoom_y` 3, so x is 2.
  const double zoom_y = std::hypot(transform.c, transform.d);
  if (zoom_y == 0 || transform.determinant() == 0) return std::nullopt;
  return Vec2{std::abs(transform.determinant()) / zoom_y, zoom_y};
}

TextureCache::TextureCache(SDL_Renderer& renderer, const Assets& assets)
    : renderer_(renderer), assets_(assets), fonts_(assets), software_(is_software(renderer)) {
  // The pictures rendered on other threads are freed on this one. Left to itself, the allocator
  // raises its threshold to the largest block freed and keeps later pictures in the threads'
  // own heaps, which it seldom hands back.
  mallopt(M_MMAP_THRESHOLD, kMappedBytes);
}

TextureCache::~TextureCache() { settle(); }

const PictureFile* TextureCache::picture_file(const std::string& path) {
  // Only successes are stored, so a missing picture is looked up anew at each call. The pointer
  // holds until `forget` or `clear` drops the path.
  if (const auto known = files_.find(path); known != files_.end()) return &known->second;
  const auto file = assets_.find(path);
  const auto picture = file ? inspect_picture(*file, !path.starts_with('/')) : std::nullopt;
  return picture ? &files_.emplace(path, *picture).first->second : nullptr;
}

TextureCache::Key TextureCache::key_of(const DrawCommand& command, Vec2 density) {
  if (const auto* run = std::get_if<TextRun>(&command.what)) {
    // Size 20 at density 1.5 is 30 pixels, or 120 steps. The command's alpha stays out of the key,
    // so a fading text keeps one texture.
    const double pixels = std::min(run->font.size * density.y, kLargestText);
    const Color ink{command.color.r, command.color.g, command.color.b};
    return {{}, *run, ink, whole_pixels(pixels * kTextSteps), 0, 0};
  }
  const auto& picture = std::get<Picture>(command.what);
  // A nine-slice also depends on its width in units: 100 units at density 2 and 200 at density 1
  // both fill 200 pixels, yet get separate textures.
  return {picture,
          {},
          {},
          whole_pixels(command.size.width * density.x),
          whole_pixels(command.size.height * density.y),
          picture.slice == Insets{} ? 0 : std::lround(command.size.width)};
}

TextureCache::Choice TextureCache::choose(const DrawCommand& command, double density,
                                          Vec2 zoom) const {
  const Vec2 plain{density, density};
  const Key wanted = key_of(command, zoom * density);
  // The exact size is taken when its texture exists already, when the same zoom was stretched in
  // the last frame and so has come to rest, or when rounding makes no difference: 100 pixels at
  // zoom 1.001 are still 100.
  if (entries_.contains(wanted) || earlier_zooms_.contains({zoom.x, zoom.y}) ||
      wanted == key_of(command, plain)) {
    return {wanted, zoom * density, true};
  }
  return {key_of(command, plain), plain, false};
}

void TextureCache::prepare(const std::vector<const DrawCommand*>& list, double density) {
  struct Job {
    Key key;
    PictureFile file;
    Size box;
    std::promise<Surface> done;
  };
  std::vector<Job> jobs;
  for (const DrawCommand* command : list) {
    const auto zoom = zoom_of(command->transform);
    const auto* picture = std::get_if<Picture>(&command->what);
    if (!picture || !zoom) continue;
    const Key key = choose(*command, density, *zoom).key;
    if (entries_.contains(key) || prepared_.contains(key)) continue;
    const PictureFile* file = picture_file(picture->path);
    if (!file) continue;
    // An empty future holds the place, so that a second command with this key adds no job.
    prepared_.emplace(key, std::future<Surface>());
    jobs.push_back({key, *file, command->size, {}});
  }
  // One picture renders as fast here as on a thread of its own.
  if (jobs.size() < 2) {
    // `entry` would call `get` on the empty future, which has no result to wait for; without it,
    // the picture is rendered there directly.
    for (const Job& job : jobs) prepared_.erase(job.key);
    return;
  }
  // The largest first, dealt round the threads, so that they end at about the same time.
  std::ranges::sort(jobs, std::greater<>(),
                    [](const Job& job) { return job.key.width * job.key.height; });
  std::vector<std::vector<Job>> shares(std::min(kRenderThreads, jobs.size()));
  for (std::size_t n = 0; n < jobs.size(); ++n) {
    // The key and the future have to be taken before the job moves away. Six jobs fall into shares
    // of 2, 2, 1 and 1.
    prepared_[jobs[n].key] = jobs[n].done.get_future();
    shares[n % shares.size()].push_back(std::move(jobs[n]));
  }
  for (auto& share : shares) {
    // The future from `std::async` has to be stored: its destructor waits for the thread, so a
    // dropped one would make the shares run one after another.
    renderers_.push_back(std::async(std::launch::async, [share = std::move(share)]() mutable {
      for (Job& job : share) {
        try {
          job.done.set_value(render_picture(job.file, job.key.picture, job.box, int(job.key.width),
                                            int(job.key.height)));
        } catch (...) {
          // Rethrown by `get` in `entry`, while the rest of the share still renders.
          job.done.set_exception(std::current_exception());
        }
      }
    }));
  }
}

TextureCache::Found TextureCache::find(const DrawCommand& command, double density, Vec2 zoom) {
  const Choice choice = choose(command, density, zoom);
  if (!choice.exact) {
    zooms_.insert({zoom.x, zoom.y});
    ++stretched_;
  }
  return {entry(choice.key, command, choice.density), choice.exact};
}

TextureCache::Key TextureCache::solid_key(Color color, Size pixels) {
  return {
      {}, {},  {color.r, color.g, color.b}, whole_pixels(pixels.width), whole_pixels(pixels.height),
      0,  true};
}

void TextureCache::keep(const DrawCommand& command, double density) {
  std::optional<Key> key;
  if (!std::holds_alternative<Solid>(command.what)) {
    // The key at the true zoom, not the one `choose` might fall back to; a texture that does not
    // exist is not made here.
    if (const auto zoom = zoom_of(command.transform)) key = key_of(command, *zoom * density);
  } else if (command.color.a < 255) {
    // A translucent fill is a copy from a texture of its colour, as large as the frame.
    int width = 0;
    int height = 0;
    SDL_GetRendererOutputSize(&renderer_, &width, &height);
    key = solid_key(command.color, Size(width, height));
  }
  if (!key) return;
  if (const auto found = entries_.find(*key); found != entries_.end())
    found->second.last_frame = frame_;
}

const TextureCache::Entry& TextureCache::solid(Color color, Size pixels) {
  return entry(solid_key(color, pixels), {}, {1, 1});
}

SDL_Texture* TextureCache::scratch() {
  return software_ ? frame_sized_target(scratch_, renderer_, kPixelFormat) : nullptr;
}

TextureCache::Entry& TextureCache::entry(const Key& key, const DrawCommand& command, Vec2 density) {
  const auto [place, added] = entries_.try_emplace(key);
  Entry& made = place->second;
  made.last_frame = frame_;
  if (!added) return made;

  ++made_;
  Surface surface;
  made.density = density;
  if (key.solid) {
    surface.reset(SDL_CreateRGBSurfaceWithFormat(0, int(key.width), int(key.height), 32,
                                                 SDL_PIXELFORMAT_RGB888));
    const Color& ink = key.color;
    if (surface)
      SDL_FillRect(surface.get(), nullptr, SDL_MapRGB(surface->format, ink.r, ink.g, ink.b));
  } else if (!key.text.text.empty()) {
    // The capped and rounded size decides the density: size 300 at density 2 is held at 400
    // pixels, which gives 1.33 rather than 2.
    made.density.x = made.density.y = key.width / kTextSteps / key.text.font.size;
    surface = fonts_.render(key.text, key.color, made.density.y);
  } else if (const PictureFile* file = picture_file(key.picture.path)) {
    // `extract` removes the future, as `get` works only once; it waits for this picture alone.
    auto prepared = prepared_.extract(key);
    surface = prepared ? prepared.mapped().get()
                       : render_picture(*file, key.picture, command.size, int(key.width),
                                        int(key.height));
    made.opaque = file->opaque && !key.picture.round;
    if (surface && !made.opaque && surface->w * surface->h >= kLeastCore) {
      made.core = opaque_core(*surface);
      made.soft = soft_edged(*surface);
    }
    if (!surface) log_error("missing or broken picture: " + key.picture.path);
  }
  // The entry stays without a texture, so a broken picture is not tried and logged again at every
  // frame; `forget` makes room for a new try.
  if (!surface) return made;

  made.texture.reset(SDL_CreateTextureFromSurface(&renderer_, surface.get()));
  made.pixels = Size(surface->w, surface->h);
  bytes_ += bytes_of(made);
  return made;
}

void TextureCache::settle() {
  for (auto& renderer : renderers_) renderer.wait();
  renderers_.clear();
  prepared_.clear();
}

bool TextureCache::end_frame(double budget) {
  settle();
  if (bytes_ > budget) {
    // The textures of whole frames, the oldest first, until the rest fit; never this frame's.
    std::map<long, double> bytes_by_frame;
    for (const auto& [key, entry] : entries_) bytes_by_frame[entry.last_frame] += bytes_of(entry);
    // With a budget of 100 and frames 7, 8 and the current 9 holding 30, 40 and 80, `left` goes
    // from 150 to 120 to 80, so 8 is the newest dropped.
    long newest_dropped = -1;
    double left = bytes_;
    for (const auto& [frame, bytes] : bytes_by_frame) {
      if (left <= budget || frame == frame_) break;
      newest_dropped = frame;
      left -= bytes;
    }
    std::erase_if(entries_, [&](const auto& item) {
      const bool dropped = item.second.last_frame <= newest_dropped;
      if (dropped) bytes_ -= bytes_of(item.second);
      return dropped;
    });
  }
  ++frame_;
  // A thing still growing brings a new zoom and stays stretched; one that repeats its zoom finds
  // it here and turns sharp.
  earlier_zooms_ = std::exchange(zooms_, {});
  return !earlier_zooms_.empty();
}

void TextureCache::forget(const std::string& path) {
  // Pointers from `picture_file` and entries from `find` for this path dangle afterwards.
  files_.erase(path);
  std::erase_if(entries_, [&](const auto& item) {
    const bool of_path = item.first.picture.path == path;
    if (of_path) bytes_ -= bytes_of(item.second);
    return of_path;
  });
}

void TextureCache::clear() {
  settle();
  files_.clear();
  entries_.clear();
  scratch_.reset();
  bytes_ = 0;
}

}  // namespace zerov
