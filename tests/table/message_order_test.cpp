// Messages that come late, early or in one read with the next: each acts only on the turn,
// street, seat occupant and seat it was meant for.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "account/configuration.h"
#include "engine/label.h"
#include "table/table_fixture.h"
#include "table/ui_card.h"
#include "table/ui_chip_pool.h"
#include "table/ui_player.h"
#include "table/ui_player_brief_info.h"
#include "table/ui_setting.h"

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
    own_turn_up();
    receive(action(Cmd::Call, 4, 100, 5));
    receive(action(Cmd::Call, 5, 100, 6));
    for (const int folded : {6, 7, 1}) receive(action(Cmd::Fold, folded, 0, folded % 7 + 1));
    receive(action(Cmd::Call, 2, 50, 3));
    receive(action(Cmd::Check, 3, 0, 0));
    client.wait(1);
  }

  /// The bar and the pre-action bar, as they are drawn.
  bool bar_drawn() { return table().speak_statu_widget->visible_in_tree(); }
  bool pre_bar_drawn() { return table().pre_speak_statu_widget->visible_in_tree(); }

  /// A resume reply of the pre-flop: every seat still in, seat `next` to act.
  game resume(int next, const std::string& own_record = "me.png,42000,Ann,4,4711,0,3,,,2000,,,") {
    game reply = message(Cmd::Resume);
    reply.set_is_success(true);
    reply.set_round_num(1);
    reply.set_next_user(next);
    reply.set_time(9000);
    for (const int code : {1, 2, 5}) reply.add_button_list(code);
    reply.add_amount(150);
    for (const int code : {12, 25}) reply.add_back_card(code);
    reply.add_user_list(record(1, 11, "Lucy", 3, ",,5000,,,"));
    reply.add_user_list(record(2, 12, "Bo", 3, "50,50,900,,,"));
    reply.add_user_list(record(3, 13, "Cy", 3, "100,100,50,,,"));
    if (!own_record.empty()) reply.add_user_list(own_record);
    reply.add_user_list(record(5, 15, "Dee", 3, ",,5000,,,"));
    return reply;
  }

  /// The hand started and dealt, with the own turn running and the bar up.
  void own_turn_up() {
    receive(hand_start({1, 2, 5}));
    game deal = message(Cmd::SendCard);
    deal.add_back_card(12);
    deal.add_back_card(25);
    receive(deal);
    client.wait(2.5);
    ASSERT_TRUE(bar_drawn());
    client.net().sent.clear();
  }

  /// Runs frames, failing at the first that draws both bars.
  void never_both(Seconds seconds) {
    for (Seconds waited = 0; waited < seconds; waited += 1.0 / 40) {
      ASSERT_FALSE(bar_drawn() && pre_bar_drawn()) << "both bars drawn at " << waited << " s";
      client.wait(1.0 / 40);
    }
  }
};

// The turn moving away from the own seat

TEST_F(MessageOrder, AfterAResumeTheBarIsUpExactlyWhenTheOwnSeatIsToAct) {
  struct Case {
    int next;  ///< the seat the resume names to act, 0 none
    bool bar;
  };
  for (const Case c : {Case{5, false}, Case{0, false}, Case{4, true}}) {
    SCOPED_TRACE(::testing::Message() << "resume naming seat " << c.next);
    own_turn_up();
    arrive({resume(c.next)});
    client.wait(0.5);
    EXPECT_EQ(bar_drawn(), c.bar);
    EXPECT_EQ(client.find("UIRoomScene.giveup") != nullptr, c.bar);
    EXPECT_TRUE(sent().empty());
    receive(message(Cmd::GameOver));
    client.wait(3);
  }
}

TEST_F(MessageOrder, AStreetsEndNamingAnotherSeatTakesTheBarDownForThePreActions) {
  own_turn_up();
  arrive({street(2, {0, 14, 28}, {300}, 5)});
  never_both(1);
  EXPECT_FALSE(bar_drawn());
  EXPECT_TRUE(pre_bar_drawn());
  EXPECT_EQ(seat(4).seat().get_child("progress"), nullptr) << "the own turn's ring went with it";
  EXPECT_NE(seat(5).seat().get_child("progress"), nullptr);
  // And back the other way: the own turn takes the corner from the pre-action bar.
  arrive({action(Cmd::Check, 5, 0, 4, {1, 3, 5})});
  never_both(1);
  EXPECT_TRUE(bar_drawn());
}

