/*
 * Checks the room picker's screen and the store that room list messages fill. The screen tests tap
 * through the lobby and read back the cards, texts and balance. The message tests build a `game`
 * message with a tier and a flat run of values, hand it to `SocketServer` or to the fake
 * connection, and look at `nroomlist`, which has a separate list for each tier. Tiers are 11 to
 * 13, and a card's room type is its tier followed by one digit, such as 133 in tier 13.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "account/user_info.h"
#include "core/scene.h"
#include "game.pb.h"
#include "lobby/lobby_fixture.h"
#include "lobby/menu_scene.h"
#include "lobby/ui_room_list.h"
#include "net/net.h"
#include "net/socket_server.h"
#include "store/market_scene.h"
#include "table/ui_wait_panel.h"

namespace zerov {
namespace {

// Adds to the lobby fixture a way to read the cards that can be seen, whichever tab is open.
class RoomPicker : public testing::LobbyTest {
 protected:
  UIRoomList& picker() { return the<UIRoomList>(); }

  /// The room types of the cards on the screen, in drawing order, with their two texts.
  std::vector<std::string> cards() {
    std::vector<std::string> shown;
    // A `std::function` because the walk calls itself by name. A hidden node ends its branch, so
    // cards under a hidden parent are left out.
    const std::function<void(const Node&)> walk = [&](const Node& node) {
      if (!node.visible()) return;
      // Cards are the nodes named `back` whose tag is a room type; the check for a positive tag
      // leaves out others of that name.
      if (node.name() == "back" && node.tag() > 0) shown.push_back(std::to_string(node.tag()));
      for (const auto& child : node.children()) walk(*child);
    };
    if (Node* area = client.find("UIRoomList.back_panel")) walk(*area);
    return shown;
  }
};

TEST_F(RoomPicker, TheLobbyOpensTierElevenOverItselfAndTheBackButtonReturns) {
  client.tap("MenuScene.gameCenter");
  ASSERT_TRUE(picker().is_up());
  EXPECT_FALSE(the<MenuScene>().panel()->visible());
  EXPECT_EQ(picker().room_list_level, UIRoomList::simple_room_id);
  EXPECT_EQ(cards(), (std::vector<std::string>{"111", "112", "113"}));
  EXPECT_EQ(text("UIRoomList.back_panel.num"), "200/2000");
  EXPECT_EQ(text("UIRoomList.back_panel.blind_back.text"), "Blind: 5/10");
  EXPECT_EQ(text("UIRoomList.title_simple.text"), "Beginner");
  EXPECT_TRUE(client.find("UIRoomList.title_simple.left"));
  EXPECT_FALSE(client.find("UIRoomList.title_middle.left"));
  EXPECT_EQ(text("UIRoomList.chip_num"), "1.23M");

  // The balance follows while it is up.
  the<UserInfoUtil>().updata_goldcoin(50'000);
  EXPECT_EQ(text("UIRoomList.chip_num"), "50K");

  // The picker is already up, so the tier asked for is ignored and it stays on 11.
  picker().show(13);
  EXPECT_EQ(picker().room_list_level, UIRoomList::simple_room_id);
  // The store steps in over the picker, and the picker comes back when it closes.
  client.tap("UIRoomList.btn_shop");
  ASSERT_TRUE(the<MarketScene>().is_up());
  EXPECT_FALSE(client.find("UIRoomList"));
  client.wait(0.5);
  client.tap("MarketScene.header.btn_close");
  client.wait(0.5);
  EXPECT_FALSE(the<MarketScene>().is_up());
  EXPECT_TRUE(client.find("UIRoomList.btn_return"));

  client.tap("UIRoomList.btn_return");
  EXPECT_FALSE(picker().is_up());
  EXPECT_TRUE(the<MenuScene>().panel()->visible());
}

TEST_F(RoomPicker, ItsStoreCoversItAndItsBalanceFollowsMeanwhile) {
  picker().show();
  client.tap("UIRoomList.btn_shop");
  ASSERT_TRUE(the<MarketScene>().is_up());
  EXPECT_FALSE(picker().panel()->visible());
  // The balance changes while the picker is hidden behind the store, and must be right when it
  // shows again.
  the<UserInfoUtil>().updata_goldcoin(20'000);
  the<MarketScene>().hide();
  client.wait(1);
  EXPECT_TRUE(picker().panel()->visible());
  EXPECT_EQ(text("UIRoomList.chip_num"), "20K");
}

TEST_F(RoomPicker, EachTabShowsItsRoomsAndACardJoinsWithTheTier) {
  picker().show();
  client.tap("UIRoomList.title_middle");
  EXPECT_EQ(cards(), (std::vector<std::string>{"121", "122", "123", "124", "125"}));
  client.tap("UIRoomList.title_higher");
  EXPECT_EQ(cards(),
            (std::vector<std::string>{"131", "132", "133", "134", "135", "136", "137", "138"}));
  EXPECT_EQ(text("UIRoomList.item_list.num"), "40K/400K");
  EXPECT_EQ(text("UIRoomList.item_list.blind_back.text"), "Blind: 1000/2000");

  // The card is picked by its tag. Joining passes on both the room type, 133, and the tier it was
  // chosen in, 13.
  client.tap("UIRoomList.back_panel.back#133");
  EXPECT_FALSE(picker().is_up());
  ASSERT_TRUE(the<UIWaitPanel>().is_up());
  EXPECT_EQ(the<UIWaitPanel>().args.level_type, 133);
  EXPECT_EQ(the<UIWaitPanel>().args.return_room, 13);
}

TEST(RoomRecords, ComeInThreesAndMergeByRoomId) {
  // Values are read as id, players, type. Seven of them make two rooms, and the 9 left over is
  // dropped because its group is incomplete.
  const std::vector<std::int64_t> values{7, 3, 111, 8, 5, 112, 9};
  EXPECT_EQ(room_records(values),
            (std::vector<template_room>{{.id = 7, .plyer = 3, .type_id = 111},
                                        {.id = 8, .plyer = 5, .type_id = 112}}));
}

TEST_F(RoomPicker, TheRoomListMessageFillsTheTiersStore) {
  // Passes the serialized message straight to the handler, so no connection has to be opened
  // first.
  const auto send = [](int tier, std::int64_t pages, std::vector<std::int64_t> values) {
    game message;
    message.set_cmd(static_cast<int>(Cmd::RoomList));
    message.set_room(tier);
    message.set_value(pages);
    for (const auto value : values) message.add_values(value);
    std::string body;
    message.SerializeToString(&body);
    the<SocketServer>().processMessage(body);
  };
  auto& store = the<nroomlist>();
  send(12, 4, {7, 3, 121, 8, 5, 122, 9});
  // Room 8 is known, so only its player count changes, from 5 to 6; it keeps type 122 although 125
  // is sent. Room 10 is new and goes to the end.
  send(12, 5, {8, 6, 125, 10, 1, 123});
  // No list belongs to tier 14, so neither its room nor its page count of 9 may show up anywhere.
  send(14, 9, {1, 1, 111});
  EXPECT_EQ(store.middle_total_page, 5);
  EXPECT_EQ(store.middle_list,
            (std::vector<template_room>{{.id = 7, .plyer = 3, .type_id = 121},
                                        {.id = 8, .plyer = 6, .type_id = 122},
                                        {.id = 10, .plyer = 1, .type_id = 123}}));
  EXPECT_TRUE(store.simple_list.empty());
  EXPECT_TRUE(store.higher_list.empty());
}

TEST_F(RoomPicker, EverNewRoomsKeepTheNewestAtTheTiersBound) {
  // These messages come over the connection, so it has to be started and accepted before anything
  // is received.
  the<net>().startNet("127.0.0.1", 1);
  client.net().accept();
  client.wait(0.05);
  // Four messages of 80,000 rooms each, never the same room twice.
  constexpr std::int64_t kEach = 80'000;
  constexpr std::int64_t kMessages = 4;
  for (std::int64_t m = 0; m < kMessages; ++m) {
    game message;
    message.set_cmd(static_cast<int>(Cmd::RoomList));
    message.set_room(UIRoomList::simple_room_id);
    for (std::int64_t n = 0; n < kEach; ++n) {
      // The id is unique over all messages: message 2 starts at 160,000. No room is ever known
      // already, so each one would lengthen an unbounded list.
      for (const std::int64_t value : {m * kEach + n, std::int64_t{3}, std::int64_t{111}}) {
        message.add_values(value);
      }
    }
    client.net().receive(message.SerializeAsString());
  }
  // Started after the messages are built, so that the test's own preparation is not measured.
  const auto start = std::chrono::steady_clock::now();
  client.wait(0.05);
  // Linear: the flood costs about what its decoding does, even in this build.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));

  // Each message is read up to the bound, and the list keeps the newest.
  const auto& rooms = the<nroomlist>().simple_list;
  // First id of the last message, 3 × 80,000 = 240,000. The list must begin there and run on
  // without a gap up to the bound: nothing is left of the earlier messages, and the last one is
  // cut off at its end.
  const std::int64_t last_first = (kMessages - 1) * kEach;
  ASSERT_EQ(rooms.size(), nroomlist::kMostRoomsATier);
  EXPECT_EQ(rooms.front().id, last_first);
  EXPECT_EQ(rooms.back().id, last_first + std::int64_t{nroomlist::kMostRoomsATier} - 1);

  // A known room still takes only its new player count, in its place.
  game update;
  update.set_cmd(static_cast<int>(Cmd::RoomList));
  update.set_room(UIRoomList::simple_room_id);
  // Type 112 is sent on purpose: the room must keep its 111 and take only the 6.
  for (const std::int64_t value : {rooms.back().id, std::int64_t{6}, std::int64_t{112}}) {
    update.add_values(value);
  }
  client.net().receive(update.SerializeAsString());
  client.wait(0.05);
  EXPECT_EQ(rooms.size(), nroomlist::kMostRoomsATier);
  EXPECT_EQ(rooms.back(),
            (template_room{.id = last_first + std::int64_t{nroomlist::kMostRoomsATier} - 1,
                           .plyer = 6,
                           .type_id = 111}));
}

}  // namespace
}  // namespace zerov
