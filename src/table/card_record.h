#pragma once

#include <cstdint>
#include <optional>

// The table's view of a card. The card codes and their records belong to the poker library;
// until it is part of the build, this header stands in for its card record with the same shape.

namespace zerov {

/// The card widget's suit numbers. They follow an order of their own, neither the code blocks'
/// nor the card pictures'.
enum class suit_type : int { Clubs = 1, Diamonds = 2, Hearts = 3, Spades = 4 };

/// A card as the card widget draws it.
struct CardRecord {
  int num = 0;  ///< the rank, 2 to 14
  suit_type suit = suit_type::Clubs;
  int origin_num = 0;  ///< the card code, 0 to 51

  bool operator==(const CardRecord&) const = default;
};

/// The record of a card code; nothing for a number that is not one.
std::optional<CardRecord> card_record(std::int64_t code);

}  // namespace zerov
