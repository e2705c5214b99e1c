#pragma once

#include <array>
#include <bit>
#include <cstdint>
#include <optional>
#include <span>

// Card codes, as the game server and the hand evaluator speak of cards: a whole number 0 to 51 in
// four blocks of 13, one block a suit, each block running from the two up to the ace.

namespace zerov {

inline constexpr int kRanksPerSuit = 13;
inline constexpr int kSuitCount = 4;
inline constexpr int kCardCount = kRanksPerSuit * kSuitCount;

/// Ranks run from the two to the ace; 11 to 13 are the jack, queen and king.
inline constexpr int kTwo = 2;
inline constexpr int kTen = 10;
inline constexpr int kAce = 14;

/// The block of a card code, in the order of the blocks.
enum class Suit : int { Diamonds = 0, Spades = 1, Hearts = 2, Clubs = 3 };

constexpr bool is_card_code(std::int64_t code) { return code >= 0 && code < kCardCount; }
/// 2 to 14, for a card code.
constexpr int rank_of(int code) { return code % kRanksPerSuit + kTwo; }
/// For a card code.
constexpr Suit suit_of(int code) { return static_cast<Suit>(code / kRanksPerSuit); }
/// The card of a rank 2 to 14 in a suit.
constexpr int card_code(int rank, Suit suit) {
  return static_cast<int>(suit) * kRanksPerSuit + rank - kTwo;
}

/// The card widget's suit numbers. They follow an order of their own, neither the blocks' nor
/// the card pictures'.
enum class suit_type : int { Clubs = 1, Diamonds = 2, Hearts = 3, Spades = 4 };

/// A card as the card widget draws it.
struct CardRecord {
  int num = 0;  ///< the rank, 2 to 14
  suit_type suit = suit_type::Clubs;
  int origin_num = 0;  ///< the card code, 0 to 51

  bool operator==(const CardRecord&) const = default;
};

/// The 52 records, indexed by card code.
extern const std::array<CardRecord, kCardCount> card_array;

/// The record of a card code; nothing for a number that is not one.
std::optional<CardRecord> card_record(std::int64_t code);

/// A set of distinct cards, one bit for each code: a suit's block of bits is its ranks, so the
/// evaluator reads ranks and suits with a shift. Cheap to copy and to build card by card.
class CardSet {
 public:
  constexpr CardSet() = default;
  constexpr explicit CardSet(std::uint64_t bits) : bits_(bits) {}
  /// Every code must be a card code.
  static constexpr CardSet of(std::span<const int> codes) {
    CardSet set;
    for (int code : codes) set.add(code);
    return set;
  }

  constexpr void add(int code) { bits_ |= std::uint64_t{1} << code; }
  constexpr CardSet with(int code) const { return CardSet(bits_ | std::uint64_t{1} << code); }
  constexpr bool contains(int code) const { return is_card_code(code) && (bits_ >> code & 1); }
  constexpr int size() const { return std::popcount(bits_); }
  constexpr std::uint64_t bits() const { return bits_; }

  /// The ranks held in one suit: bit r - 2 stands for rank r.
  constexpr std::uint32_t ranks_in(Suit suit) const {
    constexpr std::uint64_t kBlock = (std::uint64_t{1} << kRanksPerSuit) - 1;
    return static_cast<std::uint32_t>(bits_ >> (static_cast<int>(suit) * kRanksPerSuit) & kBlock);
  }

  bool operator==(const CardSet&) const = default;

 private:
  std::uint64_t bits_ = 0;
};

}  // namespace zerov
