/*
 * Wraps node calls so that a null node is ignored, which lets the result of `get_child` go
 * straight into the setters.
 */
#include "core/node_helpers.h"

#include "engine/image.h"
#include "engine/label.h"

namespace zerov {

Node* get_child(Node* node, std::string_view path) {
  return node ? node->get_child(path) : nullptr;
}

void set_touch_end(Node* widget, Node::TapHandler handler) {
  if (widget) widget->on_tap(std::move(handler));
}

// The wrapper drops the node argument. It calls `handler` untested, so `handler` must hold a
// function.
void set_touch_end(Node* widget, std::function<void()> handler) {
  if (widget) widget->on_tap([handler = std::move(handler)](Node&) { handler(); });
}

void setCascadeOpacityAndChildEnabled(Node* node, bool flag) {
  if (!node) return;
  node->set_cascade_opacity(flag);
  for (const auto& child : node->children()) setCascadeOpacityAndChildEnabled(child.get(), flag);
}

void set_label_text(Node* node, std::string_view text) {
  // `dynamic_cast` gives null for a null node as well as for another type, so one test covers
  // both.
  if (auto* label = dynamic_cast<Label*>(node)) label->set_text(text);
}

void set_image_picture(Node* node, std::string_view path) {
  if (auto* image = dynamic_cast<Image*>(node)) image->set_picture(std::string(path));
}

void set_visible(Node* node, bool visible) {
  if (node) node->set_visible(visible);
}

}  // namespace zerov
