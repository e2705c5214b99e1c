#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zerov {

/// Finds the file behind an asset path such as "res/temp/loading.png".
///
/// A bare name such as "purple.png" is a frame of the sprite sheet, "res/sheet/". An absolute path
/// (a downloaded head picture) stands for itself.
class Assets {
 public:
  /// `package` is the folder that holds the built "res".
  explicit Assets(std::string package) : folders_{std::move(package)} {}

  /// Files in `folder` take the place of the packaged ones from now on.
  void overlay(std::string folder);

  std::optional<std::string> find(std::string_view path) const;
  std::optional<std::string> read(std::string_view path) const;

 private:
  std::vector<std::string> folders_;
};

}  // namespace zerov
