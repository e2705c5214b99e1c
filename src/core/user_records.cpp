/*
 * Builds store keys that start with the user id, and passes record lists to and from the store
 * through the text record helpers.
 */
#include "core/user_records.h"

#include "core/text_records.h"
#include "platform/store.h"

namespace zerov {

std::string user_key(std::int64_t user_id, std::string_view rest) {
  return std::to_string(user_id) + std::string(rest);
}

std::vector<std::string> read_records(const Store& store, std::string_view key) {
  return split_records(store.get_text(key));
}

void write_records(Store& store, std::string_view key, std::span<const std::string> records) {
  store.set_text(key, join_records(records));
}

}  // namespace zerov
