/*
 * Follows a table from the join command to the return to the lobby, with server messages fed in by
 * hand. A room state opens the table for a watcher, and a sit-down reply then turns the view so
 * that the own seat stands at position 4. Seat numbers come from the server and positions are
 * places on the screen; the two are equal until the view turns, and several tests check that
 * everything keyed by position moves along. Other tests cover resizing, restarting and leaving,
 * and the last one measures and pictures a full table at three window sizes.
 */
#include <gtest/gtest.h>

#include <set>

#include "core/ui_common.h"
#include "engine/label.h"
#include "lobby/menu_scene.h"
#include "table/nroominfo.h"
#include "table/seats.h"
#include "table/table_fixture.h"
#include "table/ui_player.h"

namespace zerov::testing {
namespace {

// Joining

TEST_F(TableTest, EachWayInSendsItsJoinCommand) {
  // One way into a table and the message it must send. A field left at 0 must stay unset in the
  // message.
  struct Case {
    JoinArgs args;
    Cmd cmd;
    int room = 0;
    int desk = 0;
    std::int64_t user = 0;
  };
  // When several arguments are set, the row shows which one counts: with both a player to watch
  // and an inviter, the message names 77 and not 88. The room to return to is not sent: the last
  // row expects 122, not 12.
  const Case cases[] = {
      {{}, Cmd::QuickStart},
      {{.id = 5, .room = 12}, Cmd::JoinTable, 12, 5},
      {{.guanzhan_id = 77, .invite_id = 88}, Cmd::WatchPlayer, 0, 0, 77},
      {{.invite_id = 88}, Cmd::JoinInviter, 0, 0, 88},
      {{.sng_room = 3}, Cmd::SngSignUp, 23},
      {{.mtt_room = 9}, Cmd::TournamentJoin, 9},
      {{.is_change = true}, Cmd::ChangeTable},
      {{.level_type = 122, .return_room = 12}, Cmd::JoinByLevel, 122},
  };
  for (const Case& c : cases) {
    // A joining screen that is already up sends nothing more, so each case needs a fresh scene and
    // an empty list of sent messages.
    Scene::create();
    client.net().sent.clear();
    the<UIWaitPanel>().show(c.args);
    const auto messages = sent();
    ASSERT_EQ(messages.size(), 1u) << static_cast<int>(c.cmd);
    const game& join = messages[0];
    EXPECT_EQ(join.cmd(), static_cast<int>(c.cmd));
    EXPECT_EQ(join.token(), "t0ken");
    EXPECT_EQ(join.room(), c.room);
    EXPECT_EQ(join.desk(), c.desk);
    EXPECT_EQ(join.user_id(), c.user);
    EXPECT_TRUE(client.find(kJoinSpinnerName)) << static_cast<int>(c.cmd);
  }
}

TEST_F(TableTest, JoiningScreenSendsOnceAndTheTutorialNothing) {
  the<UIWaitPanel>().show({.sng_room = 3});
  // The screen is already up, so this call changes nothing: no second message goes out and the
  // first arguments stay.
  the<UIWaitPanel>().show({.level_type = 122});
  ASSERT_EQ(sent().size(), 1u);
  EXPECT_EQ(the<UIWaitPanel>().args.sng_room, 3);

  Scene::create();
  client.net().sent.clear();
  the<UIWaitPanel>().show({.is_guide = true});
  EXPECT_TRUE(sent().empty());
  EXPECT_FALSE(client.find(kJoinSpinnerName));
}

TEST_F(TableTest, SpinnerGoesOnRefusalOrAfterTwelveSecondsAndTheRoomStateStillOpens) {
  the<UIWaitPanel>().show();
  // A refusal takes the spinner away but leaves the screen up, so the player can still close it.
  game refused;
  refused.set_cmd(static_cast<int>(Cmd::JoinTable));
  refused.set_is_success(false);
  receive(refused);
  EXPECT_FALSE(client.find(kJoinSpinnerName));
  EXPECT_TRUE(the<UIWaitPanel>().is_up());

  Scene::create();
  the<UIWaitPanel>().show();
  client.wait(11.9);
  EXPECT_TRUE(client.find(kJoinSpinnerName));
  // Together with the first wait this makes 20.1 seconds. The spinner must still be there at 11.9
  // and be gone by now.
  client.wait(8.2);
  EXPECT_FALSE(client.find(kJoinSpinnerName));
  // The table opens even when the room state comes after the spinner has gone.
  receive(room_state({}));
  EXPECT_TRUE(table().is_up());
  EXPECT_FALSE(the<UIWaitPanel>().is_up());
}

TEST_F(TableTest, CloseAndBackKeyOpenTheLobbyWithoutAWord) {
  the<UIWaitPanel>().show();
  client.net().sent.clear();
  client.tap("UIWaitPanel.close");
  EXPECT_TRUE(the<MenuScene>().is_up());
  EXPECT_FALSE(the<UIWaitPanel>().is_up());

  Scene::create();
  the<UIWaitPanel>().show();
  // Drops the join command, so the empty list below shows that going back sent nothing.
  client.net().sent.clear();
  client.driver().run("back");
  EXPECT_TRUE(the<MenuScene>().is_up());
  EXPECT_TRUE(sent().empty());
}

// Entering

TEST_F(TableTest, RoomStateSeatsThePlayersAtTheirOwnSeats) {
  // Nobody has sat down yet, so each player stands at the position that has the number of the
  // seat.
  enter(room_state({record(2, 10, "Lucy"), record(5, 11, "Bo")}));
  ASSERT_TRUE(table().is_up());
  EXPECT_EQ(table().s_blind_chip, 50);
  EXPECT_EQ(table().b_blind_chip, 100);
  EXPECT_EQ(table().min_chip, 2000);
  ASSERT_EQ(table().sit_player_list.size(), 2u);
  EXPECT_EQ(table().sit_player_list.at(2)->get_pos_id(), 2);
  EXPECT_EQ(table().sit_player_list.at(5)->get_pos_id(), 5);
  EXPECT_FALSE(table().idle_seat_list.at(2));
  EXPECT_TRUE(table().idle_seat_list.at(3));
  // Seats 2 and 5 are taken, and the lowest free one is offered.
  EXPECT_EQ(table().get_idle_seat(), 1);
  // The caption stands either side of the dealer where the dealer's head would cover it.
  const Node* caption = client.find("UIRoomScene.room_text");
  const Node* blinds = client.find("UIRoomScene.room_blinds");
  ASSERT_TRUE(caption && blinds);
  EXPECT_EQ(caption->text(), "ID:" + std::string(String_table(Text::TierMiddle)) + " 5");
  EXPECT_EQ(blinds->text(), "Blind:50/100");
  const Rect dealer = client.at("UIRoomScene.Image_9").screen_box();
  EXPECT_TRUE(caption->screen_box().intersection(dealer).empty());
  EXPECT_TRUE(blinds->screen_box().intersection(dealer).empty());
  // No hand is running, so the table shows the waiting notice and no pot.
  EXPECT_TRUE(client.find("UIRoomScene.wait_next"));
  EXPECT_FALSE(client.find("UIRoomScene.allchip"));
  // A sit-down button on each of the five free seats, none on a taken one.
  std::set<int> buttons;
  // Each button carries its seat number as its tag.
  for (const auto& button : table().btn_sitdown_list) buttons.insert(button->tag());
  EXPECT_EQ(buttons, (std::set<int>{1, 3, 4, 6, 7}));
}

/// The two halves of the room caption (or the whole one and none), in a table of that window,
/// once a hand has started.
std::vector<Rect> caption_places(TestApp& client) {
  // Used by a test without the fixture, so the message is serialized here and handed to the hub
  // directly.
  std::string body;
  hand_start().SerializeToString(&body);
  the<SocketServer>().processMessage(body);
  client.wait(0.1);
  return client.boxes_of({"UIRoomScene.room_text", "UIRoomScene.room_blinds"});
}

// Each size is reached twice: by building the table in such a window, and by resizing one built at
// 1280 by 720. Both must put the caption and the call button in the same places.
TEST(TableResize, TheCaptionAndTheActionBarLieAsOnATableBuiltAtTheNewSize) {
  for (const Size window : {Size{1024, 768}, Size{1280, 640}, Size{1600, 900}}) {
    SCOPED_TRACE(::testing::Message() << window.width << "x" << window.height);
    const int width = static_cast<int>(window.width), height = static_cast<int>(window.height);
    std::vector<Rect> built;
    std::pair<Vec2, Vec2> built_call;  // scale and position
    {
      // This app lives in its own block and is gone before the second one is made, because
      // the<UIRoomScene>() reaches the table without naming an app. Only the copied places outlive
      // it.
      TestApp client({}, false, width, height);
      watch_lucys_table(client);
      built = caption_places(client);
      const Node& call = the<UIRoomScene>().speak_statu_widget->child("call");
      built_call = {call.scale(), call.position()};
    }
    TestApp client;
    watch_lucys_table(client);
    client.display().resize(width, height);
    client.wait(0.1);
    // On a tall window the caption clears the dealer whole: it has no second half.
    EXPECT_FALSE(built[0].empty());
    expect_same_places(caption_places(client), built);
    // The action bar's buttons shrink on a short window only.
    const Node& call = the<UIRoomScene>().speak_statu_widget->child("call");
    EXPECT_EQ(std::pair(call.scale(), call.position()), built_call);
  }
}

// The 3 at the end of a record puts the player in the hand and the 2 leaves them out: Cy at seat 4
// gets no cards. Lucy has folded but stays on the list of the hand's players, with 200 bet in this
// round.
TEST_F(TableTest, RoomStateWithAHandRunningDealsBacksAndShowsTheBoard) {
  game state = room_state(
      {record(2, 10, "Lucy", 3, "300,200,800,1,,"), record(3, 11, "Bo", 3), record(4, 12, "Cy", 2)},
      3);
  state.set_value(450);
  state.add_public_card(12);
  state.add_public_card(51);
  enter(state);
  EXPECT_TRUE(table().is_game);
  EXPECT_FALSE(client.find("UIRoomScene.wait_next"));
  // The key is the position and the value the seat. The two are equal here because the view has
  // not turned.
  EXPECT_EQ(table().bein_player_list, (std::map<int, int>{{2, 2}, {3, 3}}));
  EXPECT_TRUE(table().sit_player_list.at(2)->get_is_flod());
  EXPECT_EQ(table().sit_player_list.at(2)->get_round_chip(), 200);
  EXPECT_EQ(table().sit_player_list.at(3)->get_card_size(), 2);
  EXPECT_EQ(table().sit_player_list.at(4)->get_card_size(), 0);
  ASSERT_EQ(table().desk_cards.size(), 2u);
  EXPECT_EQ(client.at("UIRoomScene.allchip.Label_8").text(), "450");
}

TEST_F(TableTest, ASecondRoomStateNeverRebuildsTheTable) {
  enter(room_state({record(2, 10, "Lucy")}));
  // Bo is new in this message and must not appear, as the table is already up.
  receive(room_state({record(2, 10, "Lucy"), record(3, 11, "Bo")}));
  EXPECT_EQ(table().sit_player_list.size(), 1u);
}

TEST_F(TableTest, AFullTableOffersAChangeOfTable) {
  std::vector<std::string> players;
  // Fills all seven seats with other players, ids 11 to 17, so there is no free seat to offer.
  for (int seat = 1; seat <= kSeatCount; ++seat) players.push_back(record(seat, 10 + seat, "P"));
  enter(room_state(players));
  EXPECT_TRUE(the<UICommon>().is_up());
  EXPECT_TRUE(table().btn_sitdown_list.empty());
  EXPECT_FALSE(table().get_idle_seat());
}

TEST_F(TableTest, BadRecordsAreSkippedAndARepeatedSeatReplacesItsWidget) {
  // The first record has too few fields and the second names seat 9, beyond the last seat. The
  // other two share seat 2, where the later one, Max, stays.
  enter(room_state(
      {"short,record", record(9, 10, "Nine"), record(2, 10, "Lucy"), record(2, 12, "Max")}));
  ASSERT_EQ(table().sit_player_list.size(), 1u);
  EXPECT_EQ(table().sit_player_list.at(2)->get_name(), "Max");
  int widgets = 0;
  // Counts the widgets in the scene as well, since the seat list alone would not show that Lucy's
  // widget is gone.
  for (const auto& child : table().back->children()) {
    if (dynamic_cast<UIPlayer*>(child.get())) ++widgets;
  }
  EXPECT_EQ(widgets, 1);
}

// Sitting down

}  // namespace

// Builds the server's answer to a sit-down, one list entry for each record. The own player's
// record starts with picture, balance, name, seat and user id, a different layout from the one
// that record() makes for others.
game sit_down_reply(std::vector<std::string> players, bool success = true) {
  game message;
  message.set_cmd(static_cast<int>(Cmd::SitDown));
  message.set_is_success(success);
  for (auto& player : players) message.add_user_list(std::move(player));
  return message;
}

namespace {

// Seat 6 becomes position 4 and the others keep their order around it: subtract 2 from the seat
// and add 7 if the result is below 1. Seat 3 goes to position 1, and seat 1 gives -1, so it goes
// to 6.
TEST_F(TableTest, SittingDownTurnsTheViewToTheOwnSeat) {
  enter(room_state({record(1, 10, "Lucy"), record(3, 11, "Bo")}));
  receive(sit_down_reply({"me.png,42000,x,6,4711,0,2,,,2000,,,"}));
  EXPECT_FALSE(table().is_stand);
  EXPECT_EQ(table().seat_id, 6);
  EXPECT_EQ(table().ajust_factor, 6);
  EXPECT_EQ(UserInfo().goldCoin, 42000);
  EXPECT_EQ(table().sit_player_list.at(6)->get_pos_id(), 4);
  // The name shown is that of the signed-in account, not the "x" in the record.
  EXPECT_EQ(table().sit_player_list.at(6)->get_name(), "Ann");
  EXPECT_EQ(table().sit_player_list.at(1)->get_pos_id(), 6);
  EXPECT_EQ(table().sit_player_list.at(3)->get_pos_id(), 1);
  EXPECT_TRUE(table().btn_sitdown_list.empty());
  std::map<int, int> invites;  // seat to position
  for (const auto& button : table().btn_invite_list) {
    invites[button->tag()] = 0;
    // Finds the place by comparing the button with the head of each position. A button that
    // matches none keeps 0 and fails the check below.
    for (int position = 1; position <= kSeatCount; ++position) {
      if (button->position() == seat_place(position) + kHeadCentre) {
        invites[button->tag()] = position;
      }
    }
  }
  // The four free seats follow the same turn: 2 goes to 7, 4 to 2, 5 to 3 and 7 to 5.
  EXPECT_EQ(invites, (std::map<int, int>{{2, 7}, {4, 2}, {5, 3}, {7, 5}}));
}

// A comma in a name adds a field and shifts all that follow. For "A,n,n" the fourth field is "n"
// and the seat, 6, comes only in the sixth, so a fixed count from the front would miss it.
TEST_F(TableTest, ANameHoldingACommaIsSeatedAndSoIsTheOwnPlayerWithOne) {
  enter(room_state({record(2, 10, "Lu, cy"), record(3, 11, ",")}));
  ASSERT_EQ(table().sit_player_list.size(), 2u);
  EXPECT_EQ(table().sit_player_list.at(2)->get_name(), "Lu, cy");
  EXPECT_EQ(table().sit_player_list.at(3)->get_name(), ",");
  std::set<int> free;
  for (const auto& button : table().btn_sitdown_list) free.insert(button->tag());
  EXPECT_EQ(free, (std::set<int>{1, 4, 5, 6, 7}));
  // The server has taken the buy-in: the client sits down.
  receive(sit_down_reply({"me.png,42000,A,n,n,6,4711,0,2,,,2000,,,"}));
  EXPECT_FALSE(table().is_stand);
  EXPECT_EQ(table().seat_id, 6);
  EXPECT_EQ(UserInfo().goldCoin, 42000);
  EXPECT_EQ(table().sit_player_list.at(6)->get_pos_id(), kOwnPosition);
}

// Someone else sitting down must not turn the view: seat 3 stays at position 3 and just loses its
// button.
TEST_F(TableTest, AnotherPlayerSittingDownWhileWatchingTakesTheSeatAsItIs) {
  enter(room_state({}));
  receive(sit_down_reply({record(3, 11, "Bo")}));
  EXPECT_TRUE(table().is_stand);
  EXPECT_EQ(table().sit_player_list.at(3)->get_pos_id(), 3);
  for (const auto& button : table().btn_sitdown_list) EXPECT_NE(button->tag(), 3);
  EXPECT_EQ(table().btn_sitdown_list.size(), 6u);
}

TEST_F(TableTest, AFailedSitDownLeavesThePlayerWatching) {
  enter(room_state({}));
  // A refusal brings no records, and all seven seats stay on offer.
  receive(sit_down_reply({}, false));
  EXPECT_TRUE(table().is_stand);
  EXPECT_EQ(table().btn_sitdown_list.size(), 7u);
}

TEST_F(TableTest, TurningDuringAHandKeysTheHandsSeatsByTheirNewPositions) {
  enter(room_state({record(1, 10, "Lucy", 3), record(3, 11, "Bo", 3)}, 1));
  ASSERT_EQ(table().bein_player_list, (std::map<int, int>{{1, 1}, {3, 3}}));
  receive(sit_down_reply({"me.png,42000,x,6,4711,0,2,,,2000,,,"}));
  // Seat 1 now stands at position 6 and seat 3 at position 1; the waiting own seat is not in.
  EXPECT_EQ(table().bein_player_list, (std::map<int, int>{{6, 1}, {1, 3}}));
  // Checks the list against the widgets too, so that both agree on where each seat stands after
  // the turn.
  for (const auto& [position, seat] : table().bein_player_list) {
    EXPECT_EQ(table().sit_player_list.at(seat)->get_pos_id(), position);
  }
}

TEST_F(TableTest, TurningDuringATurnMovesTheSpotlightAndKeepsTheTurnsTime) {
  game state = room_state({record(1, 10, "Lucy", 3), record(3, 11, "Bo", 3)}, 3);
  // The time is in milliseconds, so this turn lasts twelve seconds.
  state.set_time(12000);
  enter(state);
  client.wait(3);
  // The light points at position 3 now. After the turn the acting seat stands at position 1, so
  // the angle has to change.
  const double before = table().light->rotation();
  receive(sit_down_reply({"me.png,42000,x,6,4711,0,2,,,2000,,,"}));
  UIPlayer& acting = *table().sit_player_list.at(3);
  EXPECT_EQ(acting.get_pos_id(), 1);
  EXPECT_NE(table().light->rotation(), before);
  // A twelve-second ring fills over ten seconds: three in, it stands near 30 per cent.
  auto* ring = dynamic_cast<Progress*>(acting.seat().get_child("progress"));
  ASSERT_TRUE(ring);
  // A ring started anew by the turn would stand near 0 here.
  EXPECT_NEAR(ring->percent(), 30, 5);
}

// Leaving

TEST_F(TableTest, APlayerLeavingFreesTheSeatAndTheOwnLeaveOpensTheLobby) {
  enter(room_state({record(2, 10, "Lucy")}));
  receive(sit_down_reply({"me.png,42000,x,6,4711,0,2,,,2000,,,"}));
  game left;
  left.set_cmd(static_cast<int>(Cmd::Exit));
  // The index is the seat and the user id tells who leaves. Lucy's id is not the own one, so only
  // her seat is freed.
  left.set_index(2);
  left.set_user_id(10);
  receive(left);
  EXPECT_FALSE(table().sit_player_list.contains(2));
  EXPECT_TRUE(table().idle_seat_list.at(2));

  // The same message, now with the own seat and id, closes the table. Its value becomes the
  // balance shown in the account.
  left.set_index(6);
  left.set_user_id(static_cast<std::int32_t>(kOwnId));
  left.set_value(43210);
  receive(left);
  EXPECT_FALSE(table().is_up());
  EXPECT_TRUE(the<MenuScene>().is_up());
  EXPECT_EQ(UserInfo().goldCoin, 43210);
  // Once more in the lobby: only the balance.
  left.set_value(43000);
  receive(left);
  EXPECT_EQ(UserInfo().goldCoin, 43000);
  EXPECT_TRUE(the<MenuScene>().is_up());
}

// Wiring

TEST_F(TableTest, AReconnectionResumesTheTableAndTheWatchdogSeesIt) {
  // With no table open there is nothing to watch, so the result is empty.
  EXPECT_FALSE(the<SocketServer>().watched_table());
  enter(room_state({record(2, 10, "Lucy"), record(3, 11, "Bo")}));
  const auto watched = the<SocketServer>().watched_table();
  ASSERT_TRUE(watched);
  // Counts the players in the seats, not the watching own player.
  EXPECT_EQ(watched->seated, 2u);
}

TEST_F(TableTest, RestartWaitsForTheHandToEnd) {
  enter(room_state({record(1, 10, "Lucy", 3)}, 1));
  // A mark to see whether the restart has run: it must stay at 300 while the hand is on and fall
  // to 0 once the hand is over.
  table().round_chip = 300;
  table().restart();
  EXPECT_EQ(table().round_chip, 300);
  table().is_game = false;
  table().restart();
  EXPECT_EQ(table().round_chip, 0);
  EXPECT_TRUE(table().bein_player_list.empty());
}

}  // namespace
}  // namespace zerov::testing

