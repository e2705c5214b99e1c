/*
 * Pins the numbering of the cards from 0 to 51 and the set type built on it. The first tests go
 * from code to rank, suit and record and back, and try codes outside the range; the last reads a
 * set's ranks suit by suit as bits.
 */
#include "poker/cards.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace zerov {
namespace {

// A code is 13 times the place of its suit plus the rank less 2: 23 is 13 + 10, the queen of
// spades, and 36 is 26 + 10, the queen of hearts.
TEST(CardCode, BlocksRunDiamondsSpadesHeartsClubs) {
  const struct {
    int code;
    int rank;
    Suit suit;
    suit_type widget_suit;
  } cases[] = {
      {0, 2, Suit::Diamonds, suit_type::Diamonds},   {9, 11, Suit::Diamonds, suit_type::Diamonds},
      {12, 14, Suit::Diamonds, suit_type::Diamonds}, {13, 2, Suit::Spades, suit_type::Spades},
      {23, 12, Suit::Spades, suit_type::Spades},     {36, 12, Suit::Hearts, suit_type::Hearts},
      {39, 2, Suit::Clubs, suit_type::Clubs},        {51, 14, Suit::Clubs, suit_type::Clubs},
  };
  for (const auto& [code, rank, suit, widget_suit] : cases) {
    SCOPED_TRACE(code);
    EXPECT_EQ(rank_of(code), rank);
    EXPECT_EQ(suit_of(code), suit);
    EXPECT_EQ(card_code(rank, suit), code);
    EXPECT_EQ(card_record(code), (CardRecord{rank, widget_suit, code}));
  }
}

TEST(CardCode, OnlyZeroTo51AreCards) {
  for (std::int64_t code : {-1, 52, 1000}) {
    EXPECT_FALSE(is_card_code(code));
    EXPECT_EQ(card_record(code), std::nullopt);
  }
  for (int code = 0; code < kCardCount; ++code) EXPECT_EQ(card_array[code].origin_num, code);
}

TEST(CardSet, ReadsRanksBySuit) {
  const int codes[] = {card_code(kAce, Suit::Hearts), card_code(kTwo, Suit::Hearts),
                       card_code(kTen, Suit::Clubs)};
  const CardSet set = CardSet::of(codes);
  EXPECT_EQ(set.size(), 3);
  EXPECT_TRUE(set.contains(codes[2]));
  EXPECT_FALSE(set.contains(card_code(kTen, Suit::Spades)));
  // Codes just outside the range must answer false rather than reach some other bit.
  EXPECT_FALSE(set.contains(-1));
  EXPECT_FALSE(set.contains(kCardCount));
  // Bit 0 stands for the two and bit 12 for the ace, so ace and two set the outermost of the 13
  // bits.
  EXPECT_EQ(set.ranks_in(Suit::Hearts), 0b1'0000'0000'0001u);
  EXPECT_EQ(set.ranks_in(Suit::Clubs), 1u << (kTen - kTwo));
  EXPECT_EQ(set.ranks_in(Suit::Diamonds), 0u);
}

}  // namespace
}  // namespace zerov
