#pragma once

#include "engine/canvas.h"
#include "engine/node.h"

namespace zerov {

enum class Align { Left, Centre, Right };

struct TextStyle {
  Font font;
  double wrap_width = 0;  ///< above 0: the label is this wide, and longer lines wrap
  double max_width = 0;   ///< above 0: a wider text is drawn smaller, to fit
  /// Above 0: the lines past it are left out, and the last line shown ends in "..", cut so that
  /// it stays within `wrap_width`.
  int max_lines = 0;
  Align align = Align::Centre;
  double outline = 0;
  Color outline_color = kBlack;
  Vec2 shadow;  ///< the shadow's offset; none at (0, 0)
  Color shadow_color{0, 0, 0, 140};
  bool underline = false;
};

/// Text in the node's colour. The node is always as large as its text. Any bytes are safe to show.
class Label : public Cloneable<Label> {
 public:
  Label() = default;
  Label(std::string_view text, TextStyle style);
  Label(std::string_view text, double font_size) : Label(text, {.font = {.size = font_size}}) {}

  std::string text() const override { return text_; }
  void set_text(std::string_view text);

  const TextStyle& style() const { return style_; }
  void set_style(TextStyle style);
  void set_font(const std::string& path);
  void set_font_size(double size);
  void set_wrap_width(double width);
  void set_align(Align align) { style_.align = align; }
  void set_underline(bool on) { style_.underline = on; }
  void set_outline(double width, Color color);

  double line_height() const { return style_.font.size * kLineHeight; }

 protected:
  void paint(const Painter& painter) const override;

 private:
  struct Line {
    std::string text;
    double width;
  };

  void lay_out();

  std::string text_;
  TextStyle style_;
  std::vector<Line> lines_;
  double block_width_ = 0;  ///< before shrinking to `max_width`
  double shrink_ = 1;
};

}  // namespace zerov
