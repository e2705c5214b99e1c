/*
 * Plays the end of a sit-and-go through a simulated client: results come in as messages, wait
 * while a payout is running, then mark seats and open the lose or win panel. The fixture joins a
 * level 1 table and seats the player at 3, so a result for seat 3 is the own one. payout_runs()
 * and payout_ends() open and shut the gate by setting and clearing the table's payout timer. After
 * each change the tests wait briefly, because the table acts on a result later than it arrives.
 */
#include <fmt/core.h>
#include <gtest/gtest.h>

#include "core/texts.h"
#include "engine/timer.h"
#include "lobby/menu_scene.h"
#include "lobby/ui_sng_game_list.h"
#include "lobby/ui_sng_result.h"
#include "table/table_fixture.h"

namespace zerov::testing {
namespace {

/// A sit-and-go table of level 1 with the player at seat 3 and two others.
class SngTable : public TableTest {
 protected:
  // The order matters: the joining screen carries the level, the room state then brings up the
  // table with the others, and the sit-down reply puts the player on seat 3.
  SngTable() {
    the<UIWaitPanel>().show({.sng_room = 1});
    receive(room_state({record(2, 10, "Lucy"), record(5, 11, "Bo")}));
    game seated = message(Cmd::SitDown);
    seated.set_is_success(true);
    seated.add_user_list(record(3, kOwnId, "Ann"));
    receive(seated);
  }

  // The value field holds the finishing place for a result, but the new small blind for a blind
  // rise.
  static game result(Cmd cmd, int seat, int place) {
    game msg = message(cmd);
    msg.set_index(seat);
    msg.set_value(place);
    return msg;
  }

  /// Stands in for the hand's payout: the gate is the payout timer's presence.
  void payout_runs() {
    // The callback is empty and the period of 100 seconds outlasts the waits here; only the
    // timer's existence counts.
    table().allocation_chip = Timer::every(100, [] {});
  }
  void payout_ends() { table().allocation_chip.reset(); }