namespace zerov::testing {
namespace {

// A full table with the own player seated, built at each of the window sizes listed below.
class SeatedTablePicture : public TableTest,
                           public ::testing::WithParamInterface<std::pair<int, int>> {
 protected:
  SeatedTablePicture() : TableTest(GetParam().first, GetParam().second) {}
};

TEST_P(SeatedTablePicture, SevenSeatsStandOnTheScreen) {
  const auto [width, height] = GetParam();
  const std::string size = std::to_string(width) + "x" + std::to_string(height);
  std::vector<std::string> players;
  for (int seat = 1; seat <= kSeatCount; ++seat) {
    // Seat 6 stays free for the own player, who takes it with the reply below and turns the view.
    if (seat != 6) players.push_back(record(seat, 10 + seat, "Player " + std::to_string(seat), 3));
  }
  enter(room_state(players, 2));
  receive(sit_down_reply({"me.png,42000,x,6,4711,0,2,,,2000,,,"}));
  client.wait(0.5);
  const Rect screen = MainScene().panel_layer().screen_box();
  for (const auto& [seat, player] : table().sit_player_list) {
    // The seat's visible parts: its head, its plate, its name and its stack.
    for (const char* part : {"seat.head", "seat.Image_14", "seat.text", "seat.money"}) {
      // The boxes are compared in screen coordinates, and only top and bottom are checked: these
      // windows differ in shape, and the upper and lower seats are the ones near an edge.
      const Rect box = player->child(part).screen_box();
      EXPECT_GE(box.origin.y, screen.origin.y) << part << " of seat " << seat << " at " << size;
      EXPECT_LE(box.origin.y + box.size.height, screen.origin.y + screen.size.height)
          << part << " of seat " << seat << " at " << size;
    }
  }
  client.driver().run("shot table_" + size + ".png");
}

// A wide window, the usual one and a nearly square one: 2 to 1, 16 to 9 and 4 to 3.
INSTANTIATE_TEST_SUITE_P(Sizes, SeatedTablePicture,
                         ::testing::Values(std::pair{1280, 640}, std::pair{1280, 720},
                                           std::pair{1024, 768}));

}  // namespace
}  // namespace zerov::testing
