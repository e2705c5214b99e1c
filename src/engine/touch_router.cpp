/*
 * Finds the nodes under the finger and delivers the phases of a touch to them. `press()` fixes the
 * receivers and the scroll views around them; later moves and the release go to these same
 * handles, not to what lies under the finger by then. Once a scroll view recognises a drag, the
 * receivers are cancelled and the view alone follows the finger.
 */
#include "engine/touch_router.h"

#include <limits>

#include "engine/log.h"
#include "engine/scroll_view.h"

namespace zerov {
namespace {

/// The scroll views among and around the nodes, innermost first.
std::vector<Handle<ScrollView>> scrollers_around(const std::vector<Handle<>>& nodes) {
  std::vector<Handle<ScrollView>> views;
  // The last hit is the lowest one reached, and the walk goes from it up through its parents.
  for (Node* node = nodes.empty() ? nullptr : nodes.back().get(); node; node = node->parent()) {
    auto* view = dynamic_cast<ScrollView*>(node);
    if (view && view->touch_enabled()) views.emplace_back(view);
  }
  return views;
}

}  // namespace

bool TouchRouter::covers(const Node& node, Vec2 point) {
  const Transform transform = node.screen_transform();
  // A node scaled to nothing has no inverse transform, so the determinant is tested first.
  return transform.determinant() != 0 && node.box().contains(transform.inverse().apply(point));
}

bool TouchRouter::collect(Node& node, Vec2 point, std::vector<Handle<>>& hits) {
  if (!node.visible() || (node.look_.clips && !covers(node, point))) return false;
  // Both passes share this iterator: the first stops at the first negative order, the second goes
  // on from there. This needs `children_` sorted by order.
  auto child = node.children_.rbegin();
  const auto collect_down_to = [&](int lowest_order) {
    for (; child != node.children_.rend() && (*child)->order() >= lowest_order; ++child) {
      if (collect(**child, point, hits)) return true;
    }
    return false;
  };

  if (collect_down_to(0)) return true;
  if (node.touch_enabled() && covers(node, point)) {
    hits.emplace_back(node);
    if (node.look_.swallows) return true;
  }
  return collect_down_to(std::numeric_limits<int>::min());
}

std::vector<Handle<>> TouchRouter::nodes_at(Vec2 point) const {
  std::vector<Handle<>> hits;
  collect(root_, point, hits);
  return hits;
}

void TouchRouter::send(const Handle<>& node, Touch touch) {
  if (node) guarded([&] { node->touched(touch); });
}

void TouchRouter::press(Vec2 point) {
  cancel(point);
  start_ = point;
  receivers_ = nodes_at(point);
  scrollers_ = scrollers_around(receivers_);
  for (const auto& view : scrollers_) view->hold();
  for (const auto& node : receivers_) send(node, {Touch::Phase::Began, point});
}

void TouchRouter::move(Vec2 point) {
  for (const auto& view : scrollers_) {
    // The innermost view that sees a drag wins; once `dragged_` is set, the others are skipped.
    if (dragged_ || !view || !view->is_drag(point - start_)) continue;
    // This also empties `receivers_`, so the loop at the end sends them no further moves.
    cancel(point);
    dragged_ = view;
    view->begin_drag(start_);
  }
  if (dragged_) guarded([&] { dragged_->drag_to(point); });
  for (const auto& node : receivers_) send(node, {Touch::Phase::Moved, point});
}

void TouchRouter::release(Vec2 point) {
  // The list is emptied before any handler runs, so a handler that comes back into the router does
  // not change the list being walked.
  for (const auto& node : std::exchange(receivers_, {})) {
    const bool on_it =
        node && node->touch_enabled() && node->visible_in_tree() && covers(*node, point);
    send(node, {on_it ? Touch::Phase::Ended : Touch::Phase::Cancelled, point});
  }
  for (const auto& view : std::exchange(scrollers_, {})) {
    if (view) view->let_go();
  }
  dragged_ = nullptr;
}

void TouchRouter::cancel(Vec2 point) {
  for (const auto& node : std::exchange(receivers_, {})) {
    send(node, {Touch::Phase::Cancelled, point});
  }
}

void TouchRouter::wheel(Vec2 point, double notches) {
  const auto views = scrollers_around(nodes_at(point));
  if (!views.empty()) guarded([&] { views.front()->wheel(notches); });
}

}  // namespace zerov
