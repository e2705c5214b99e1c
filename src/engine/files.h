#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace zerov {

bool file_exists(const std::string& path);
std::optional<std::string> read_file(const std::string& path);

/// Writes a file that only its owner reads, with its folders. It appears whole or not at all.
bool write_file(const std::string& path, std::string_view bytes);
/// Removes the drafts that `write_file` leaves below the folder when the program is stopped in
/// the middle of a write, and gives how many there were. Only while nothing writes there.
int remove_drafts(const std::string& folder);

bool make_folder(const std::string& path);

}  // namespace zerov