TEST_F(MessageOrder, ATapDuringTheBarsSlideOutLeavesItDown) {
  own_turn_up();
  client.tap("UIRoomScene.addcall");  // the raise panel with its quick bets
  ASSERT_NE(client.find("UIRoomScene.shortcut_select1"), nullptr);
  // The own raise is reported and seat 5's turn starts: the bar slides out for 0.2 s.
  arrive({action(Cmd::Raise, 4, 300, 5, {2, 4, 5})});
  client.wait(0.05);
  client.tap("UIRoomScene.btn_cardtype");
  client.tap("UIRoomScene.shortcut_select1.x5_blind");  // the bar is still on its way out
  client.wait(0.5);
  EXPECT_FALSE(bar_drawn());
  EXPECT_EQ(client.find("UIRoomScene.giveup"), nullptr);
  EXPECT_TRUE(sent().empty()) << "no raise out of turn";
}

// The seats after a resume

TEST_F(MessageOrder, ASeatTakenByAnotherPlayerWhileTheSocketWasDownShowsTheNewPlayer) {
  own_turn_up();
  the<configuration>().add_masker(15);  // Dee, who has gone, was muted
  game reply = resume(4);
  reply.set_user_list(4, "g.png,9000,Gus,5,25,0,3,,,4000,,,");  // seat 5 is now Gus's
  arrive({reply});

  UIPlayer& taken = seat(5);
  EXPECT_EQ(taken.get_name(), "Gus");
  EXPECT_EQ(taken.get_useid(), 25);
  EXPECT_TRUE(taken.get_head_image().ends_with("/g.png")) << taken.get_head_image();
  EXPECT_EQ(taken.get_chip(), 4000);
  game line = message(Cmd::Chat);
  line.set_is_success(true);
  line.set_index(5);
  line.set_msg("hi all");
  arrive({line});
  ASSERT_FALSE(table().chat_list.empty());
  EXPECT_EQ(table().chat_list.back().name, "Gus");
  EXPECT_EQ(table().chat_list.back().user_id, 25);
  EXPECT_TRUE(taken.get_child("seat.chat")->visible()) << "Gus is not muted";
  client.tap("UIRoomScene.UIPlayer#5.seat.head");
  EXPECT_EQ(the<UIPlayerBriefInfo>().user_id, 25);
}

TEST_F(MessageOrder, AResumeWithoutTheOwnSeatLeavesThePlayerStanding) {
  own_turn_up();
  client.tap("UIRoomScene.btn_set");  // the top-up panel, open as the socket drops
  ASSERT_TRUE(the<UISetting>().is_up());
  ASSERT_TRUE(the<UISetting>().can_do);
  arrive({resume(5, "")});
  client.wait(0.5);

  EXPECT_TRUE(table().is_stand);
  EXPECT_FALSE(table().seat_id);
  EXPECT_FALSE(table().sit_player_list.contains(4));
  EXPECT_FALSE(bar_drawn());
  EXPECT_FALSE(pre_bar_drawn());
  EXPECT_FALSE(the<UISetting>().is_up()) << "no top-up for a seat that is gone";
  EXPECT_TRUE(table().btn_invite_list.empty());
  const auto sit_down_on = [this](int number) {
    return std::ranges::any_of(table().btn_sitdown_list,
                               [number](const auto& button) { return button->tag() == number; });
  };
  EXPECT_TRUE(sit_down_on(4));
  EXPECT_TRUE(sit_down_on(6));
  EXPECT_EQ(client.find("UIRoomScene.btn_set"), nullptr);
  // A sit-down panel open for a seat that someone takes goes too.
  client.tap("UIRoomScene.btn_down#6");
  ASSERT_TRUE(the<UISetting>().is_up());
  game sat = message(Cmd::SitDown);
  sat.set_is_success(true);
  sat.add_user_list(record(6, 26, "Hal", 2, ",,2000,,,"));
  arrive({sat});
  EXPECT_FALSE(the<UISetting>().is_up());
}

// What an earlier street or hand left

TEST_F(MessageOrder, AStreetsEndAndTheHandsEndInOneReadDrawTheHandsPots) {
  to_the_flop();
  game over = message(Cmd::GameOver);
  over.add_user_list("2,400");
  over.add_user_list("2,1800");
  arrive({street(2, {0, 14, 28}, {400}, 2), action(Cmd::AllIn, 2, 900, 5),
          action(Cmd::Call, 5, 900, 0), over});
  client.wait(3);
  ASSERT_EQ(table().chip_pool_list.size(), 2u);
  EXPECT_EQ(table().chip_pool_list.at(1)->get_chip(), 400);
  EXPECT_EQ(table().chip_pool_list.at(2)->get_chip(), 1800);
}

