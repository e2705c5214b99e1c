#pragma once

#include <SDL_ttf.h>

#include <map>
#include <tuple>
#include <vector>

#include "engine/assets.h"
#include "engine/canvas.h"
#include "platform/sdl.h"

namespace zerov {

/// Measures and rasterises lines of text. Characters that a font lacks come from the fallback font.
class Fonts {
 public:
  explicit Fonts(const Assets& assets);
  ~Fonts();

  /// In design units, the same at every window size.
  double width(std::string_view line, const Font& font);
  /// The line at `density` pixels a unit; its centre belongs on the centre of the line's box.
  Surface render(const TextRun& run, Color color, double density);

 private:
  struct Stretch {
    std::string font;
    std::string text;
  };

  std::vector<Stretch> split_by_font(std::string_view line, const std::string& font);
  TTF_Font& open(const std::string& path, double pixels, int outline);

  const Assets& assets_;
  std::map<std::tuple<std::string, long, int>, std::unique_ptr<TTF_Font, Freed<TTF_CloseFont>>>
      open_;
  std::map<std::pair<std::string, std::string>, int> widths_;
};

}  // namespace zerov
