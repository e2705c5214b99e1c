#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/geometry.h"

namespace zerov {

inline constexpr char kSystemFont[] = "res/fonts/system.otf";
inline constexpr char kBoldFont[] = "res/fonts/bold.otf";

/// The height of a line of text, in font sizes.
inline constexpr double kLineHeight = 1.25;

struct Font {
  std::string path = kSystemFont;
  double size = 24;

  auto operator<=>(const Font&) const = default;
};

/// A plain rectangle in the command's colour.
struct Solid {
  bool operator==(const Solid&) const = default;
};

struct Picture {
  std::string path;
  Insets slice;        ///< edges that keep their size when the picture is stretched
  bool grey = false;   ///< drawn without its colours
  bool round = false;  ///< cut to the ellipse inside its box

  auto operator<=>(const Picture&) const = default;
};

/// One line of valid UTF-8.
struct TextRun {
  std::string text;
  Font font;
  double outline = 0;
  Color outline_color = kBlack;

  auto operator<=>(const TextRun&) const = default;
};

/// One thing to draw into the box from (0, 0) to `size`, which `transform` maps onto the screen.
struct DrawCommand {
  std::variant<Solid, Picture, TextRun> what;
  Size size;
  Transform transform;
  Color color;
  Rect clip;
  double sweep = 1;  ///< the share of a picture that shows, clockwise from twelve o'clock

  bool operator==(const DrawCommand&) const = default;
};

using DrawList = std::vector<DrawCommand>;

/// The drawing surface. Every measure is in design units, whatever the size of the window.
class Canvas {
 public:
  virtual ~Canvas() = default;

  virtual Size design_size() const = 0;
  /// Nothing when the picture is missing or unusable.
  virtual std::optional<Size> picture_size(const std::string& path) = 0;
  virtual double text_width(std::string_view line, const Font& font) = 0;
  /// Shows the list, back to front. A list like the one before costs next to nothing.
  virtual void draw(const DrawList& list) = 0;
  /// Forgets the pictures it has read, because the files have changed.
  virtual void reload() = 0;
  /// Forgets what it has read of one picture, whose file has been written again.
  virtual void reload_picture(const std::string& path) = 0;
};

}  // namespace zerov
