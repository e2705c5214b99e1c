#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "RequestData.pb.h"
#include "devserver/accounts.h"
#include "devserver/api.h"

// What every group of the HTTP actions reads from a query and answers with.

namespace zerov::devserver {

inline constexpr char kSuccess[] = "SUCCESS";
/// The friend list's page that asks for every friend at once.
inline constexpr std::int64_t kWholeFriendList = -1;

/// The value clamped into the 32 bits of a reply's field.
std::int32_t int32(std::int64_t value);
/// A whole number, or nothing when the text holds anything else.
std::optional<std::int64_t> parse_number(const std::string& text);
/// A number parameter, or nothing when it is absent or holds anything else.
std::optional<std::int64_t> number(const Query& query, const std::string& key);
/// The pieces of a list joined by ",".
std::vector<std::string> split_ids(const std::string& list);
/// A text parameter; "" when it is absent.
std::string text(const Query& query, const std::string& key);

RequestData success();
RequestData refusal(const std::string& why);
/// Success for an empty refusal, else the refusal.
RequestData outcome(const Refusal& refused);

}  // namespace zerov::devserver
