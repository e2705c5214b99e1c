#include "poker/hand_evaluator.h"

#include <bit>

namespace zerov {
namespace {

// Rank masks hold bit r - 2 for rank r, as `CardSet::ranks_in` gives them.
using RankMask = std::uint32_t;
using Ranks = HandStrength::Ranks;

constexpr Suit kSuits[] = {Suit::Diamonds, Suit::Spades, Suit::Hearts, Suit::Clubs};
constexpr int kStraightLength = 5;
constexpr int kWheelTop = 5;

constexpr int top_rank(RankMask mask) { return std::bit_width(mask) - 1 + kTwo; }
constexpr RankMask bit_of(int rank) { return RankMask{1} << (rank - kTwo); }

/// Appends the `count` highest ranks of `mask`, as far as it has them, at `ranks[from]`.
constexpr void put_highest(RankMask mask, int count, Ranks& ranks, int from) {
  for (int i = from; i < from + count && mask; ++i) {
    ranks[i] = top_rank(mask);
    mask &= ~bit_of(ranks[i]);
  }
}

constexpr void put_same(int rank, int count, Ranks& ranks, int from) {
  for (int i = from; i < from + count; ++i) ranks[i] = rank;
}

/// The top rank of the highest straight in `mask`, the ace also counting low; 0 for none.
constexpr int straight_top(RankMask mask) {
  // Bit j of `low` stands for rank j + 1, so the ace appears at both ends.
  const RankMask low = mask << 1 | (mask & bit_of(kAce)) >> (kAce - kTwo);
  RankMask runs = low;
  for (int step = 1; step < kStraightLength; ++step) runs &= low >> step;
  return runs ? std::bit_width(runs) + kStraightLength - 1 : 0;
}

constexpr Ranks straight_ranks(int top) {
  Ranks ranks{};
  for (int i = 0; i < kHandSize; ++i) ranks[i] = top - i;
  if (top == kWheelTop) ranks[kHandSize - 1] = kAce;
  return ranks;
}

/// The ranks that four suits hold one, two, three or four times.
struct RankCounts {
  RankMask any, pairs, trips, quads;
};

constexpr RankCounts count_ranks(CardSet cards) {
  // A counter of three bits for every rank, added up suit by suit.
  RankMask ones = 0, twos = 0, fours = 0;
  for (Suit suit : kSuits) {
    const RankMask held = cards.ranks_in(suit);
    const RankMask carry = ones & held;
    ones ^= held;
    fours |= twos & carry;
    twos ^= carry;
  }
  return {.any = ones | twos | fours, .pairs = twos & ~ones, .trips = twos & ones, .quads = fours};
}

/// The suit's ranks when it holds five cards or more; 0 otherwise.
constexpr RankMask flush_ranks(CardSet cards) {
  for (Suit suit : kSuits) {
    const RankMask held = cards.ranks_in(suit);
    if (std::popcount(held) >= kHandSize) return held;
  }
  return 0;
}

/// The pattern of a rank made `count` times, kickers after it from `rest`.
constexpr HandStrength of_a_kind(HandPattern pattern, int rank, int count, RankMask rest) {
  Ranks ranks{};
  put_same(rank, count, ranks, 0);
  put_highest(rest & ~bit_of(rank), kHandSize - count, ranks, count);
  return {pattern, ranks};
}

constexpr HandStrength full_house(int three, int two) {
  Ranks ranks{};
  put_same(three, 3, ranks, 0);
  put_same(two, 2, ranks, 3);
  return {HandPattern::FullHouse, ranks};
}

constexpr HandStrength two_pair(RankMask pairs, RankMask any) {
  Ranks ranks{};
  const int high = top_rank(pairs);
  const int low = top_rank(pairs & ~bit_of(high));
  put_same(high, 2, ranks, 0);
  put_same(low, 2, ranks, 2);
  put_highest(any & ~bit_of(high) & ~bit_of(low), 1, ranks, 4);
  return {HandPattern::TwoPair, ranks};
}

constexpr HandStrength highest(HandPattern pattern, RankMask mask) {
  Ranks ranks{};
  put_highest(mask, kHandSize, ranks, 0);
  return {pattern, ranks};
}

/// The suit whose cards make the hand's flush.
Suit flush_suit(std::span<const int> codes) {
  int held[kSuitCount] = {};
  for (int code : codes) {
    if (++held[static_cast<int>(suit_of(code))] == kHandSize) return suit_of(code);
  }
  return Suit::Diamonds;
}

constexpr bool is_flush(HandPattern pattern) {
  return pattern == HandPattern::Flush || pattern == HandPattern::StraightFlush ||
         pattern == HandPattern::RoyalFlush;
}

}  // namespace

HandStrength evaluate(CardSet cards) {
  // Seven cards cannot hold a flush beside four of a kind or a full house, but the order below
  // is the patterns' own all the same.
  const RankMask flush = flush_ranks(cards);
  if (const int top = flush ? straight_top(flush) : 0) {
    const auto pattern = top == kAce ? HandPattern::RoyalFlush : HandPattern::StraightFlush;
    return {pattern, straight_ranks(top)};
  }
  const RankCounts counts = count_ranks(cards);
  if (counts.quads) {
    return of_a_kind(HandPattern::FourOfAKind, top_rank(counts.quads), 4, counts.any);
  }
  if (counts.trips) {
    const int three = top_rank(counts.trips);
    const RankMask twos = (counts.trips & ~bit_of(three)) | counts.pairs;
    if (twos) return full_house(three, top_rank(twos));
  }
  if (flush) return highest(HandPattern::Flush, flush);
  if (const int top = straight_top(counts.any)) return {HandPattern::Straight, straight_ranks(top)};
  if (counts.trips) {
    return of_a_kind(HandPattern::ThreeOfAKind, top_rank(counts.trips), 3, counts.any);
  }
  if (std::popcount(counts.pairs) >= 2) return two_pair(counts.pairs, counts.any);
  if (counts.pairs) return of_a_kind(HandPattern::Pair, top_rank(counts.pairs), 2, counts.any);
  return highest(HandPattern::HighCard, counts.any);
}

BestHand best_hand(std::span<const int> codes) {
  BestHand best{.strength = evaluate(CardSet::of(codes))};
  const bool one_suit = is_flush(best.strength.pattern());
  const Suit suit = flush_suit(codes);
  CardSet taken;
  for (int rank : best.strength.ranks()) {
    for (int code : codes) {
      if (rank_of(code) != rank || taken.contains(code)) continue;
      if (one_suit && suit_of(code) != suit) continue;
      taken.add(code);
      best.cards.push_back(code);
      break;
    }
  }
  return best;
}

}  // namespace zerov
