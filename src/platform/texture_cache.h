#pragma once

#include <future>
#include <map>
#include <set>
#include <span>
#include <vector>

#include "platform/fonts.h"
#include "platform/pixels.h"

namespace zerov {

/// How much a transform stretches a box across and up; nothing when it flattens the box.
std::optional<Vec2> zoom_of(const Transform& transform);

/// Keeps pictures and texts as textures of exactly the pixel size at which they stand on the
/// screen: they are sharp at any window size, and drawing one is a plain copy. Whatever is growing
/// or shrinking is stretched from its unscaled texture until it comes to rest.
class TextureCache {
 public:
  struct Entry {
    Texture texture;  ///< null when there is nothing to show
    Size pixels;
    Vec2 density;  ///< pixels a unit of the command's box
    bool opaque = false;
    SDL_Rect core{0, 0, 0, 0};  ///< of opaque pixels, which a blended copy may copy plainly
    bool soft = false;          ///< without hard edges, which a turn without a filter shows
    long last_frame = 0;
  };

  struct Found {
    const Entry& entry;
    bool exact;
  };

  TextureCache(SDL_Renderer& renderer, const Assets& assets);
  ~TextureCache();

  const PictureFile* picture_file(const std::string& path);
  Fonts& fonts() { return fonts_; }

  /// Starts rendering the pictures of the list that no texture holds yet, on a few threads at
  /// once, so that a frame that shows many new pictures, such as the first, waits about as long
  /// as for the largest. `find` takes them up.
  void prepare(const std::vector<const DrawCommand*>& list, double density);
  /// The texture for a picture or text command drawn at `zoom` times the window's `density`.
  Found find(const DrawCommand& command, double density, Vec2 zoom);
  /// Counts the texture of a command that stays on screen without being painted again, as one
  /// copied from a kept picture, as used in this frame: dropped, it would be stretched from
  /// another size when that picture is mended.
  void keep(const DrawCommand& command, double density);
  /// A texture in one colour and without an alpha channel, `pixels` large: the software
  /// renderer blends a part of it at a constant alpha many times faster than it fills a
  /// translucent rectangle, such as the shade under every dialog.
  const Entry& solid(Color color, Size pixels);
  /// A texture as large as the frame to draw into, for the software renderer's stretched copies;
  /// null on another renderer.
  SDL_Texture* scratch();
  /// Drops the textures unused the longest once they take more than `budget` bytes. True when
  /// another frame would be sharper than this one.
  bool end_frame(double budget);
  void clear();
  /// Drops the file and the textures of one picture, so that they are read again.
  void forget(const std::string& path);
  /// How many textures were made since the start: a picture or a text drawn for the first time
  /// at its size, or a colour for its shades.
  long textures_made() const { return made_; }
  /// How many times `find` handed out a texture stretched to its place, to be made sharp at a
  /// later frame.
  long stretched() const { return stretched_; }

 private:
  struct Key {
    Picture picture;
    TextRun text;
    Color color;  ///< of a text or a solid
    long width;   ///< of a picture or a solid in pixels; for a text, its size in steps
    long height;
    long box_width;  ///< of a nine-slice picture
    bool solid = false;

    auto operator<=>(const Key&) const = default;
  };

  struct Choice {
    Key key;
    Vec2 density;
    bool exact;
  };

  static Key key_of(const DrawCommand& command, Vec2 density);
  static Key solid_key(Color color, Size pixels);
  Choice choose(const DrawCommand& command, double density, Vec2 zoom) const;
  Entry& entry(const Key& key, const DrawCommand& command, Vec2 density);
  /// Waits for the threads of `prepare` and drops what no frame took up.
  void settle();

  SDL_Renderer& renderer_;
  const Assets& assets_;
  Fonts fonts_;
  bool software_;
  std::map<std::string, PictureFile> files_;
  std::map<Key, Entry> entries_;
  std::map<Key, std::future<Surface>> prepared_;
  std::vector<std::future<void>> renderers_;
  Texture scratch_;
  std::set<std::pair<double, double>> zooms_;  ///< stretched in this frame
  std::set<std::pair<double, double>> earlier_zooms_;
  double bytes_ = 0;
  long frame_ = 0;
  long made_ = 0;
  long stretched_ = 0;
};

}  // namespace zerov
