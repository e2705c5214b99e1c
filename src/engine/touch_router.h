#pragma once

#include <vector>

#include "engine/node.h"

namespace zerov {

class ScrollView;

/// Follows the one finger. A touch goes to the top-most nodes under it, down to the first that
/// swallows it, and stays with them; a scroll view around them takes it over once it is a drag.
class TouchRouter {
 public:
  explicit TouchRouter(Node& root) : root_(root) {}

  void press(Vec2 point);
  void move(Vec2 point);
  void release(Vec2 point);
  /// Turns the wheel over `point`; positive notches scroll toward the start.
  void wheel(Vec2 point, double notches);

  /// The nodes that a touch at `point` would reach, top-most first.
  std::vector<Handle<>> nodes_at(Vec2 point) const;

 private:
  static bool collect(Node& node, Vec2 point, std::vector<Handle<>>& hits);
  static bool covers(const Node& node, Vec2 point);
  static void send(const Handle<>& node, Touch touch);
  void cancel(Vec2 point);

  Node& root_;
  Vec2 start_;
  std::vector<Handle<>> receivers_;
  std::vector<Handle<ScrollView>> scrollers_;
  Handle<ScrollView> dragged_;
};

}  // namespace zerov