TEST_F(MessageOrder, ANewHandTakesNothingOfTheLastOnesBoardBetsOrShownCards) {
  to_the_flop();
  // The showdown's five board cards are still to turn as the next hand starts.
  game showdown = message(Cmd::OpenCard);
  for (const int code : {0, 14, 28, 42, 21}) showdown.add_public_card(code);
  game over = message(Cmd::GameOver);
  over.add_user_list("4,400");
  game shown = message(Cmd::ShowCard);  // the last hand's, late
  shown.set_index(5);
  shown.add_back_card(7);
  shown.add_back_card(8);
  arrive({showdown, over, hand_start(), shown});
  client.wait(2);
  EXPECT_TRUE(table().desk_cards.empty());
  EXPECT_TRUE(table().schedule_desk_cards.empty());
  EXPECT_TRUE(seat(5).get_open_cards().empty());

  // A resume in a hand whose end never comes here: the next hand starts afresh all the same.
  game reply = resume(5);
  reply.set_round_num(2);
  reply.set_user_list(1, record(2, 12, "Bo", 3, "400,300,600,,,"));
  for (const int code : {0, 14, 28}) reply.add_public_card(code);
  arrive({reply});
  ASSERT_EQ(table().desk_cards.size(), 3u);
  ASSERT_EQ(table().round_chip, 300);
  arrive({hand_start({1, 2, 5})});
  EXPECT_TRUE(table().desk_cards.empty());
  EXPECT_EQ(table().round_chip, 100);
  EXPECT_EQ(table().all_chip, 150);
}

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

/// Whether a seat's bet label is drawn, and how opaque.
double label_opacity(UIPlayer& player) {
  Node* label = player.get_child("seat.chip");
  return label && label->visible_in_tree() ? label->opacity() : 0;
}

// A second bet of the same seat while its label still fades in

class SecondBet : public MessageOrder, public ::testing::WithParamInterface<double> {};

TEST_P(SecondBet, LeavesTheLabelDrawnWhole) {
  // The small blind of seat 2 posts 50 with the hand's start and puts 50 more in within the
  // label's fade-in, or with it in one read.
  const game call = action(Cmd::Call, 2, 50, 3);
  if (GetParam() == 0) {
    arrive({hand_start(), call});
  } else {
    arrive({hand_start()});
    client.wait(GetParam());
    arrive({call});
  }
  client.wait(1);
  EXPECT_EQ(label_opacity(seat(2)), 255);
  EXPECT_EQ(seat(2).get_child("seat.chip.num")->text(), "100");
}

INSTANTIATE_TEST_SUITE_P(Delays, SecondBet, ::testing::Values(0.0, 0.03));

// A fold of the own seat while its cards are still dealt

TEST_F(MessageOrder, AFoldDuringTheDealShadesTheOwnCardsWhenTheyLand) {
  // Seven seats from position 1: the own seat's cards come 0.6 s and 1.65 s after the deal's
  // start; the fold comes before the first, or between the two.
  for (const Seconds fold_at : {0.3, 1.0}) {
    SCOPED_TRACE(::testing::Message() << "fold at " << fold_at << " s");
    receive(hand_start({1, 2, 5}));
    game deal = message(Cmd::SendCard);
    deal.add_back_card(12);
    deal.add_back_card(25);
    arrive({deal});
    client.wait(fold_at);
    arrive({action(Cmd::Fold, 4, 0, 5)});
    client.wait(2);
    ASSERT_EQ(seat(4).get_card_size(), 2);
    for (const auto& card : seat(4).get_cards()) {
      ASSERT_TRUE(card);
      EXPECT_EQ(card->effect(), "res/temp/cardback_shadow.png");
    }
    receive(message(Cmd::GameOver));
    client.wait(3);
  }
}

TEST_F(MessageOrder, ASeatLeavingDuringTheDealLeavesTheOwnHandNamedAtItsEnd) {
  receive(hand_start({1, 2, 5}));
  game deal = message(Cmd::SendCard);
  deal.add_back_card(12);
  deal.add_back_card(25);
  arrive({deal});
  client.wait(0.3);
  game stood = message(Cmd::StandUp);
  stood.set_index(1);
  stood.set_return_code(1);
  arrive({stood});
  client.wait(3);
  ASSERT_EQ(seat(4).get_card_size(), 2);
  EXPECT_TRUE(seat(4).get_child("seat.temp_patterns")->visible());
}

