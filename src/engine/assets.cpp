#include "engine/assets.h"

#include <filesystem>

#include "engine/files.h"

namespace zerov {

void Assets::overlay(std::string folder) { folders_ = {std::move(folder), folders_.back()}; }

std::optional<std::string> Assets::find(std::string_view path) const {
  // The music is named from the script root, one level above the other assets.
  if (path.starts_with("src/res/")) path.remove_prefix(4);
  std::string relative(path);
  if (path.find('/') == std::string_view::npos) relative = "res/sheet/" + relative;

  for (const std::string& folder : folders_) {
    const std::string file = std::filesystem::path(folder) / relative;
    if (file_exists(file)) return file;
  }
  return std::nullopt;
}

std::optional<std::string> Assets::read(std::string_view path) const {
  const auto file = find(path);
  return file ? read_file(*file) : std::nullopt;
}

}  // namespace zerov
