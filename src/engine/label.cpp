#include "engine/label.h"

#include <algorithm>

#include "engine/painter.h"
#include "engine/text_layout.h"
#include "engine/utf8.h"

namespace zerov {
namespace {

/// Far more than any screen shows; it bounds the work that a text from the network can cause.
constexpr std::size_t kLongestText = 8192;

}  // namespace

Label::Label(std::string_view text, TextStyle style) : style_(std::move(style)) { set_text(text); }

void Label::set_text(std::string_view text) {
  std::string clean = utf8::sanitized(text.substr(0, kLongestText));
  if (clean == text_ && !lines_.empty()) return;
  text_ = std::move(clean);
  lay_out();
}

void Label::set_style(TextStyle style) {
  style_ = std::move(style);
  lay_out();
}

void Label::set_font(const std::string& path) {
  style_.font.path = path;
  lay_out();
}

void Label::set_font_size(double size) {
  style_.font.size = size;
  lay_out();
}

void Label::set_wrap_width(double width) {
  style_.wrap_width = width;
  lay_out();
}

void Label::set_outline(double width, Color color) {
  style_.outline = width;
  style_.outline_color = color;
}

void Label::lay_out() {
  lines_.clear();
  block_width_ = style_.wrap_width;
  for (std::string_view line : wrap_text(text_, style_.font, style_.wrap_width)) {
    if (style_.wrap_width > 0) line = without_trailing_blanks(line);
    lines_.push_back({std::string(line), text_width(line, style_.font)});
    if (style_.wrap_width <= 0) block_width_ = std::max(block_width_, lines_.back().width);
  }
  if (style_.max_lines > 0 && lines_.size() > static_cast<std::size_t>(style_.max_lines)) {
    lines_.resize(static_cast<std::size_t>(style_.max_lines));
    Line& last = lines_.back();
    last.text = with_cut_mark(last.text, style_.font, style_.wrap_width);
    last.width = text_width(last.text, style_.font);
    if (style_.wrap_width <= 0) {
      block_width_ = 0;
      for (const Line& line : lines_) block_width_ = std::max(block_width_, line.width);
    }
  }
  const bool too_wide = style_.max_width > 0 && block_width_ > style_.max_width;
  shrink_ = too_wide ? style_.max_width / block_width_ : 1;
  set_size({block_width_ * shrink_, line_height() * lines_.size() * shrink_});
}

void Label::paint(const Painter& outer) const {
  const Painter painter = outer.moved(Transform::scaling({shrink_, shrink_}));
  const double share = style_.align == Align::Left ? 0 : style_.align == Align::Centre ? 0.5 : 1;
  double y = line_height() * lines_.size();
  for (const Line& line : lines_) {
    y -= line_height();
    const Rect box{{(block_width_ - line.width) * share, y}, {line.width, line_height()}};
    if (style_.shadow != Vec2{}) {
      const Color ink{style_.shadow_color.r, style_.shadow_color.g, style_.shadow_color.b};
      painter.text({line.text, style_.font, style_.outline, ink},
                   {box.origin + style_.shadow, box.size}, style_.shadow_color);
    }
    painter.text({line.text, style_.font, style_.outline, style_.outline_color}, box, color());
    if (style_.underline) {
      const double thickness = style_.font.size / 14;
      painter.fill({box.origin + Vec2{0, thickness}, {line.width, thickness}}, color());
    }
  }
}

}  // namespace zerov
