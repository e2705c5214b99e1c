#pragma once

#include "engine/label.h"

namespace zerov {

/// Texts and other nodes that flow from left to right and wrap. Its height follows its content.
class RichText : public Cloneable<RichText> {
 public:
  RichText() = default;
  explicit RichText(double width) : Cloneable(Size{width, 0}) {}

  /// The style's own wrapping and alignment do not apply.
  void add_text(std::string_view text, TextStyle style, Color color = kWhite);
  /// Adds a picture, or any node, as one unbreakable piece.
  void add_node(std::unique_ptr<Node> node);

  std::string text() const override;

 private:
  void place(std::unique_ptr<Node> piece);
  void break_line();

  double used_ = 0;             ///< of the last line's width
  double line_height_ = 0;      ///< of the last line
  std::size_t line_start_ = 0;  ///< the first child on the last line
};

}  // namespace zerov
