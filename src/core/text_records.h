#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// The text records of the server's lists (rankings, purchases, mail, feedback): fields joined by
// ",", nothing escaped, so a nickname or a title may hold the separators themselves. The per-user
// caches keep such records joined by "|".

namespace zerov {

/// Joins records by "|". A record that holds "|", or begins with the byte 0xFF (never the start
/// of UTF-8 text), is stored as 0xFF and the record with "%" as "%25" and "|" as "%7C"; every
/// other record is stored exactly as it is.
std::string join_records(std::span<const std::string> records);
/// The records of `join_records`, whole again; none for "". A piece that is marked but broken
/// (a "%" that starts neither "%25" nor "%7C") is left out alone, with a log line.
std::vector<std::string> split_records(std::string_view text);

/// The `count` fields of a record whose fields are joined by `separator`, where the one field at
/// `free_field` (counting from 0) may hold the separator: the fields before it are read from the
/// front and those after it from the back. Nothing when the record has fewer than `count` fields.
std::optional<std::vector<std::string>> fields_from_both_ends(std::string_view record,
                                                              std::size_t count,
                                                              std::size_t free_field,
                                                              char separator = ',');

}  // namespace zerov
