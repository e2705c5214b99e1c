#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace zerov {

class Store;

// The per-user caches (purchase history, rankings, mail, feedback) keep their lists in the
// key-value store as text records joined by "|", under keys that begin with the user id.

/// The user id in decimal, then `rest`: "4711_shop_data".
std::string user_key(std::int64_t user_id, std::string_view rest);

/// The records under `key`, in stored order; none for an absent key or "". Records come back
/// whole, also those that hold "|" (`split_records`).
std::vector<std::string> read_records(const Store& store, std::string_view key);
/// Writes the records joined by "|"; "" for none (`join_records`).
void write_records(Store& store, std::string_view key, std::span<const std::string> records);

}  // namespace zerov