// A resume during the last hand's payout

class ResumeInPayout : public MessageOrder {
 protected:
  /// The hand played to the flop and ended with two shares for seat 2 and one for seat 5, 1,000
  /// in all: the payout runs 7.5 s; `wait` seconds of it have gone.
  void pay_out(Seconds wait) {
    to_the_flop();
    game over = message(Cmd::GameOver);
    over.add_user_list("2,200,5,200");
    over.add_user_list("2,600");
    arrive({street(2, {0, 14, 28}, {400}, 2), over});
    client.wait(wait);
    ASSERT_TRUE(table().allocation_chip);
  }
};

TEST_F(ResumeInPayout, NamingTheNextHandEndsThePayout) {
  pay_out(3);              // seat 2 has its 600, two shares are still to pay
  game reply = resume(5);  // the next hand's pre-flop: pot 150, seat 2 on 900
  arrive({reply});
  client.wait(8);
  EXPECT_FALSE(table().allocation_chip);
  EXPECT_TRUE(table().win_player_list.empty());
  EXPECT_TRUE(table().is_game);
  ASSERT_TRUE(table().chip_pool_list.contains(1));
  EXPECT_EQ(table().chip_pool_list.at(1)->get_chip(), 150);
  EXPECT_EQ(table().chip_pool_list.size(), 1u);
  EXPECT_EQ(seat(2).get_chip(), 900);
  EXPECT_EQ(seat(5).get_chip(), 5000);
  for (const int number : {2, 5}) {
    EXPECT_FALSE(seat(number).get_child("seat.patterns")->visible()) << "seat " << number;
  }
}

TEST_F(ResumeInPayout, NamingTheEndedHandLetsTheTableBeResetAfterIt) {
  pay_out(1);
  // The server still reports the ended hand's seats as playing, but names no seat to act.
  game reply = resume(0);
  reply.clear_button_list();
  reply.clear_back_card();
  reply.clear_amount();
  arrive({reply});
  EXPECT_FALSE(table().is_game);
  client.wait(12);
  EXPECT_TRUE(table().wait_panel->visible()) << "the table was reset after the payout";
  game shown = message(Cmd::ShowCard);
  shown.set_index(5);
  shown.add_back_card(7);
  shown.add_back_card(8);
  arrive({shown});
  EXPECT_EQ(seat(5).get_open_cards().size(), 2u);
}

// The own sit-down while a watched hand runs, which turns every seat

class SitDownInWatchedHand : public TableTest, public ::testing::WithParamInterface<double> {
 protected:
  SitDownInWatchedHand() {
    // Seats 4 and 7 are free; the player watches and then sits at seat 7, which turns the view
    // by three positions.
    enter(room_state({record(1, 11, "Lucy", 2, ",,5000,,,"), record(2, 12, "Bo", 2, ",,1000,,,"),
                      record(3, 13, "Cy", 2, ",,1000,,,"), record(5, 15, "Dee", 2, ",,5000,,,"),
                      record(6, 16, "Eve", 2, ",,3000,,,")}));
  }

  UIPlayer& seat(int number) { return *table().sit_player_list.at(number); }

  static game start() {
    game made = message(Cmd::StartGame);
    for (const int number : kInHand) made.add_indexs(number);
    for (const Chips posted : {0, 50, 100, 0, 0}) made.add_ante_circle(posted);
    for (const Chips stack : {5000, 950, 900, 5000, 3000}) made.add_amount(stack);
    made.set_banker(1);
    made.set_small_blind(2);
    made.set_big_blind(3);
    made.set_next_user(5);
    made.set_time(12000);
    made.set_round_num(1);
    return made;
  }

  static game sit_down_at_7() {
    game sat = message(Cmd::SitDown);
    sat.set_is_success(true);
    sat.add_user_list("me.png,42000,Ann,7,4711,0,2,,,2000,,,");
    return sat;
  }

  static constexpr int kInHand[] = {1, 2, 3, 5, 6};
};

TEST_P(SitDownInWatchedHand, DuringTheDealGivesEverySeatTwoCards) {
  arrive({start()});
  client.wait(GetParam());
  arrive({sit_down_at_7()});
  client.wait(3);
  ASSERT_EQ(table().seat_id, 7);
  for (const int number : kInHand) EXPECT_EQ(seat(number).get_card_size(), 2) << number;
  EXPECT_EQ(seat(7).get_card_size(), 0);
}

