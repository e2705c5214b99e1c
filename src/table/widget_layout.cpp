/*
 * Loads a layout and moves the root's children, with their orders, into an existing widget; the
 * emptied root is freed on return.
 */
#include "table/widget_layout.h"

#include <vector>

#include "engine/layout.h"

namespace zerov {

void adopt_layout(Node& widget, const std::string& path) {
  std::unique_ptr<Node> root = load(path);
  widget.set_size(root->size());
  // The pointers are collected first because detaching a part changes the child list that the loop
  // would otherwise be walking.
  std::vector<Node*> parts;
  for (const auto& part : root->children()) parts.push_back(part.get());
  for (Node* part : parts) {
    const int order = part->order();
    widget.add(part->detach(), order);
  }
}

}  // namespace zerov
