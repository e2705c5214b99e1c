/*
 * Checks the ranking of poker hands from several sides: the count of each pattern over all
 * five-card hands, tables of chosen hands, and random hands compared with a brute-force search.
 * Sets of cards go through evaluate, which gives a strength only; ordered lists go through
 * best_hand, which also names the cards that make it. The tables are written in card notation and
 * turned into codes by cards().
 */
#include "poker/hand_evaluator.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "poker/hand_notation.h"

namespace zerov {
namespace {

using testing::ElementsAreArray;
using P = HandPattern;

// The set forgets the order in which the cards were written, so this suits comparisons of strength
// but not the choice between equal cards.
HandStrength strength_of(std::string_view text) { return evaluate(CardSet::of(cards(text))); }

// Each loop starts above the card of the loop around it, so each hand comes up once: 2,598,960 in
// all, which is also the sum of the expected counts.
TEST(HandEvaluator, CountsEveryFiveCardHand) {
  std::array<int, kHandPatternCount> counts{};
  for (int a = 0; a < kCardCount; ++a) {
    for (int b = a + 1; b < kCardCount; ++b) {
      for (int c = b + 1; c < kCardCount; ++c) {
        for (int d = c + 1; d < kCardCount; ++d) {
          // Four cards are put together outside the innermost loop, which then adds just one for
          // each hand.
          const CardSet four = CardSet().with(a).with(b).with(c).with(d);
          for (int e = d + 1; e < kCardCount; ++e) {
            ++counts[static_cast<int>(evaluate(four.with(e)).pattern())];
          }
        }
      }
    }
  }
  // The counts stand in the order of HandPattern, from high card to royal flush, so this also
  // fixes the numeric values of the patterns. Straights and flushes leave out the 40 hands that
  // are both, which stand as 36 and 4 at the end.
  EXPECT_THAT(counts,
              ElementsAreArray({1302540, 1098240, 123552, 54912, 10200, 5108, 3744, 624, 36, 4}));
}

TEST(HandEvaluator, BestFiveOfSevenWithTheirKickers) {
  // Some rows have a tempting wrong answer. In "Ad 2d 3d 4d 5d Kd 6c" the six is a club, so the
  // straight flush stops at the five. Two threes make a full house, the lower one lending its
  // first two cards. Of three pairs the lowest can only give a kicker: 8 8 4 4 2 2 A takes the
  // ace, while 8 8 4 4 6 6 3 takes a four.
  const struct {
    std::string_view hand;
    HandPattern pattern;
    std::string_view best;
  } cases[] = {
      {"Ks As Qd 6h Qs Ts Js", P::RoyalFlush, "As Ks Qs Js Ts"},
      {"9h 8h 7h 6h 5h 4h Ah", P::StraightFlush, "9h 8h 7h 6h 5h"},
      {"Ad 2d 3d 4d 5d Kd 6c", P::StraightFlush, "5d 4d 3d 2d Ad"},
      {"Td Ts 4c 5s 6d Th Tc", P::FourOfAKind, "Td Ts Th Tc 6d"},
      {"9c 9d 9h 9s Kd Kh Kc", P::FourOfAKind, "9c 9d 9h 9s Kd"},
      {"Qd Qs Qh 7c 7d 7s 2h", P::FullHouse, "Qd Qs Qh 7c 7d"},
      {"3d 3s 3h Jc Jd 5s 5h", P::FullHouse, "3d 3s 3h Jc Jd"},
      {"Ah 9h 2h 3h 7h Jh 4c", P::Flush, "Ah Jh 9h 7h 3h"},
      {"Kc Qd Jh Ts 9c 8d 2s", P::Straight, "Kc Qd Jh Ts 9c"},
      {"Ac 2d 3h 4s 5c Kd Kh", P::Straight, "5c 4s 3h 2d Ac"},
      {"Ac 2d 3h 4s 5c 6d Kh", P::Straight, "6d 5c 4s 3h 2d"},
      {"7d 7s 7h Ac Kd 4s 2h", P::ThreeOfAKind, "7d 7s 7h Ac Kd"},
      {"8d 8s 4h 4c 2d 2s Ah", P::TwoPair, "8d 8s 4h 4c Ah"},
      {"8d 8s 4h 4c 2d 2s 3h", P::TwoPair, "8d 8s 4h 4c 3h"},
      {"8d 8s 4h 4c 6d 6s 3h", P::TwoPair, "8d 8s 6d 6s 4h"},
      {"Jd Js Ah 9c 7d 4s 2h", P::Pair, "Jd Js Ah 9c 7d"},
      {"Ad Ks 9h 7c 5d 3s 2h", P::HighCard, "Ad Ks 9h 7c 5d"},
      // Of two cards that serve alike, the one given first: the own hole card before the board.
      {"Ah 5c Kd 9s 8s 4h As", P::Pair, "Ah As Kd 9s 8s"},
      {"Kh 2c Kd 9s 8s 7h Ks", P::ThreeOfAKind, "Kh Kd Ks 9s 8s"},
  };
  for (const auto& [hand, pattern, best] : cases) {
    SCOPED_TRACE(hand);
    const BestHand result = best_hand(cards(hand));
    EXPECT_EQ(result.strength.pattern(), pattern);
    // The order counts as well: the cards of the pattern come first, then the kickers from high to
    // low, and an ace used as a one comes last.
    EXPECT_THAT(result.cards, ElementsAreArray(cards(best)));
  }
}

TEST(HandEvaluator, FewerThanFiveCardsKeepTheirKickers) {
  // The ranks follow the order of the best cards and are filled up with zeros: "9c Kd 9h" gives 9,
  // 9, 13, 0, 0, the pair ahead of the higher king.
  const struct {
    std::string_view hand;
    HandPattern pattern;
    std::string_view best;
    HandStrength::Ranks ranks;
  } cases[] = {
      {"7d Ah", P::HighCard, "Ah 7d", {14, 7, 0, 0, 0}},
      {"Qc Qd", P::Pair, "Qc Qd", {12, 12, 0, 0, 0}},
      {"2s 3s", P::HighCard, "3s 2s", {3, 2, 0, 0, 0}},
      {"9c Kd 9h", P::Pair, "9c 9h Kd", {9, 9, 13, 0, 0}},
      {"5c 5d 5h", P::ThreeOfAKind, "5c 5d 5h", {5, 5, 5, 0, 0}},
      {"Jh Ah 4h", P::HighCard, "Ah Jh 4h", {14, 11, 4, 0, 0}},
      {"5c 5d 4h 4c", P::TwoPair, "5c 5d 4h 4c", {5, 5, 4, 4, 0}},
      {"8c 8d 8h 8s", P::FourOfAKind, "8c 8d 8h 8s", {8, 8, 8, 8, 0}},
      {"Td 2d Th 3h", P::Pair, "Td Th 3h 2d", {10, 10, 3, 2, 0}},
  };
  for (const auto& [hand, pattern, best, ranks] : cases) {
    SCOPED_TRACE(hand);
    const BestHand result = best_hand(cards(hand));
    EXPECT_EQ(result.strength.pattern(), pattern);
    EXPECT_EQ(result.strength.ranks(), ranks);
    EXPECT_THAT(result.cards, ElementsAreArray(cards(best)));
  }
  // The pattern counts before the ranks even with two cards, so the lowest pair beats ace and
  // king.
  EXPECT_LT(strength_of("Ac Kd"), strength_of("2c 2d"));
  // A missing card counts below any real one: A K Q 0 0 loses to A K Q J 9 at the fourth place.
  EXPECT_LT(strength_of("Ac Kd Qh"), strength_of("Ac Kd Qh Js 9c"));
  EXPECT_EQ(evaluate(CardSet()), HandStrength());
}

TEST(HandEvaluator, TheWheelIsTheLowestStraight) {
  const HandStrength wheel = strength_of("Ac 2d 3h 4s 5c");
  EXPECT_EQ(wheel.pattern(), P::Straight);
  // The ace keeps its rank of 14 but stands last. Ranks compare from the front, so this straight
  // loses to the six-high one at once, 5 against 6.
  EXPECT_EQ(wheel.ranks(), (HandStrength::Ranks{5, 4, 3, 2, 14}));
  EXPECT_LT(wheel, strength_of("2d 3h 4s 5c 6d"));
  EXPECT_GT(wheel, strength_of("Ac Ad Ah Ks Qc"));
  EXPECT_EQ(wheel, strength_of("Ad 2c 3c 4h 5s"));
  // Nothing wraps round the ace.
  EXPECT_EQ(strength_of("Kc Ad 2h 3s 4c").pattern(), P::HighCard);
  const HandStrength steel = strength_of("Ah 2h 3h 4h 5h");
  EXPECT_EQ(steel.pattern(), P::StraightFlush);
  EXPECT_LT(steel, strength_of("2h 3h 4h 5h 6h"));
}

TEST(HandEvaluator, StrengthDecidesTiesByKickers) {
  // Each pair of hands differs at the one place its note names, so a failing row points to the
  // step of the comparison that went wrong.
  const struct {
    std::string_view weaker, stronger;
  } wins[] = {
      {"Ah Kd Qc Js 9h", "2h 2d 3c 4s 5d"},              // a pair beats any high card
      {"Ah Kd Qc Js 8h", "Ad Kh Qs Jc 9d"},              // the fifth card decides
      {"Jh Jd Ac Ks 9h", "Jc Js Ah Kd Th"},              // the pair's last kicker
      {"Ah Ad 3c 3s 2h 2d", "Ac As 3h 3d 4c"},           // a third pair is but a kicker
      {"9h 9d 5c 5s Kh", "9c 9s 5h 5d Ah"},              // two pair: the kicker
      {"Kh Kd 8c 8s 2h", "Kc Ks 9h 9d 2d"},              // two pair: the second pair
      {"8h 8d 8c Ks Kh", "9h 9d 9c 2s 2h"},              // a full house by its three
      {"Ah Jh 9h 7h 3h", "Ad Jd 9d 7d 4d"},              // a flush by its lowest card
      {"Kc Qd Jh Ts 9c 3d 2s", "Ac Kd Qh Js Tc 3d 2s"},  // straights by their top
      {"Qc Qd Qh Qs 2c", "Qc Qd Qh Qs 3d"},              // the kicker beside four of a kind
      {"Kh Qh Jh Th 9h", "Ah Kh Qh Jh Th"},              // royal above a straight flush
  };
  for (const auto& [weaker, stronger] : wins) {
    SCOPED_TRACE(stronger);
    EXPECT_LT(strength_of(weaker), strength_of(stronger));
    // The plain number must put hands in the same order as the comparison operator.
    EXPECT_LT(strength_of(weaker).value(), strength_of(stronger).value());
  }
  const struct {
    std::string_view one, other;
  } ties[] = {
      {"Ah Kd Qc Js 9h", "Ad Kh Qs Jc 9d"},              // suits never count
      {"2c 3d Ah Kh Qh Jh Th", "4c 5d Ah Kh Qh Jh Th"},  // the board plays for both
      {"2c 3d 7h 7s 9c 9d Ah", "4c 5d 7h 7s 9c 9d Ah"},  // kickers below the best five
      {"Ac Kd 5h 5s 9c 9d Qh", "Ad Kc 5h 5s 9c 9d Qh"},  // the same two pair and kicker
  };
  for (const auto& [one, other] : ties) {
    SCOPED_TRACE(one);
    EXPECT_EQ(strength_of(one), strength_of(other));
  }
}

/// The best of seven is the best of its five-card hands, and the best five make that hand.
TEST(HandEvaluator, AgreesWithEveryFiveOfSixAndSeven) {
  // The seed is fixed, so the same build deals the same hands each run and a failure can be
  // repeated.
  std::mt19937 random(20240605);
  std::vector<int> deck(kCardCount);
  for (int code = 0; code < kCardCount; ++code) deck[code] = code;
  for (int round = 0; round < 20000; ++round) {
    std::shuffle(deck.begin(), deck.end(), random);
    const int size = round % 2 ? 7 : 6;
    const std::span<const int> hand(deck.data(), size);
    // The search starts from the default strength, that of no cards at all, which the first five
    // cards replace.
    HandStrength best_of_fives;
    // Each bit of skip leaves out one card. Only masks that leave five are used: one bit of six
    // gives 6 hands, two bits of seven give 21.
    for (int skip = 0; skip < 1 << size; ++skip) {
      if (std::popcount(static_cast<unsigned>(skip)) != size - kHandSize) continue;
      CardSet five;
      for (int i = 0; i < size; ++i) {
        if (!(skip >> i & 1)) five.add(hand[i]);
      }
      best_of_fives = std::max(best_of_fives, evaluate(five));
    }
    const BestHand best = best_hand(hand);
    ASSERT_EQ(best.strength, best_of_fives) << testing::PrintToString(hand);
    ASSERT_EQ(best.cards.size(), kHandSize);
    const CardSet chosen = CardSet::of(best.cards);
    // A set holds a card once, so a size of five proves that no card was chosen twice.
    ASSERT_EQ(chosen.size(), kHandSize);
    // No bit may remain once the dealt cards are masked out: each chosen card has to come from the
    // hand.
    ASSERT_EQ((chosen.bits() & ~CardSet::of(hand).bits()), 0u);
    ASSERT_EQ(evaluate(chosen), best.strength) << testing::PrintToString(hand);
  }
}

}  // namespace
}  // namespace zerov