  UIPlayer& seat(int number) { return *table().sit_player_list.at(number); }
};

TEST_F(SngTable, KnockOutsWaitForThePayoutAndMarkTogether) {
  ASSERT_TRUE(table().is_sng);
  ASSERT_EQ(table().seat_id, 3);
  payout_runs();
  // Both results must be held back while the payout runs, then take effect in the same step once
  // it ends.
  receive(result(Cmd::SngLose, 2, 6));
  receive(result(Cmd::SngLose, 5, 5));
  receive(result(Cmd::SngLose, 4, 4));  // no widget there: nothing to mark
  client.wait(1);
  EXPECT_FALSE(seat(2).get_sng_out());
  // Two entries, not three: the result for the empty seat 4 is not queued.
  EXPECT_EQ(table().wait_sng_out_list.size(), 2u);
  payout_ends();
  client.wait(0.1);
  EXPECT_TRUE(seat(2).get_sng_out());
  EXPECT_TRUE(seat(5).get_sng_out());
  EXPECT_FALSE(seat(3).get_sng_out());
  EXPECT_TRUE(table().wait_sng_out_list.empty());
  // Once the list is empty the waiting check must stop too.
  EXPECT_FALSE(table().schedule_sng_other_lose_);
  EXPECT_FALSE(the<UISNGGameLose>().is_up());
}

TEST_F(SngTable, OwnKnockOutOpensTheLosePanelWhoseWatchButtonCloses) {
  receive(result(Cmd::SngLose, 3, 6));
  // No payout is running here, so a tenth of a second is enough for the mark and the panel.
  client.wait(0.1);
  EXPECT_TRUE(seat(3).get_sng_out());
  ASSERT_TRUE(the<UISNGGameLose>().is_up());
  EXPECT_EQ(the<UISNGGameLose>().room_id, 1);
  EXPECT_EQ(client.at("UISNGGameLose.Label_17").text(), String_table(Text::SngKnockedOut));
  client.driver().run("shot sng_lose.png");
  client.tap("UISNGGameLose.btn_look");
  EXPECT_FALSE(the<UISNGGameLose>().is_up());
  EXPECT_TRUE(table().is_up());
}

TEST_F(SngTable, PrizePlacesShowTheLevelsPrizeAfterThePayout) {
  for (const auto& [place, prize, caption] :
       {std::tuple{1, "2000", Text::SngFirstPlace}, {2, "1000", Text::SngSecondPlace}}) {
    // Clears the panel of the first round, so the check during the second payout cannot see the
    // old one.
    the<UISNGGameWin>().hide();
    payout_runs();
    receive(result(Cmd::GameOverKnockout, 3, place));
    // The game counts as over as soon as the result arrives; only the panel waits for the payout.
    EXPECT_TRUE(table().is_sng_over);
    client.wait(0.5);
    EXPECT_FALSE(the<UISNGGameWin>().is_up());
    payout_ends();
    client.wait(0.1);
    ASSERT_TRUE(the<UISNGGameWin>().is_up()) << place;
    EXPECT_EQ(client.at("UISNGGameWin.Panel_6.num").text(), prize);
    EXPECT_EQ(client.at("UISNGGameWin.Panel_9.rank").text(), String_table(caption));
    client.driver().run(fmt::format("shot sng_win_{}.png", place));
  }
  // Play again joins the same level from a new scene, chips or not.
  client.net().sent.clear();
  client.tap("UISNGGameWin.btn_back");
  EXPECT_FALSE(table().is_up());
  ASSERT_TRUE(the<UIWaitPanel>().is_up());
  EXPECT_EQ(the<UIWaitPanel>().args.sng_room, 1);
  // The sign-up must be the only message.
  ASSERT_EQ(sent().size(), 1u);  // no leave command for the finished table
  EXPECT_EQ(sent().front().cmd(), static_cast<int>(Cmd::SngSignUp));
  EXPECT_EQ(sent().front().room(), 21);
  // A refused sign-up leaves the joining screen up.
  game refused = message(Cmd::SngSignUp);
  // A refusal shows a tip but must not close the joining screen.
  refused.set_is_success(false);
  refused.set_return_code(20004);
  receive(refused);
  client.wait(0.5);
  EXPECT_TRUE(the<UIWaitPanel>().is_up());
  EXPECT_TRUE(client.find("game_tips"));
}

TEST_F(SngTable, TheWinPanelLeadsBackToTheList) {
  receive(result(Cmd::GameOverKnockout, 3, 1));
  client.wait(0.1);
  client.tap("UISNGGameWin.btn_look");
  EXPECT_FALSE(table().is_up());
  EXPECT_TRUE(the<UISNGGameList>().is_up());
  EXPECT_FALSE(the<MenuScene>().panel()->visible());
}

TEST_F(SngTable, ALowPlaceMarksTheSeatAndAWatcherReturnsToTheList) {
  // Fourth place has no prize, so the first result marks the seat and opens the lose panel instead
  // of the win panel.
  receive(result(Cmd::GameOverKnockout, 3, 4));
  client.wait(0.1);
  EXPECT_TRUE(seat(3).get_sng_out());
  EXPECT_TRUE(the<UISNGGameLose>().is_up());
  // A result for a seat already out: the list replaces the table.
  receive(result(Cmd::GameOverKnockout, 3, 4));
  // The same message now finds the seat already marked, and that alone changes the outcome from a
  // panel to leaving the table.
  client.wait(0.1);
  EXPECT_FALSE(table().is_up());
  EXPECT_TRUE(the<UISNGGameList>().is_up());
}

TEST_F(SngTable, ABlindRiseIsABannerOnly) {
  const Chips small = table().s_blind_chip;
  receive(result(Cmd::KnockoutAddBlind, 0, 50));
  Node* banner = client.find("game_tips");
  ASSERT_TRUE(banner);
  // The message carries the small blind of 50, and the banner adds the big blind as its double,
  // 100.
  EXPECT_NE(client.at("game_tips").children().front()->text().find("50/100"), std::string::npos);
  // The table's own blind must keep its earlier value, since this message only announces the rise.
  EXPECT_EQ(table().s_blind_chip, small);
}

}  // namespace
}  // namespace zerov::testing
