/*
 * Lays pieces out along a current line and starts a new one when the width runs out. Texts become
 * one label per wrapped line.
 */
#include "engine/rich_text.h"

#include "engine/text_layout.h"
#include "engine/utf8.h"

namespace zerov {

void RichText::add_text(std::string_view text, TextStyle style, Color color) {
  const std::string clean = utf8::sanitized(text);
  style.wrap_width = 0;
  bool first = true;
  for (const std::string_view line : wrap_text(clean, style.font, size().width, used_)) {
    // The first wrapped line continues the current one.
    if (!std::exchange(first, false)) break_line();
    auto piece = std::make_unique<Label>(line, style);
    piece->set_color(color);
    place(std::move(piece));
  }
}

void RichText::add_node(std::unique_ptr<Node> node) {
  // A node wider than the whole box stays on an empty line, as breaking again would not help.
  if (used_ > 0 && used_ + node->bounding_box().size.width > size().width) break_line();
  place(std::move(node));
}

std::string RichText::text() const {
  std::string all;
  for (const auto& piece : children()) all += piece->text();
  return all;
}

void RichText::break_line() {
  used_ = 0;
  line_height_ = 0;
  line_start_ = children().size();
}

/// The last line stands on the bottom edge, and the earlier ones are pinned to the top.
void RichText::place(std::unique_ptr<Node> piece) {
  const Size extent = piece->bounding_box().size;
  if (extent.height > line_height_) {
    // Growing comes before adding: the resize lifts the pinned earlier lines to make room. It
    // lifts this line's pieces too, so the loop below puts them back on the bottom edge.
    set_size({size().width, size().height + extent.height - line_height_});
    line_height_ = extent.height;
  }
  piece->set_anchor({0, 0});
  piece->set_pin({0, 1});
  piece->set_x(used_);
  used_ += extent.width;
  add(std::move(piece), 0);
  for (std::size_t i = line_start_; i < children().size(); ++i) children()[i]->set_y(0);
}

}  // namespace zerov
