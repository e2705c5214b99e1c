#pragma once

#include <memory>
#include <string>

#include "engine/assets.h"
#include "engine/node.h"

namespace zerov {

class Skeleton;

/// Builds node trees from the JSON files that docs/layouts.md describes. Paths carry no extension.
/// A missing or broken file logs an error with its path, and gives an empty node.
class Layouts {
 public:
  explicit Layouts(const Assets& assets);
  ~Layouts();

  std::unique_ptr<Node> load(const std::string& path);

  /// Makes the animation at `path` known by the last segment of that path.
  void register_skeleton(const std::string& path);
  std::unique_ptr<Skeleton> skeleton(const std::string& name);

  /// Forgets what was read, because the files have changed.
  void reload();

 private:
  struct Files;
  std::unique_ptr<Files> files_;
};

/// The root of the layout at `path`, such as "res/ui/Common/Common_1".
std::unique_ptr<Node> load(const std::string& path);

}  // namespace zerov
