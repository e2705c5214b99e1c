// Messages that come late, early or in one read with the next: each acts only on the turn,
// street, seat occupant and seat it was meant for.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/label.h"
#include "table/table_fixture.h"
#include "table/ui_chip_pool.h"
#include "table/ui_player.h"

namespace zerov::testing {
namespace {

/// The seven seats of the fixture.
class MessageOrder : public TableTest {
 protected:
  MessageOrder() { seven_seats(); }

  UIPlayer& seat(int number) { return *table().sit_player_list.at(number); }
  Node* bar(std::string_view path) { return table().speak_statu_widget->get_child(path); }

  /// The hand dealt, and the pre-flop played to the flop: seats 2, 3, 4 and 5 in for 100 each.
  void to_the_flop() {
    receive(hand_start({1, 2, 5}));
    game deal = message(Cmd::SendCard);
    deal.add_back_card(12);
    deal.add_back_card(25);
    receive(deal);
    client.wait(2.5);
    receive(action(Cmd::Call, 4, 100, 5));
    receive(action(Cmd::Call, 5, 100, 6));
    for (const int folded : {6, 7, 1}) receive(action(Cmd::Fold, folded, 0, folded % 7 + 1));
    receive(action(Cmd::Call, 2, 50, 3));
    receive(action(Cmd::Check, 3, 0, 0));
    client.wait(1);
  }
};

// The street's end and the next street's first bet

class BetWithTheStreetsEnd : public MessageOrder, public ::testing::WithParamInterface<double> {};

TEST_P(BetWithTheStreetsEnd, StaysWithItsSeatLabelledAndCounted) {
  to_the_flop();
  const game flop = street(2, {0, 14, 28}, {400}, 2);
  const game bet = action(Cmd::Raise, 2, 100, 5);
  if (GetParam() == 0) {
    arrive({flop, bet});
  } else {
    arrive({flop});
    client.wait(GetParam());
    arrive({bet});
  }
  client.wait(3);  // the pre-flop's chips have flown and the pot has grown

  ASSERT_TRUE(table().chip_pool_list.contains(1));
  EXPECT_EQ(table().chip_pool_list.at(1)->get_chip(), 400);
  EXPECT_EQ(seat(2).get_round_chip(), 100);
  Node* label = seat(2).get_child("seat.chip");
  ASSERT_NE(label, nullptr);
  EXPECT_TRUE(label->visible_in_tree());
  EXPECT_EQ(label->opacity(), 255);
  EXPECT_EQ(seat(2).get_child("seat.chip.num")->text(), "100");
  EXPECT_FALSE(seat(2).get_child("seat.chip_node")->children().empty()) << "its chips are drawn";
  EXPECT_EQ(table().round_chip, 100);

  // Seat 5 raises to 300 and seat 2 puts 500 more in, 600 in all: 600 to call, 900 at least.
  receive(action(Cmd::Raise, 5, 300, 2));
  receive(action(Cmd::Raise, 2, 500, 4, {1, 2, 5}));
  EXPECT_EQ(bar("call.Label_9")->text(), "Call 600");
  client.wait(0.2);
  client.tap("UIRoomScene.addcall");
  EXPECT_EQ(table().min_rasie_chip, 900);
}

INSTANTIATE_TEST_SUITE_P(Delays, BetWithTheStreetsEnd, ::testing::Values(0.0, 0.06, 0.12));

}  // namespace
}  // namespace zerov::testing
