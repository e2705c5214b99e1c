#pragma once

#include <array>
#include <compare>
#include <cstdint>
#include <span>
#include <vector>

#include "poker/cards.h"

// The hold'em hand evaluator: the pattern of the best five cards that a set of cards makes, a
// strength that orders hands for the showdown, and the best five themselves.

namespace zerov {

/// Hand patterns, numbered as the game server numbers them; the texts name them by this number.
enum class HandPattern : int {
  HighCard = 0,
  Pair = 1,
  TwoPair = 2,
  ThreeOfAKind = 3,
  Straight = 4,  ///< the wheel, five high, counts as one
  Flush = 5,
  FullHouse = 6,
  FourOfAKind = 7,
  StraightFlush = 8,
  RoyalFlush = 9,  ///< the ace-high straight flush
};
inline constexpr int kHandPatternCount = 10;

/// The most cards that make a hand, and the most that the evaluator is given.
inline constexpr int kHandSize = 5;
inline constexpr int kMaxCards = 7;

/// How good a hand is. A stronger hand compares greater; hands of equal strength split a pot.
/// It holds the pattern and the ranks of the best cards in the order that decides ties: the
/// cards of the pattern, then the kickers, highest first (a full house is the three, then the
/// two; the wheel is 5, 4, 3, 2, 14). With fewer than five cards the missing ranks are 0.
class HandStrength {
 public:
  using Ranks = std::array<int, kHandSize>;

  constexpr HandStrength() = default;
  constexpr HandStrength(HandPattern pattern, Ranks ranks) : value_(pack(pattern, ranks)) {}

  constexpr HandPattern pattern() const {
    return static_cast<HandPattern>(value_ >> kPatternShift);
  }
  constexpr Ranks ranks() const {
    Ranks ranks{};
    for (int i = 0; i < kHandSize; ++i) ranks[i] = value_ >> rank_shift(i) & kRankMask;
    return ranks;
  }
  /// One number with the same order, for keeping or sending.
  constexpr std::uint32_t value() const { return value_; }

  constexpr auto operator<=>(const HandStrength&) const = default;

 private:
  static constexpr int kRankBits = 4;
  static constexpr std::uint32_t kRankMask = (1u << kRankBits) - 1;
  static constexpr int kPatternShift = kRankBits * kHandSize;
  static constexpr int rank_shift(int i) { return kRankBits * (kHandSize - 1 - i); }
  static constexpr std::uint32_t pack(HandPattern pattern, Ranks ranks) {
    std::uint32_t value = static_cast<std::uint32_t>(pattern) << kPatternShift;
    for (int i = 0; i < kHandSize; ++i)
      value |= static_cast<std::uint32_t>(ranks[i]) << rank_shift(i);
    return value;
  }

  std::uint32_t value_ = 0;
};

/// The strength of the best hand in up to seven cards. Fast: the showdown and the benchmark
/// call it for every hand. With no card it is a high card of no ranks, below every hand.
HandStrength evaluate(CardSet cards);

/// The best hand and the cards that make it.
struct BestHand {
  HandStrength strength;
  /// Codes taken from the input, in the order of `strength.ranks()`: five, or all the cards when
  /// there are fewer. Of cards that serve alike, the one given first is taken.
  std::vector<int> cards;
};

/// `codes` are up to seven distinct card codes.
BestHand best_hand(std::span<const int> codes);

}  // namespace zerov
