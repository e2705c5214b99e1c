/*
 * Checks how a card code becomes a rank, a suit and picture names, and how the card widget shows
 * them. The code tests go through card_record and pass its rank and suit to card_pictures. The
 * widget tests build cards directly and look at their child nodes and overlay.
 */
#include <gtest/gtest.h>

#include "engine/image.h"
#include "table/card_record.h"
#include "table/ui_card.h"
#include "tests/table/table_fixture.h"

namespace zerov {
namespace {

struct CodeCase {
  int code;
  int num;
  suit_type suit;
  CardPictures pictures;
};

TEST(CardCodes, GiveTheRecordAndThePicturesOfTheirCard) {
  // Codes run in blocks of 13 in the order diamonds, spades, hearts, clubs, with ranks 2 to 14 in
  // each. Code 36 is 2 * 13 + 10: the third block, hearts, and rank 10 + 2 = 12, the queen. The
  // ace is 14 and keeps the plain big suit picture, while the jack and queen rows expect a people
  // picture and true.
  const CodeCase cases[] = {
      {0, 2, suit_type::Diamonds, {"red_2.png", "card_type_4.png", "card_type_big_4.png", false}},
      {12, 14, suit_type::Diamonds, {"red_A.png", "card_type_4.png", "card_type_big_4.png", false}},
      {9, 11, suit_type::Diamonds, {"red_J.png", "card_type_4.png", "people_4_J.png", true}},
      {23, 12, suit_type::Spades, {"black_Q.png", "card_type_1.png", "people_1_Q.png", true}},
      {36, 12, suit_type::Hearts, {"red_Q.png", "card_type_2.png", "people_2_Q.png", true}},
      {34, 10, suit_type::Hearts, {"red_10.png", "card_type_2.png", "card_type_big_2.png", false}},
      {51, 14, suit_type::Clubs, {"black_A.png", "card_type_3.png", "card_type_big_3.png", false}},
      {5, 7, suit_type::Diamonds, {"red_7.png", "card_type_4.png", "card_type_big_4.png", false}},
      {13, 2, suit_type::Spades, {"black_2.png", "card_type_1.png", "card_type_big_1.png", false}},
  };
  for (const CodeCase& c : cases) {
    const auto record = card_record(c.code);
    // An empty record ends the test here, before it is dereferenced below.
    ASSERT_TRUE(record) << c.code;
    EXPECT_EQ(*record, (CardRecord{c.num, c.suit, c.code})) << c.code;
    EXPECT_EQ(card_pictures(record->num, record->suit), c.pictures) << c.code;
  }
  // The nearest codes on either side of 0 to 51.
  for (const std::int64_t bad : {52, -1}) EXPECT_FALSE(card_record(bad)) << bad;
}

TEST(CardCodes, EveryFaceAndTheBackHaveTheirPictures) {
  testing::TestApp client;
  for (int code = 0; code < 52; ++code) {
    const CardRecord card = *card_record(code);
    const CardPictures pictures = card_pictures(card.num, card.suit);
    for (const std::string& picture : {pictures.num, pictures.s_suit, pictures.b_suit})
      EXPECT_TRUE(checked_picture_size(picture)) << picture;
  }
}

using CardWidget = testing::WidgetTable;

TEST_F(CardWidget, ShowsTheFaceOnlyWithRankAndSuit) {
  // Code 38 would be the ace of hearts, yet the queen is expected: the third argument is only
  // handed back by getOrigin_num.
  auto face = UICard::create(12, suit_type::Hearts, 38);
  EXPECT_TRUE(face->child("back").visible());
  EXPECT_FALSE(face->child("back_none").visible());
  EXPECT_EQ(face->child("back.num").picture(), "red_Q.png");
  EXPECT_EQ(face->child("back.b_suit").picture(), "people_2_Q.png");
  EXPECT_EQ(face->getOrigin_num(), 38);

  auto back = UICard::create();
  EXPECT_TRUE(back->child("back_none").visible());
  EXPECT_FALSE(back->getNum());
  // A rank without a suit still shows the back, but the rank is kept.
  auto rank_only = UICard::create(9);
  EXPECT_TRUE(rank_only->child("back_none").visible());
  EXPECT_EQ(rank_only->getNum(), 9);
}

TEST_F(CardWidget, CarriesOneOverlayAtATime) {
  auto card = UICard::create(2, suit_type::Clubs);
  // Removing with no overlay present must leave the card as it was.
  card->removeEffectSp();
  EXPECT_EQ(card->effect(), "");
  card->addEffectSp("res/temp/cardback_shadow.png");
  card->addEffectSp("res/temp/card_yellow_box.png");
  EXPECT_EQ(card->effect(), "res/temp/card_yellow_box.png");
  int overlays = 0;
  // Counts the nodes themselves, as effect() gives one name and would not reveal a first overlay
  // left underneath.
  for (const auto& child : card->children()) overlays += child->name() == "effect";
  EXPECT_EQ(overlays, 1);
  card->removeEffectSp();
  EXPECT_EQ(card->effect(), "");
}

}  // namespace
}  // namespace zerov
