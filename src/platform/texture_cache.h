#pragma once

#include <map>
#include <set>

#include "platform/fonts.h"
#include "platform/pixels.h"

namespace zerov {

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
    long last_frame = 0;
  };

  struct Found {
    const Entry& entry;
    bool exact;
  };

  TextureCache(SDL_Renderer& renderer, const Assets& assets);

  const PictureFile* picture_file(const std::string& path);
  Fonts& fonts() { return fonts_; }

  /// The texture for a picture or text command drawn at `zoom` times the window's `density`.
  Found find(const DrawCommand& command, double density, Vec2 zoom);
  /// Drops the textures unused the longest once they take more than `budget` bytes. True when
  /// another frame would be sharper than this one.
  bool end_frame(double budget);
  void clear();
  /// Drops the file and the textures of one picture, so that they are read again.
  void forget(const std::string& path);
  /// How many textures were made since the start: a picture or a text drawn for the first time
  /// at its size.
  long textures_made() const { return made_; }

 private:
  struct Key {
    Picture picture;
    TextRun text;
    Color color;  ///< of a text
    long width;   ///< of a picture in pixels; for a text, its size in steps
    long height;
    long box_width;  ///< of a nine-slice picture

    auto operator<=>(const Key&) const = default;
  };

  static Key key_of(const DrawCommand& command, Vec2 density);
  Entry& entry(const Key& key, const DrawCommand& command, Vec2 density);

  SDL_Renderer& renderer_;
  const Assets& assets_;
  Fonts fonts_;
  std::map<std::string, PictureFile> files_;
  std::map<Key, Entry> entries_;
  std::set<std::pair<double, double>> zooms_;  ///< stretched in this frame
  std::set<std::pair<double, double>> earlier_zooms_;
  double bytes_ = 0;
  long frame_ = 0;
  long made_ = 0;
};

}  // namespace zerov
