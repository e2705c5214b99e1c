#include "core/node_helpers.h"

namespace zerov {

Node* get_child(Node* node, std::string_view path) {
  return node ? node->get_child(path) : nullptr;
}

void set_touch_end(Node* widget, Node::TapHandler handler) {
  if (widget) widget->on_tap(std::move(handler));
}

void setCascadeOpacityAndChildEnabled(Node* node, bool flag) {
  if (!node) return;
  node->set_cascade_opacity(flag);
  for (const auto& child : node->children()) setCascadeOpacityAndChildEnabled(child.get(), flag);
}

}  // namespace zerov
