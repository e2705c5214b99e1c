/*
 * Turns the text of a seated player into a `UserRecord`, or into nothing when it can't be trusted
 * to name a player at a seat. The text is split first, then the number fields are read, and then
 * seat and user id are required. A failure at any step logs the record with a reason and returns
 * an empty optional. Callers that already hold split fields enter at the second step.
 */
#include "table/seats.h"

#include <fmt/core.h>

#include <charconv>

#include "core/text_records.h"
#include "engine/log.h"

namespace zerov {
namespace {

/// The fields of a user record, counted from 0.
enum Field : std::size_t {
  // These values index the split fields, so their order is the order in the text. `Out` is 12,
  // which matches the thirteen fields of `kUserRecordFields`.
  HeadImage,
  Coins,
  Nickname,
  Seat,
  UserId,
  VipLevel,
  Status,
  HandBet,
  StreetBet,
  TableChips,
  Folded,
  AllInFlag,
  Out,
};

std::optional<std::int64_t> whole_number(std::string_view text) {
  std::int64_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // Reading has to reach the end of the text: "12x" stops early and is refused. An empty text, a
  // leading "+" or space, and a number too large for 64 bits are refused as well.
  if (error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
  return value;
}

/// Reads one field; an empty optional field is absent. False when the field holds no number.
bool read(std::span<const std::string> fields, Field field, std::optional<std::int64_t>& out) {
  // The index is not checked here, so the caller must have tested the field count.
  const std::string& text = fields[field];
  // An empty field succeeds and leaves `out` empty; the caller decides whether it may be absent.
  if (text.empty()) return true;
  out = whole_number(text);
  return out.has_value();
}

// Returns the empty result itself, so a caller can log and leave in one statement.
std::optional<UserRecord> skipped(std::span<const std::string> fields, std::string_view why) {
  std::string joined;
  for (const std::string& field : fields) joined += (joined.empty() ? "" : ",") + field;
  log_warning(fmt::format("user record '{}' skipped: {}", joined, why));
  return std::nullopt;
}

}  // namespace

std::optional<UserRecord> parse_user_record(std::span<const std::string> fields) {
  if (fields.size() < kUserRecordFields) return skipped(fields, "too few fields");
  std::optional<std::int64_t> coins, seat, user_id, vip, status, hand_bet, street_bet, chips,
      folded, all_in, out;
  // Reading stops at the first field that is no number.
  const bool numbers = read(fields, Coins, coins) && read(fields, Seat, seat) &&
                       read(fields, UserId, user_id) && read(fields, VipLevel, vip) &&
                       read(fields, Status, status) && read(fields, HandBet, hand_bet) &&
                       read(fields, StreetBet, street_bet) && read(fields, TableChips, chips) &&
                       read(fields, Folded, folded) && read(fields, AllInFlag, all_in) &&
                       read(fields, Out, out);
  if (!numbers) return skipped(fields, "a field is no whole number");
  // The last comparison catches seats beyond the range of `int`: 4294967299 would narrow to 3 and
  // pass as a valid seat. The test for an empty seat comes first, as the others read its value.
  if (!seat || !valid_seat(static_cast<int>(*seat)) || *seat != static_cast<int>(*seat)) {
    return skipped(fields, "no seat 1 to 7");
  }
  if (!user_id) return skipped(fields, "no user id");
  // The two bets stay optional, so an absent bet differs from a bet of 0, while other empty
  // numbers take a default. A flag is set by 1 alone; empty or another number leaves it false.
  return UserRecord{
      .head_image = fields[HeadImage],
      .coins = coins.value_or(0),
      .nickname = fields[Nickname],
      .seat = static_cast<int>(*seat),
      .user_id = *user_id,
      .vip_level = static_cast<int>(vip.value_or(0)),
      .status = static_cast<int>(status.value_or(kStatusWaiting)),
      .hand_bet = hand_bet,
      .street_bet = street_bet,
      .table_chips = chips.value_or(0),
      .folded = folded == 1,
      .all_in = all_in == 1,
      .out = out == 1,
  };
}

std::optional<std::vector<std::string>> user_record_fields(std::string_view text) {
  // The name takes what is left over: with the name "A,B" the text has fourteen pieces, of which
  // two are read from the front, ten from the back, and the middle two form the name.
  auto fields = fields_from_both_ends(text, kUserRecordFields, Nickname);
  if (!fields) log_warning(fmt::format("user record '{}' skipped: too few fields", text));
  return fields;
}

std::optional<UserRecord> parse_user_record(std::string_view text) {
  const auto fields = user_record_fields(text);
  return fields ? parse_user_record(*fields) : std::nullopt;
}

}  // namespace zerov
