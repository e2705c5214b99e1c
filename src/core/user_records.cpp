#include "core/user_records.h"

#include "core/text_util.h"
#include "platform/store.h"

namespace zerov {

std::string user_key(std::int64_t user_id, std::string_view rest) {
  return std::to_string(user_id) + std::string(rest);
}

std::vector<std::string> read_records(const Store& store, std::string_view key) {
  const std::string text = store.get_text(key);
  if (text.empty()) return {};
  return split(text, "|");
}

void write_records(Store& store, std::string_view key, std::span<const std::string> records) {
  std::string text;
  for (std::size_t index = 0; index < records.size(); ++index) {
    if (index > 0) text += '|';
    text += records[index];
  }
  store.set_text(key, text);
}

}  // namespace zerov