TEST_P(SitDownInWatchedHand, DuringTheStreetsCollectionLeavesNoBetLabelUp) {
  arrive({start()});
  client.wait(2);
  for (const int number : {5, 6, 1}) receive(action(Cmd::Call, number, 100, number % 7 + 1));
  // The last call's chips still fly as the street ends; the sit-down comes with them, or while
  // the street's chips fly to the pot.
  const std::vector<game> end = {action(Cmd::Call, 2, 50, 3), action(Cmd::Check, 3, 0, 0),
                                 street(2, {0, 14, 28}, {500}, 2)};
  if (GetParam() == 0) {
    std::vector<game> read = end;
    read.push_back(sit_down_at_7());
    arrive(read);
  } else {
    arrive(end);
    client.wait(GetParam());
    arrive({sit_down_at_7()});
  }
  client.wait(3);
  for (const int number : kInHand) {
    EXPECT_EQ(seat(number).get_round_chip(), 0) << number;
    EXPECT_EQ(label_opacity(seat(number)), 0) << number;
  }
  ASSERT_EQ(table().chip_pool_list.size(), 1u);
  EXPECT_EQ(table().chip_pool_list.at(1)->get_chip(), 500);

  // The next street's bet shows whole at the turned seat.
  receive(action(Cmd::Raise, 2, 200, 3));
  client.wait(1);
  EXPECT_EQ(label_opacity(seat(2)), 255);
  EXPECT_EQ(seat(2).get_child("seat.chip.num")->text(), "200");
}

INSTANTIATE_TEST_SUITE_P(Moments, SitDownInWatchedHand, ::testing::Values(0.0, 0.5, 0.85, 1.2));

TEST_F(SitDownInWatchedHand, TakesTheFoldedCardsStillFlyingOffTheTable) {
  arrive({start()});
  client.wait(2);
  arrive({action(Cmd::Fold, 5, 0, 6)});
  client.wait(0.05);
  arrive({sit_down_at_7()});
  const auto cards = [this] {
    return std::ranges::count_if(seat(5).seat().children(), [](const auto& child) {
      return dynamic_cast<const UICard*>(child.get()) != nullptr;
    });
  };
  EXPECT_EQ(cards(), 0);
}

TEST_F(SitDownInWatchedHand, DuringThePayoutSendsTheWonChipsToTheWinnersNewPlace) {
  arrive({start()});
  client.wait(1);
  game over = message(Cmd::GameOver);
  over.add_user_list("5,150");
  arrive({over});
  // The chip that leaves the pot for seat 5 fades out on its way.
  const auto flying = [this]() -> Node* {
    if (!table().chip_pool_list.contains(1) || !table().chip_pool_list.at(1)) return nullptr;
    for (const auto& chip : table().chip_pool_list.at(1)->child("chip_item").children()) {
      if (chip->opacity() > 0 && chip->opacity() < 250) return chip.get();
    }
    return nullptr;
  };
  for (int frame = 0; frame < 400 && !flying(); ++frame) client.wait(1.0 / 40);
  ASSERT_NE(flying(), nullptr);
  const Vec2 old_head = seat(5).head_point();
  arrive({sit_down_at_7()});
  ASSERT_NE(seat(5).head_point(), old_head);
  client.wait(0.85);
  Node* chip = flying();
  ASSERT_NE(chip, nullptr);
  const Vec2 off = chip->screen_position() - seat(5).head_point();
  EXPECT_LT(std::hypot(off.x, off.y), 10) << off.x << ", " << off.y;
}

TEST_F(MessageOrder, AHandsStartTakesAFlipStillTurningOffTheBoard) {
  to_the_flop();
  arrive({street(2, {0, 14, 28}, {400}, 2)});
  const auto turning = [this] {
    return std::ranges::count_if(table().back->children(), [](const auto& child) {
      return dynamic_cast<const UICard*>(child.get()) != nullptr && child->visible() &&
             child->scale().x > 1;
    });
  };
  for (int frame = 0; frame < 40 && turning() == 0; ++frame) client.wait(1.0 / 40);
  ASSERT_GT(turning(), 0);
  arrive({hand_start()});
  EXPECT_EQ(turning(), 0);
}

}  // namespace
}  // namespace zerov::testing
