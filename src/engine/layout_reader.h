#pragma once

#include <memory>
#include <nlohmann/json.hpp>

#include "engine/node.h"

namespace zerov {

/// Builds the tree that `description` gives, styles already resolved, to go into `parent` (null
/// for a root). Throws on a value of the wrong kind, and on a key that its node does not know.
std::unique_ptr<Node> build_node(const nlohmann::json& description, const Node* parent);

}  // namespace zerov
