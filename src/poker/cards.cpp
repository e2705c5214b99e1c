/*
 * Builds the table that translates card codes into the card widget's records, and looks records up
 * in it with a range check.
 */
#include "poker/cards.h"

namespace zerov {
namespace {

constexpr suit_type widget_suit(Suit suit) {
  switch (suit) {
    case Suit::Diamonds: return suit_type::Diamonds;
    case Suit::Spades: return suit_type::Spades;
    case Suit::Hearts: return suit_type::Hearts;
    case Suit::Clubs: return suit_type::Clubs;
  }
  return suit_type::Clubs;
}

constexpr std::array<CardRecord, kCardCount> all_records() {
  std::array<CardRecord, kCardCount> records;
  for (int code = 0; code < kCardCount; ++code) {
    // Code 27 gives rank 27 % 13 + 2 = 3 in block 2, the three of hearts.
    records[code] = {.num = rank_of(code), .suit = widget_suit(suit_of(code)), .origin_num = code};
  }
  return records;
}

}  // namespace

const std::array<CardRecord, kCardCount> card_array = all_records();

std::optional<CardRecord> card_record(std::int64_t code) {
  // Checked at 64 bits, before the code serves as an index.
  if (!is_card_code(code)) return std::nullopt;
  return card_array[code];
}

}  // namespace zerov
