#include "platform/fonts.h"

#include <algorithm>
#include <cmath>

#include "engine/text_layout.h"
#include "engine/utf8.h"

namespace zerov {
namespace {

/// Where a character that the font lacks comes from, in this order: Chinese, then emoji.
constexpr const char* kFallbackFonts[] = {"res/fonts/fallback.ttc", "res/fonts/emoji.ttf"};
constexpr double kMeasuringSize = 64;
constexpr int kStepsPerPixel = 4;  // sizes are whole points, so a low DPI gives fractions
constexpr int kDpi = 72 / kStepsPerPixel;
constexpr std::size_t kMostOpenFonts = 48;
constexpr std::size_t kMostWidths = 4096;

}  // namespace

Fonts::Fonts(const Assets& assets) : assets_(assets) {
  if (TTF_Init() != 0) throw std::runtime_error(TTF_GetError());
}

Fonts::~Fonts() {
  open_.clear();
  TTF_Quit();
}

TTF_Font& Fonts::open(const std::string& path, double pixels, int outline) {
  const long points = std::max(1L, std::lround(pixels * kStepsPerPixel));
  if (const auto found = open_.find({path, points, outline}); found != open_.end()) {
    return *found->second;
  }
  const std::string file = assets_.find(path).value_or("");
  TTF_Font* font = TTF_OpenFontDPI(file.c_str(), static_cast<int>(points), kDpi, kDpi);
  if (!font) throw std::runtime_error("missing or broken font: " + path);
  // Subpixel placement keeps a line's width in proportion to its size.
  TTF_SetFontHinting(font, TTF_HINTING_LIGHT_SUBPIXEL);
  if (outline > 0) TTF_SetFontOutline(font, outline);
  open_[{path, points, outline}].reset(font);
  return *font;
}

std::vector<Fonts::Stretch> Fonts::split_by_font(std::string_view line, const std::string& font) {
  const auto has = [this](const std::string& path, char32_t code) {
    return TTF_GlyphIsProvided32(&open(path, kMeasuringSize, 0), code) != 0;
  };
  const auto font_for = [&](char32_t code) -> std::string_view {
    if (code < 0x80 || has(font, code)) return font;
    for (const char* fallback : kFallbackFonts) {
      if (has(fallback, code)) return fallback;
    }
    return font;
  };
  std::vector<Stretch> stretches;
  for (std::size_t at = 0, count = 0; at < line.size() && count < kLongestMeasuredLine; ++count) {
    const std::size_t start = at;
    const char32_t code = utf8::next(line, at);
    // A variation selector or a joiner only asks how emoji around it are drawn: in one colour
    // and one by one here. None of the fonts has a glyph for it.
    if (code == 0x200D || (code >= 0xFE00 && code <= 0xFE0F)) continue;
    const std::string_view wanted = font_for(code);
    if (stretches.empty() || stretches.back().font != wanted) {
      stretches.push_back({std::string(wanted), ""});
    }
    stretches.back().text += line.substr(start, at - start);
  }
  return stretches;
}

double Fonts::width(std::string_view line, const Font& font) {
  if (widths_.size() > kMostWidths) widths_.clear();
  const auto [known, added] = widths_.try_emplace({font.path, std::string(line)}, 0);
  if (added) {
    for (const Stretch& stretch : split_by_font(line, font.path)) {
      int width = 0;
      TTF_SizeUTF8(&open(stretch.font, kMeasuringSize, 0), stretch.text.c_str(), &width, nullptr);
      known->second += width;
    }
  }
  return known->second * font.size / kMeasuringSize;
}

Surface Fonts::render(const TextRun& run, Color color, double density) {
  if (open_.size() > kMostOpenFonts) open_.clear();
  const double pixels = run.font.size * density;
  const int rim = run.outline > 0 ? std::max(1, int(std::lround(run.outline * density))) : 0;
  TTF_Font& primary = open(run.font.path, pixels, 0);
  const int margin = rim + static_cast<int>(pixels / 8);  // the fallback may be taller

  struct Piece {
    Surface surface;
    SDL_Rect place;
  };
  std::vector<Piece> rims;
  std::vector<Piece> faces;
  int x = margin;
  for (const Stretch& stretch : split_by_font(run.text, run.font.path)) {
    const auto raster = [&](int outline, Color ink) {
      TTF_Font* font = &open(stretch.font, pixels, outline);
      return Surface(
          TTF_RenderUTF8_Blended(font, stretch.text.c_str(), {ink.r, ink.g, ink.b, 255}));
    };
    const int y =
        margin + TTF_FontAscent(&primary) - TTF_FontAscent(&open(stretch.font, pixels, 0));
    if (rim > 0) rims.push_back({raster(rim, run.outline_color), {x - rim, y - rim, 0, 0}});
    faces.push_back({raster(0, color), {x, y, 0, 0}});
    if (faces.back().surface) x += faces.back().surface->w;
  }

  Surface line = make_surface(x + margin + 1, TTF_FontHeight(&primary) + 2 * margin + 1);
  // Clear pixels in the edge's colour, or blending and filtering would darken that edge.
  const Color edge = rim > 0 ? run.outline_color : color;
  SDL_FillRect(line.get(), nullptr, SDL_MapRGBA(line->format, edge.r, edge.g, edge.b, 0));
  for (auto* layer : {&rims, &faces}) {
    for (auto& [surface, place] : *layer) {
      if (surface) SDL_BlitSurface(surface.get(), nullptr, line.get(), &place);
    }
  }
  return line;
}

}  // namespace zerov
