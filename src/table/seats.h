#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/game_data.h"
#include "engine/geometry.h"

namespace zerov {

// Seats and screen positions. The server numbers the seats 1 to 7; the screen has seven places,
// clockwise from the top right, in the table background's units. While the player sits, the view
// is turned so that the own seat stands at position 4, the bottom centre.

inline constexpr int kSeatCount = 7;
inline constexpr int kOwnPosition = 4;

/// The screen places of positions 1 to 7 (index 0 is position 1).
inline constexpr Vec2 kSeatPlaces[kSeatCount] = {{955, 700}, {1139, 512}, {1026, 304}, {649, 301},
                                                 {252, 303}, {138, 513},  {324, 700}};

constexpr bool valid_seat(int seat) { return seat >= 1 && seat <= kSeatCount; }

/// The position of seat `seat` with the view turned around seat `reference` (at position 4);
/// a reference of 0 turns nothing. Both must be valid seats (or 0 for the reference).
constexpr int seat_position(int seat, int reference) {
  if (reference == 0) return seat;
  int position = kOwnPosition + (seat - reference);
  if (position <= 0) position += kSeatCount;
  if (position > kSeatCount) position -= kSeatCount;
  return position;
}

/// Where position `position` of the view turned around `from` lies in the view turned around
/// `to`: turning shifts every seat alike, so the positions keep their clockwise order.
constexpr int turned_position(int position, int from, int to) {
  int turned = position + seat_position(1, to) - seat_position(1, from);
  if (turned <= 0) turned += kSeatCount;
  if (turned > kSeatCount) turned -= kSeatCount;
  return turned;
}

/// The place of a screen position 1 to 7.
constexpr Vec2 seat_place(int position) { return kSeatPlaces[position - 1]; }

/// A seated player, as one text of thirteen fields separated by "," describes it.
struct UserRecord {
  std::string head_image;  ///< relative to the head-picture base
  Chips coins = 0;         ///< the balance away from the table
  std::string nickname;
  int seat = 0;  ///< 1 to 7
  std::int64_t user_id = 0;
  int vip_level = 0;  ///< 0, or 14 to 17
  int status = 2;     ///< 2 waiting for the next hand, 3 in the running hand
  std::optional<Chips> hand_bet;
  std::optional<Chips> street_bet;
  Chips table_chips = 0;
  bool folded = false;
  bool all_in = false;
  bool out = false;  ///< out of the sit-and-go

  bool operator==(const UserRecord&) const = default;
};

/// The status of a player in the running hand.
inline constexpr int kStatusPlaying = 3;
inline constexpr int kStatusWaiting = 2;
inline constexpr std::size_t kUserRecordFields = 13;

/// The thirteen fields of a user record's text. Nothing is escaped, so a nickname may hold ",":
/// the fields before it are read from the front and those after it from the back. None for
/// fewer than thirteen fields.
std::optional<std::vector<std::string>> user_record_fields(std::string_view text);
/// Reads a record already split into its fields. None, with a log line, for fewer than thirteen
/// fields, a seat outside 1 to 7, or a number field that holds no whole number (empty optional
/// fields are absent, an empty VIP level is 0).
std::optional<UserRecord> parse_user_record(std::span<const std::string> fields);
/// The same from the whole text (`user_record_fields`).
std::optional<UserRecord> parse_user_record(std::string_view text);

}  // namespace zerov
