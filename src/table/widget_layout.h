#pragma once

#include <string>

#include "engine/node.h"

namespace zerov {

/// Builds a widget from its layout file: the widget takes the root's size and children, so that
/// its parts are found by name right below it.
void adopt_layout(Node& widget, const std::string& path);

}  // namespace zerov
