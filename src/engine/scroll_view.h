#pragma once

#include "engine/node.h"

namespace zerov {

/// A window onto content that is longer than it: dragged, flung, turned by the wheel, and pulled
/// past its ends, from where it springs back.
///
/// Children are placed as they stand before any scrolling. The content therefore starts at the top
/// (or left) edge and runs on below 0 (or past the right edge).
class ScrollView : public Cloneable<ScrollView> {
 public:
  enum class Direction { Vertical, Horizontal };
  using Listener = std::function<void(ScrollView&)>;

  ScrollView();

  bool vertical() const { return direction_ == Direction::Vertical; }
  void set_direction(Direction direction) { direction_ = direction; }
  double content_length() const { return content_length_; }
  void set_content_length(double length) { content_length_ = length; }
  double view_length() const { return vertical() ? size().height : size().width; }

  /// How far the content is scrolled from its start.
  double offset() const { return offset_; }
  /// How far the content is pulled past its end: 0 at rest there, negative before it.
  double pull() const { return offset_ - max_offset(); }
  /// Moves at once, to no further than an end.
  void jump_to(double offset);
  void jump_to_start() { jump_to(0); }
  void jump_to_end();
  /// Glides to no further than an end.
  void scroll_to(double offset, Seconds duration);

  /// Called on every move by the finger, the wheel, a fling or the spring.
  void on_scroll(Listener listener) { listener_ = std::move(listener); }
  /// From 0 to 255. The bar shows only while there is something to scroll to.
  void set_scroll_bar_opacity(double opacity) { bar_opacity_ = opacity; }

  // For the touch router.

  void hold();
  bool is_drag(Vec2 travel) const;
  void begin_drag(Vec2 point);
  void drag_to(Vec2 point);
  void let_go();
  void wheel(double notches);

 protected:
  Vec2 children_offset() const override;
  void prepare() override;
  void paint_over(const Painter& painter) const override;

 private:
  double max_offset() const;
  double within_ends(double offset) const;
  double along(Vec2 screen_point) const;
  void move_to(double offset);
  bool coast(Seconds elapsed);
  void start_coasting(Seconds wait);

  Direction direction_ = Direction::Vertical;
  double content_length_ = 0;
  double offset_ = 0;
  double speed_ = 0;  ///< units a second
  double finger_ = 0;
  double bar_opacity_ = 110;
  bool held_ = false;
  OwnJob motion_;
  Listener listener_;
};

/// A scroll view that lines its children up as rows (or columns), centred across. Rows may be
/// added, removed and resized like any children; only those in view are drawn.
class ListView : public Cloneable<ListView, ScrollView> {
 public:
  void set_gap(double gap) { gap_ = gap; }

  std::size_t item_count() const { return children().size(); }
  Node& item(std::size_t index) const { return *children().at(index); }
  /// Moves at once so that the point `in_item` of a row (0 its start, 1 its end) stands at the
  /// point `in_view` of the view.
  void jump_to_item(std::size_t index, double in_view, double in_item);
  /// The last row that the view shows some of; 0 for an empty list.
  std::size_t lowest_in_view() const;

 protected:
  void prepare() override;
  bool culls_children() const override { return true; }

 private:
  double gap_ = 0;
};

}  // namespace zerov
