/*
 * Checks the two pure helpers behind the seats: turning seat numbers into screen positions around
 * a reference seat, and parsing one comma-separated user record. Neither needs a client or a
 * scene. The record tests start from a good line, then put separators into the nickname, then
 * spoil single fields to show that a bad one rejects the whole record.
 */
#include "table/seats.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zerov {
namespace {

TEST(SeatRotation, TurnsTheReferenceSeatToTheBottomCentre) {
  struct Case {
    int reference;
    std::vector<int> positions;  ///< of seats 1 to 7
  };
  // With a reference, the position is seat - reference + 4, wrapped into 1 to 7. Around seat 6,
  // seat 1 gives -1 and wraps to 6, while seat 6 itself lands on 4. Reference 0 is a case of its
  // own and turns nothing.
  const Case cases[] = {
      {0, {1, 2, 3, 4, 5, 6, 7}},  // no reference: seat s at position s
      {6, {6, 7, 1, 2, 3, 4, 5}},  // seats 6, 7, 1 ... stand at 4, 5, 6 ...
      {1, {4, 5, 6, 7, 1, 2, 3}}, {7, {5, 6, 7, 1, 2, 3, 4}}, {4, {1, 2, 3, 4, 5, 6, 7}},
  };
  for (const Case& c : cases) {
    for (int seat = 1; seat <= kSeatCount; ++seat) {
      EXPECT_EQ(seat_position(seat, c.reference), c.positions[seat - 1])
          << "seat " << seat << " around " << c.reference;
    }
  }
}

TEST(UserRecord, ReadsTheThirteenFields) {
  // Bets and flags may be empty without spoiling the record, unlike the seat and the user id.
  const auto lucy = parse_user_record("4,10000,Lucy,2,10010,0,2,,,1000,,,");
  ASSERT_TRUE(lucy);
  EXPECT_EQ(lucy->head_image, "4");
  EXPECT_EQ(lucy->coins, 10000);
  EXPECT_EQ(lucy->nickname, "Lucy");
  EXPECT_EQ(lucy->seat, 2);
  EXPECT_EQ(lucy->user_id, 10010);
  EXPECT_EQ(lucy->status, kStatusWaiting);
  EXPECT_FALSE(lucy->hand_bet);
  EXPECT_FALSE(lucy->street_bet);
  EXPECT_EQ(lucy->table_chips, 1000);
  EXPECT_FALSE(lucy->folded || lucy->all_in || lucy->out);

  const auto folded = parse_user_record("h.png,5,Bo,7,12,15,3,400,200,800,1,,1");
  ASSERT_TRUE(folded);
  EXPECT_EQ(folded->vip_level, 15);
  EXPECT_EQ(folded->hand_bet, 400);
  EXPECT_EQ(folded->street_bet, 200);
  EXPECT_TRUE(folded->folded);
  EXPECT_FALSE(folded->all_in);
  EXPECT_TRUE(folded->out);
}

// With extra commas the nickname can be found only by counting two fields from the front and ten
// from the back. The name "a,,b," makes 16 pieces, of which the middle four belong to it.
TEST(UserRecord, ANicknameMayHoldTheSeparator) {
  for (const char* name : {"Lu,cy", ",", "a,,b,", ",Bo"}) {
    const std::string text = std::string("h/a.png,10000,") + name + ",2,10010,15,3,,40,1000,1,,";
    const auto record = parse_user_record(text);
    ASSERT_TRUE(record) << text;
    EXPECT_EQ(record->nickname, name);
    EXPECT_EQ(record->head_image, "h/a.png");
    EXPECT_EQ(record->seat, 2);
    EXPECT_EQ(record->vip_level, 15);
    EXPECT_EQ(record->street_bet, 40);
    EXPECT_EQ(record->table_chips, 1000);
    EXPECT_TRUE(record->folded);
  }
}

TEST(UserRecord, SkipsBadRecords) {
  // Apart from the empty string, each row changes one thing in Lucy's good record. The wrapping
  // seat is 2^32 + 2, which would pass as seat 2 if it were cut to 32 bits before the range check.
  const char* bad[] = {
      "",                                             // one empty field
      "4,10000,Lucy,2,10010,0,2,,,1000,,",            // twelve fields
      "4,10000,Lucy,0,10010,0,2,,,1000,,,",           // seat 0
      "4,10000,Lucy,8,10010,0,2,,,1000,,,",           // seat 8
      "4,10000,Lucy,-1,10010,0,2,,,1000,,,",          // a negative seat
      "4,10000,Lucy,,10010,0,2,,,1000,,,",            // no seat
      "4,10000,Lucy,4294967298,10010,0,2,,,1000,,,",  // a seat that wraps to 2
      "4,10000,Lucy,two,10010,0,2,,,1000,,,",         // a seat in words
      "4,10000,Lucy,2,ten,0,2,,,1000,,,",             // a user id in words
      "4,10000,Lucy,2,,0,2,,,1000,,,",                // no user id
      "4,lots,Lucy,2,10010,0,2,,,1000,,,",            // coins in words
      "4,10000,Lucy,2,10010,0,2,,,1k,,,",             // chips with a unit
      "4,10000,Lucy,2,10010,0,2, 5,,1000,,,",         // a blank in a number
  };
  for (const char* text : bad) EXPECT_FALSE(parse_user_record(text)) << text;
}

}  // namespace
}  // namespace zerov
