/*
 * Reads parameters out of a parsed query and builds the short replies that the HTTP actions share.
 * Input that can't be read comes back as an empty value instead of an exception, so that each
 * action picks its own default or refusal.
 */
#include "devserver/api_replies.h"

#include <algorithm>
#include <limits>

namespace zerov::devserver {

std::int32_t int32(std::int64_t value) {
  return std::int32_t(std::clamp<std::int64_t>(value, std::numeric_limits<std::int32_t>::min(),
                                               std::numeric_limits<std::int32_t>::max()));
}

std::optional<std::int64_t> parse_number(const std::string& text) {
  if (text.empty()) return std::nullopt;
  std::size_t used = 0;
  try {
    // The conversion stops at the first character that is no digit, so "12a" reads 12 with 2 of 3
    // characters used and is turned down. A number beyond 64 bits throws and ends as nothing too.
    const std::int64_t value = std::stoll(text, &used);
    if (used == text.size()) return value;
  } catch (const std::exception&) {
  }
  return std::nullopt;
}

std::optional<std::int64_t> number(const Query& query, const std::string& key) {
  const auto found = query.find(key);
  return found == query.end() ? std::nullopt : parse_number(found->second);
}

std::vector<std::string> split_ids(const std::string& list) {
  std::vector<std::string> pieces;
  std::size_t from = 0;
  while (from <= list.size() && !list.empty()) {
    const std::size_t comma = std::min(list.find(',', from), list.size());
    // Empty pieces are kept: "5,,7" gives "5", "" and "7", and a trailing comma adds a last "".
    pieces.push_back(list.substr(from, comma - from));
    from = comma + 1;
  }
  return pieces;
}

std::string text(const Query& query, const std::string& key) {
  const auto found = query.find(key);
  return found == query.end() ? "" : found->second;
}

RequestData success() {
  RequestData reply;
  reply.set_msg(kSuccess);
  return reply;
}

RequestData refusal(const std::string& why) {
  RequestData reply;
  reply.set_msg(why);
  return reply;
}

RequestData outcome(const Refusal& refused) {
  return refused.empty() ? success() : refusal(refused);
}

}  // namespace zerov::devserver
