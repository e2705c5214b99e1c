#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace zerov {

bool file_exists(const std::string& path);
std::optional<std::string> read_file(const std::string& path);

/// Writes a file that only its owner reads, with its folders. It appears whole or not at all.
bool write_file(const std::string& path, std::string_view bytes);

bool make_folder(const std::string& path);

}  // namespace zerov
