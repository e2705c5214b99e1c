#pragma once

#include <functional>
#include <string_view>

#include "engine/node.h"

namespace zerov {

// The three functions that wire every screen, safe on a missing node.

/// The widget that the dotted (or "\"-separated) path names below `node`, one level a segment;
/// null when any segment names no child.
Node* get_child(Node* node, std::string_view path);

/// Makes the widget a button: `handler` runs with it when a touch ends on it. Touches that end
/// elsewhere do nothing. A later call replaces the handler.
void set_touch_end(Node* widget, Node::TapHandler handler);
/// The same for a handler that needs not the widget.
void set_touch_end(Node* widget, std::function<void()> handler);

/// Lets a fade of `node` reach its children, or stops it, down the whole subtree.
void setCascadeOpacityAndChildEnabled(Node* node, bool flag);

/// Sets the text of a label, or nothing when the node is missing or no label.
void set_label_text(Node* node, std::string_view text);

/// Sets the picture of an image, or nothing when the node is missing or no image.
void set_image_picture(Node* node, std::string_view path);

/// Shows or hides the node, or nothing when it is missing.
void set_visible(Node* node, bool visible);

}  // namespace zerov
