// A whole hand driven by the server's messages, with the player's actions through real taps.

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "core/text_util.h"
#include "engine/button.h"
#include "engine/image.h"
#include "engine/label.h"
#include "engine/slider.h"
#include "support/log_lines.h"
#include "table/betting.h"
#include "table/table_fixture.h"
#include "table/ui_card.h"
#include "table/ui_chip_pool.h"
#include "table/ui_player.h"

namespace zerov::testing {
namespace {

/// Seven seats, the player at seat 4 with 2,000; blinds 50/100. Seats 2 and 3 post the blinds.
class HandTest : public TableTest, public ::testing::WithParamInterface<std::pair<int, int>> {
 protected:
  HandTest() : TableTest(GetParam().first, GetParam().second) { seven_seats(); }

  UIPlayer& seat(int number) { return *table().sit_player_list.at(number); }
  std::string stack_label(int number) { return seat(number).get_child("seat.money")->text(); }
  Node* bar(std::string_view path) { return table().speak_statu_widget->get_child(path); }
  /// The last message the client sent.
  game last_sent() {
    const std::vector<game> all = sent();
    return all.empty() ? game{} : all.back();
  }
  void shot(const std::string& moment) {
    const auto [width, height] = GetParam();
    client.driver().run("shot hand_" + moment + "_" + std::to_string(width) + "x" +
                        std::to_string(height) + ".png");
  }
};

TEST_P(HandTest, FromTheDealToThePayout) {
  receive(hand_start({1, 2, 5}));
  EXPECT_EQ(table().round_chip, 100);
  EXPECT_EQ(table().round_raise_chip, 100);
  EXPECT_EQ(table().all_chip, 150);
  EXPECT_EQ(stack_label(2), "950");

  // The own cards, the aces of diamonds and spades: two laps of 0.15 s a card.
  game deal = message(Cmd::SendCard);
  deal.add_back_card(12);
  deal.add_back_card(25);
  receive(deal);
  client.wait(0.15 * 14 + 0.1);
  EXPECT_EQ(seat(4).get_card_size(), 2);
  EXPECT_EQ(seat(6).get_card_size(), 2);
  EXPECT_EQ(seat(4).get_cards()[0]->getOrigin_num(), 12);

  // A raise by the slider: the panel opens at the least raise, 200; three positions up is 500.
  ASSERT_TRUE(bar("call")->visible_in_tree());
  EXPECT_EQ(bar("call.Label_9")->text(), "Call 100");
  client.tap("UIRoomScene.addcall");
  EXPECT_EQ(table().min_rasie_chip, 200);
  EXPECT_EQ(bar("raise_widget.num_up.num")->text(), "200");
  client.driver().run("drag UIRoomScene.raise_widget.slider 0 -91");
  EXPECT_EQ(table().cur_raise_num, 500);
  EXPECT_EQ(bar("raise_widget.num_up.num")->text(), "500");
  shot("preflop");
  client.tap("UIRoomScene.addcall");
  EXPECT_EQ(last_sent().cmd(), static_cast<int>(Cmd::Raise));
  EXPECT_EQ(last_sent().call_amount(), 500);
  EXPECT_FALSE(table().speak_statu_widget->visible());

  receive(action(Cmd::Raise, 4, 500, 5));
  receive(action(Cmd::Call, 5, 500, 6));
  receive(action(Cmd::Fold, 6, 0, 7));
  receive(action(Cmd::Fold, 7, 0, 1));
  receive(action(Cmd::Call, 1, 500, 2));
  receive(action(Cmd::Fold, 2, 0, 3));
  receive(action(Cmd::AllIn, 3, 50, 0));
  EXPECT_EQ(table().round_chip, 500);
  EXPECT_EQ(table().all_chip, 1700);

  // The flop: 2 of diamonds, 3 of spades, 4 of hearts. A check chosen in advance.
  receive(street(2, {0, 14, 28}, {650, 1050}, 5));
  EXPECT_EQ(table().round_chip, 0);
  EXPECT_EQ(table().round_raise_chip, 100);
  client.wait(3);  // the bets land, fly to the pots, and the pots grow
  EXPECT_EQ(table().desk_cards.size(), 3u);
  EXPECT_EQ(table().chip_pool_list.size(), 2u);
  client.tap("UIRoomScene.btn_precheck");
  EXPECT_TRUE(table().is_pre_check);
  shot("flop");
  client.net().sent.clear();
  receive(action(Cmd::Check, 5, 0, 1));
  receive(action(Cmd::Check, 1, 0, 4, {1, 3, 5}));
  client.wait(0.1);
  ASSERT_EQ(sent().size(), 1u);
  EXPECT_EQ(last_sent().cmd(), static_cast<int>(Cmd::Check));
  EXPECT_FALSE(table().speak_statu_widget->visible());
  EXPECT_FALSE(table().is_pre_check);
  receive(action(Cmd::Check, 4, 0, 0));

  // The turn, the 5 of clubs: a quick bet of half the pot of 1,700.
  receive(street(3, {42}, {650, 1050}, 5));
  receive(action(Cmd::Check, 5, 0, 1));
  receive(action(Cmd::Check, 1, 0, 4, {1, 3, 5}));
  client.wait(1);
  client.tap("UIRoomScene.addcall");
  ASSERT_TRUE(bar("shortcut_select2")->visible_in_tree());
  EXPECT_FALSE(bar("check")->visible());
  EXPECT_FALSE(bar("shortcut_select2.double_pot")->touch_enabled());  // above the stack
  shot("turn");
  client.tap("UIRoomScene.half_pot");
  EXPECT_EQ(last_sent().cmd(), static_cast<int>(Cmd::Raise));
  EXPECT_EQ(last_sent().call_amount(), 850);
  receive(action(Cmd::Raise, 4, 850, 5));
  receive(action(Cmd::Fold, 5, 0, 1));
  receive(action(Cmd::Call, 1, 850, 0));

  // The river, the 10 of spades.
  receive(street(4, {21}, {650, 2750}, 1));
  receive(action(Cmd::Check, 1, 0, 4, {1, 3, 5}));
  client.wait(1);
  shot("river");
  client.tap("UIRoomScene.check");
  EXPECT_EQ(last_sent().cmd(), static_cast<int>(Cmd::Check));
  receive(action(Cmd::Check, 4, 0, 0));

  // Seat 3's straight to the seven takes the main pot, the own wheel the side pot.
  game showdown = message(Cmd::OpenCard);
  for (const int n : {1, 3, 4}) showdown.add_indexs(n);
  showdown.set_card_data_list("[{1,[37,50,21,42,28]},{3,[31,30,42,28,14]},{4,[42,28,14,0,12]}]");
  for (const int pattern : {1, 4, 4}) showdown.add_card_type_list(pattern);
  receive(showdown);
  game over = message(Cmd::GameOver);
  for (const int n : {1, 3, 4}) over.add_indexs(n);
  over.set_back_card_list("[{1,[37,50]},{3,[30,31]},{4,[12,25]}]");
  over.add_user_list("3,650");
  over.add_user_list("4,2750");
  for (const std::int64_t value : {1, 13650, 3, 650, 4, 45000}) over.add_values(value);
  receive(over);
  EXPECT_FALSE(table().is_game);
  EXPECT_EQ(UserInfo().goldCoin, 45000);
  EXPECT_EQ(seat(3).get_open_cards().size(), 2u);

  client.wait(2.6);  // the first share: the own side pot, the last pot first
  EXPECT_EQ(table().win_player_list.size(), 1u);
  client.wait(1.5);
  EXPECT_EQ(seat(4).get_chip(), 650 + 2750);
  shot("showdown");
  client.wait(12);
  EXPECT_FALSE(table().allocation_chip);
  const std::pair<int, Chips> stacks[] = {{1, 3650}, {2, 950},  {3, 650}, {4, 3400},
                                          {5, 4500}, {6, 3000}, {7, 3000}};
  for (const auto& [number, chips] : stacks) {
    EXPECT_EQ(seat(number).get_chip(), chips) << "seat " << number;
    EXPECT_EQ(stack_label(number), conventNumToStingWith2(chips).text) << "seat " << number;
  }
  EXPECT_TRUE(table().wait_panel->visible());
  EXPECT_TRUE(table().desk_cards.empty());
}

TEST_P(HandTest, APotOfNothingHoldsNoPayoutUp) {
  struct Case {
    std::vector<Chips> flop_pots;
    std::vector<std::string> winners;  ///< one text a pot
  };
  const Case cases[] = {
      {{200, 0}, {"3,200"}},         // a pot of 0 on the street
      {{200, -5}, {"3,200"}},        // and one below 0
      {{200}, {"3,200", ""}},        // a pot of nothing at the hand's end
      {{200, 0}, {"3,200", "3,0"}},  // both, with a share of nothing
  };
  for (const Case& c : cases) {
    receive(hand_start());
    for (const int folded : {4, 5, 6, 7, 1}) receive(action(Cmd::Fold, folded, 0, folded % 7 + 1));
    receive(action(Cmd::Call, 2, 50, 3));
    receive(action(Cmd::Check, 3, 0, 0));
    receive(street(2, {0, 14, 28}, c.flop_pots, 0));
    game over = message(Cmd::GameOver);
    for (const std::string& text : c.winners) over.add_user_list(text);
    receive(over);
    client.wait(2);
    EXPECT_EQ(table().chip_pool_list.size(), 1u) << "no pot of nothing is drawn";
    client.wait(7);  // paid at the first tick once the board has turned, over at the next
    EXPECT_FALSE(table().allocation_chip) << "the payout is over";
    // Seat 3 wins the blinds back with seat 2's call; every stack is the server's.
    const std::pair<int, Chips> stacks[] = {{1, 5000}, {2, 900},  {3, 250}, {4, 2000},
                                            {5, 5000}, {6, 3000}, {7, 3000}};
    for (const auto& [number, chips] : stacks) {
      EXPECT_EQ(seat(number).get_chip(), chips) << "seat " << number;
      EXPECT_EQ(stack_label(number), conventNumToStingWith2(chips).text) << "seat " << number;
    }
    client.wait(3);  // the table is cleared for the next hand
  }
}

TEST_P(HandTest, AHandStartWithUnequalListsSkipsTheExtraAndPlaysOn) {
  LogLines log;
  game start = message(Cmd::StartGame);
  for (const int n : {2, 3, 9}) start.add_indexs(n);
  for (const Chips posted : {50, 100, 0, 0}) start.add_ante_circle(posted);
  for (const Chips stack : {950, 900}) start.add_amount(stack);
  start.set_small_blind(2);
  start.set_big_blind(3);
  start.set_next_user(4);
  start.set_time(12000);
  start.set_round_num(1);
  receive(start);
  EXPECT_TRUE(log.has("seat 9 of a hand start skipped"));
  EXPECT_TRUE(
      log.has("a hand start with more posts or stacks than seats; the extra ones are skipped"));
  EXPECT_EQ(stack_label(2), "950");
  EXPECT_EQ(stack_label(3), "900");
  EXPECT_TRUE(table().is_up()) << "the table plays on";
}

/// Each seat's turn lights the felt towards that seat: the spotlight has a picture, and its beam
/// points nearer to the acting seat's head than to any other head.
TEST_P(HandTest, TheSpotlightPointsAtEachSeatInTurn) {
  receive(hand_start());
  Node& light = *table().light;
  ASSERT_TRUE(checked_picture_size(light.picture()));
  const auto bearing = [&light](Vec2 point) {
    const Vec2 source = light.to_screen({light.size().width / 2, 0});
    return std::atan2(point.y - source.y, point.x - source.x);
  };
  const auto off_beam = [&](Vec2 point) {
    const Vec2 tip = light.to_screen({light.size().width / 2, light.size().height});
    return std::abs(std::remainder(bearing(point) - bearing(tip), 2 * std::numbers::pi));
  };
  for (int acting = 1; acting <= 7; ++acting) {
    table().player_start_speak(acting, 12000, {});
    ASSERT_TRUE(light.visible()) << "seat " << acting;
    for (int other = 1; other <= 7; ++other) {
      if (other == acting) continue;
      EXPECT_LT(off_beam(seat(acting).head_point()), off_beam(seat(other).head_point()))
          << "seat " << acting << " against " << other;
    }
  }
}

/// A raise far beyond every stack leaves the bar's arithmetic whole: the least raise is the own
/// stack, as the panel shows and the second tap sends.
TEST_F(TableTest, ARaiseNearTheLargestAmountLeavesTheRaisePanelAtTheStack) {
  seven_seats();
  constexpr Chips kHuge = (Chips{1} << 62) + 100;
  arrive({hand_start({1, 2, 5}), action(Cmd::Call, 4, 100, 5), action(Cmd::Raise, 5, kHuge, 6)});
  for (const int folded : {6, 7, 1, 2}) arrive({action(Cmd::Fold, folded, 0, folded % 7 + 1)});
  arrive({action(Cmd::Fold, 3, 0, 4, {1, 2, 4, 5})});
  ASSERT_TRUE(table().own_turn());
  Node& bar = *table().speak_statu_widget;
  client.wait(0.2);  // the bar slides in
  client.tap("UIRoomScene.addcall");
  EXPECT_EQ(table().min_rasie_chip, 1900);
  EXPECT_EQ(bar.child("raise_widget.num_up.num").text(), "1900");
  client.tap("UIRoomScene.addcall");
  const std::vector<game> all = sent();
  ASSERT_FALSE(all.empty());
  EXPECT_EQ(all.back().cmd(), static_cast<int>(Cmd::Raise));
  EXPECT_EQ(all.back().call_amount(), 1900);
}

INSTANTIATE_TEST_SUITE_P(Sizes, HandTest,
                         ::testing::Values(std::pair{1280, 640}, std::pair{1280, 720},
                                           std::pair{1024, 768}));

}  // namespace
}  // namespace zerov::testing
