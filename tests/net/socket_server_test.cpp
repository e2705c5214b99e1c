/*
 * Feeds serialized messages to SocketServer and checks both its central reactions (tips, scene
 * changes, coins, notices, dialogs, forced logout) and the handlers registered with on. Some
 * messages go straight into processMessage; others arrive through the test connection and are
 * handled during the next client.wait. The Hub fixture serves most tests, and Watchdog extends it
 * with a live connection at a table to test how silence is noticed. The wait indicator and
 * lastArriveTime are state that several of these paths share.
 */
#include "net/socket_server.h"

#include <gtest/gtest.h>

#include "RequestData.pb.h"
#include "account/user_info.h"
#include "core/scene.h"
#include "core/texts.h"
#include "core/ui_common.h"
#include "core/ui_show_string.h"
#include "game.pb.h"
#include "net/net.h"
#include "support/log_lines.h"
#include "support/test_app.h"

namespace zerov {
namespace {

using testing::LogLines;
using testing::TestApp;

// A return code of 0 is left unset, so the bytes are those of a message that carries no code.
// Other codes are narrowed to 32 bits and must fit.
std::string message(Cmd cmd, std::int64_t return_code = 0) {
  game made;
  made.set_cmd(static_cast<int>(cmd));
  if (return_code != 0) made.set_return_code(static_cast<std::int32_t>(return_code));
  return made.SerializeAsString();
}

class Hub : public ::testing::Test {
 protected:
  SocketServer& hub() { return the<SocketServer>(); }
  /// The text of the banner at the top edge, or nothing.
  std::string game_tip() {
    const Node* tip = MainScene().get_child("game_tips");
    return tip ? tip->children().front()->text() : std::string();
  }
  /// Puts a stand-in for the table on the panel layer.
  void show_table() {
    // The code under test finds the table by its name, so a bare node is enough. The panel layer
    // takes over ownership.
    auto table = std::make_unique<Node>();
    table->set_name(kTablePanelName);
    MainScene().addUI(std::move(table));
  }

  TestApp client;
};

// The reconnection banner and a game tip slide in at the top edge; a resize on their way ends
// them at the new top.
TEST(Banners, AResizeWhileABannerSlidesInEndsItUnderTheNewTop) {
  testing::expect_resize_while_coming_in(
      [](TestApp&) { the<SocketServer>().showLoading("Connecting"); }, kReconnectBannerName);
  testing::expect_resize_while_coming_in(
      [](TestApp&) { the<UIShowString>().show_game_tip("Seat taken"); }, kGameTipName);
}

TEST_F(Hub, DispatchesAfterTheCentralReaction) {
  std::vector<std::string> seen;
  // Records whether the wait indicator was still up when the handler ran; "shown" means that it
  // was taken down first.
  hub().on(Cmd::SitDown, [&](const game& got) {
    seen.push_back(std::to_string(got.cmd()) + (hub().waiting() ? " waiting" : " shown"));
    // A field the sender left out stays absent when the handler gets the message, rather than
    // turning up with a default.
    EXPECT_FALSE(got.has_user_id());
  });
  hub().showWait();
  hub().processMessage(message(Cmd::HeartBeat));
  EXPECT_TRUE(hub().waiting());  // the heartbeat reply answers nothing
  hub().processMessage(message(Cmd::SitDown));
  EXPECT_EQ(seen, std::vector<std::string>{"22 shown"});

  // A command without a handler is logged and answered, nothing more.
  LogLines log;
  hub().processMessage(message(Cmd::ChangeTable, 20001));
  EXPECT_EQ(log.count("----cmd:---- 20 code: 20001"), 1u);
  EXPECT_EQ(game_tip(), String_table(Text::LoginTokenRefused));
}

TEST_F(Hub, AnUndecodableMessageChangesNothing) {
  int handled = 0;
  hub().on(Cmd::JoinTable, [&](const game&) { ++handled; });
  hub().showWait();
  // A marker value: had an undecodable message counted as an arrival, the current time would
  // replace it.
  hub().lastArriveTime = 5;
  LogLines log;
  // One byte cannot hold both a field's tag and its value, so this message is incomplete.
  const std::string cut = message(Cmd::JoinTable).substr(0, 1);
  // The empty body is refused here too, unlike in probufData, where it gives a message full of
  // defaults.
  for (const std::string& body : {std::string("\xff\xff"), std::string(), cut}) {
    hub().processMessage(body);
  }
  EXPECT_EQ(handled, 0);
  EXPECT_TRUE(hub().waiting());
  EXPECT_EQ(hub().lastArriveTime, 5);
  EXPECT_EQ(log.count("does not decode"), 3u);
}

TEST_F(Hub, ReturnCodes) {
  struct Case {
    std::int64_t code;
    std::string tip;
    bool new_scene;
  };
  const std::string refused(String_table(Text::RequestRefused));
  // 20009 and 20010 show the same tip, but only 20010 also opens a new scene; 20015 opens one
  // without a tip. Codes with an empty tip and no new scene, such as 31337, just go on to the
  // handler.
  const Case cases[] = {
      {0, "", false},
      {20002, std::string(String_table(Text::LoginTokenRefused)), false},
      {20003, "", false},
      {20009, refused, false},
      {20010, refused, true},
      {20015, "", true},
      {20016, "", false},
      {20017, "can not find empty seat!", false},
      {20021, std::string(String_table(Text::ServerTip)), false},
      {20022, "", false},
      {20023, "", false},
      {31337, "", false},
  };
  for (const Case& c : cases) {
    // Used only for comparing addresses, because a new scene may have replaced the old one by
    // then.
    Scene* before = &MainScene();
    // Clears the tip of the round before; otherwise 20003, which shows none, would be seen with
    // the tip of 20002.
    MainScene().remove_child("game_tips");
    Scene* seen_by_handler = nullptr;
    // Registered anew in each round because it captures that round's locals by reference.
    hub().on(Cmd::JoinTable, [&](const game&) { seen_by_handler = &MainScene(); });
    hub().processMessage(message(Cmd::JoinTable, c.code));
    EXPECT_EQ(game_tip(), c.tip) << c.code;
    // For a code that keeps the scene this also shows that the handler ran, as a null pointer
    // would differ from before.
    EXPECT_EQ(seen_by_handler != before, c.new_scene) << c.code;
    // Ends the frame. Without it, 20015 would come in the same frame as 20010 and find the lobby
    // just opened, so no new scene would follow.
    client.wait(0.05);
  }
}

TEST_F(Hub, RefusalsInOneReadOpenTheLobbyOnce) {
  the<net>().startNet(hub()._ip, hub()._port);
  client.net().accept();
  client.wait(0.05);
  int scene_changes = 0;
  the<Scenes>().on_change([&] { ++scene_changes; });
  const std::size_t asked_before = client.http().pending().size();
  // All of these arrive before the next wait, so they are handled together.
  for (int n = 0; n < 10'000; ++n) client.net().receive(message(Cmd::JoinTable, 20010));
  client.wait(0.05);
  EXPECT_EQ(scene_changes, 1);
  EXPECT_TRUE(client.find("MenuScene"));
  EXPECT_EQ(game_tip(), String_table(Text::RequestRefused));
  // The number of requests that opening the lobby once sends, used below as the unit for three
  // openings.
  const std::size_t asked_by_one = client.http().pending().size() - asked_before;

  // A later frame, or a panel opened over that lobby since, makes the next refusal open it
  // afresh.
  hub().on(Cmd::SitDown, [](const game&) { the<UICommon>().show("A question", {}, {}, {}, {}); });
  client.net().receive(message(Cmd::SitDown, 20010));
  client.net().receive(message(Cmd::JoinTable, 20015));
  client.wait(0.05);
  // One change from the flood, one for SitDown in a later frame, and one for JoinTable in that
  // same frame, because SitDown's handler had put a dialog over the new lobby. The dialog goes
  // with the scene it was on.
  EXPECT_EQ(scene_changes, 3);
  EXPECT_FALSE(client.find("UICommon"));
  EXPECT_EQ(client.http().pending().size() - asked_before, 3 * asked_by_one);
}

TEST_F(Hub, Broadcasts) {
  std::vector<Notice> notices;
  hub().on_notice([&](Notice notice) { notices.push_back(notice); });
  game push;
  push.set_cmd(static_cast<int>(Cmd::Broadcast));
  push.set_msgid(1);
  push.set_value(-5);
  UserInfo().goldCoin = 900;
  hub().processMessage(push.SerializeAsString());
  // The value replaces the balance instead of being added to it, and a negative one ends at 0: the
  // 900 becomes neither 895 nor -5.
  EXPECT_EQ(UserInfo().goldCoin, 0);
  EXPECT_TRUE(notices.empty());

  push.set_value(1500);
  // Six places give four notices: the repeated 15 adds none, and 7 and 16 together add just one.
  for (const int index : {15, 15, 13, 7, 16, 14}) push.add_indexs(index);
  hub().processMessage(push.SerializeAsString());
  EXPECT_EQ(UserInfo().goldCoin, 1500);
  // Each kind once, in the order of its first place.
  EXPECT_EQ(notices, (std::vector<Notice>{Notice::PersonalMail, Notice::TaskFinish,
                                          Notice::SystemMail, Notice::FeedbackReply}));

  // A forced logout: the login screen for a guest, the socket closed for good, the notices still.
  UserInfo().userId = 4242;
  UserInfo().sessionId = "tok";
  // With the flag set, a close would be followed by a new attempt. The Disconnect state below
  // therefore shows that the logout cleared the flag before closing.
  the<net>().login_api = true;
  the<net>().startNet(hub()._ip, hub()._port);
  client.net().accept();
  client.wait(0.05);
  notices.clear();
  push.set_msgid(31);
  // push is reused, so the indexes of the earlier message must go first.
  push.clear_indexs();
  push.add_indexs(13);
  hub().processMessage(push.SerializeAsString());
  client.wait(0.05);
  EXPECT_FALSE(the<net>().login_api);
  EXPECT_EQ(client.net().state(), NetClientState::Disconnect);
  EXPECT_EQ(notices, std::vector<Notice>{Notice::TaskFinish});
  const Node* toast = client.find("tips");
  ASSERT_TRUE(toast);
  EXPECT_EQ(toast->children().back()->text(), "Somewhere else machine login!");
  EXPECT_TRUE(client.find("LoginScene"));
  EXPECT_EQ(UserInfo().userId, -1);
  EXPECT_EQ(UserInfo().sessionId, "");
  ASSERT_FALSE(client.http().pending().empty());
  // The request carries the old id and token although both are reset by now. It must be built
  // before the reset, or it would go out with -1 and an empty token.
  EXPECT_NE(client.http().pending().back().request.url.find("?action=Logout&ver=var&id=4242"
                                                            "&token=tok"),
            std::string::npos);
}

TEST_F(Hub, NoticesOfAKindAskOnceWhileTheirRequestIsOut) {
  the<net>().startNet(hub()._ip, hub()._port);
  client.net().accept();
  client.wait(0.05);
  // Counts only requests that still wait for an answer; an answered one leaves the pending list.
  const auto asked = [&](std::string_view part) {
    return std::ranges::count_if(client.http().pending(), [&](const auto& pending) {
      return pending.request.url.find(part) != std::string::npos;
    });
  };
  // The two mail requests differ only in their type, so the counts tell personal mail from system
  // mail.
  constexpr std::string_view kPersonal = "action=EmailList&ver=email&id=-1&type=0&pageIndex=1";
  constexpr std::string_view kSystem = "action=EmailList&ver=email&id=-1&type=1&pageIndex=1";
  constexpr std::string_view kFeedback = "action=backlist";
  game push;
  push.set_cmd(static_cast<int>(Cmd::Broadcast));
  // Each message names both kinds 10,000 times, and it is received three times, yet one request
  // per kind is expected.
  for (int n = 0; n < 20'000; ++n) push.add_indexs(n % 2 == 0 ? 15 : 14);
  const std::string flood = push.SerializeAsString();
  for (int n = 0; n < 3; ++n) client.net().receive(flood);
  client.wait(0.05);
  EXPECT_EQ(asked(kPersonal), 1);
  EXPECT_EQ(asked(kFeedback), 1);
  EXPECT_EQ(asked(kSystem), 0);

  // Notices that came while a request was out ask once more when it ends, by a reply or a
  // failure, so that what they announced is fetched.
  ASSERT_TRUE(client.http().answer(kPersonal, {200, RequestData().SerializeAsString()}));
  ASSERT_TRUE(client.http().answer(kFeedback, {500, ""}));
  client.wait(0.05);
  // The first request has been answered, so this one is the follow-up, a single one for all the
  // notices held back meanwhile.
  EXPECT_EQ(asked(kPersonal), 1);
  EXPECT_EQ(asked(kFeedback), 1);
  // No notice came during the follow-up, so answering it leads to no further request.
  ASSERT_TRUE(client.http().answer(kPersonal, {200, RequestData().SerializeAsString()}));
  ASSERT_TRUE(client.http().answer(kFeedback, {200, RequestData().SerializeAsString()}));
  client.wait(0.05);
  EXPECT_EQ(asked(kPersonal), 0);
  EXPECT_EQ(asked(kFeedback), 0);

  // A request whose answer is dropped ends too: the next notice asks at once.
  client.net().receive(flood);
  client.wait(0.05);
  ASSERT_TRUE(client.http().answer(kPersonal, {200, "logout"}));
  client.wait(0.05);
  // The single flood counted as one notice of this kind, so nothing was held back and the end of
  // the request asks nothing.
  EXPECT_EQ(asked(kPersonal), 0);
  client.net().receive(flood);
  client.wait(0.05);
  EXPECT_EQ(asked(kPersonal), 1);
}

TEST_F(Hub, Invitations) {
  game offer;
  offer.set_cmd(static_cast<int>(Cmd::Invite));
  offer.set_user_id(77);
  offer.set_msg("Ann");
  hub().processMessage(offer.SerializeAsString());
  EXPECT_FALSE(client.find("UICommon"));  // not offered

  offer.set_is_success(true);
  hub().processMessage(offer.SerializeAsString());
  client.wait(0.05);
  const Node* text = client.find("UICommon.back.Label_2");
  ASSERT_TRUE(text);
  EXPECT_EQ(text->text(), "'Ann'" + std::string(String_table(Text::InvitationMessage)));
  // Kept only to compare addresses once the tap has opened a new scene.
  Scene* before = &MainScene();
  client.tap("UICommon.back.btn_shop");
  EXPECT_NE(&MainScene(), before);
  EXPECT_FALSE(client.find("UICommon"));

  // A name of any length leaves the question whole, and the text within the dialog's box.
  offer.set_msg(std::string(8000, 'W'));
  hub().processMessage(offer.SerializeAsString());
  client.wait(0.05);
  const std::string shown = client.at("UICommon.back.Label_2").text();
  // The long name is cut to end in two dots inside its quotes, which leaves the question after it
  // untouched.
  EXPECT_TRUE(shown.ends_with("W..'" + std::string(String_table(Text::InvitationMessage))))
      << shown;
  // Boxes come back in the order of the paths: the dialog, then its label. The checks below hold
  // each edge of the label within the dialog.
  const auto boxes = client.boxes_of({"UICommon.back", "UICommon.back.Label_2"});
  const Rect& dialog = boxes[0];
  const Rect& label = boxes[1];
  EXPECT_GE(label.origin.x, dialog.origin.x);
  EXPECT_GE(label.origin.y, dialog.origin.y);
  EXPECT_LE(label.origin.x + label.size.width, dialog.origin.x + dialog.size.width);
  EXPECT_LE(label.origin.y + label.size.height, dialog.origin.y + dialog.size.height);
}

// The same message opens a dialog only once a node with the table's name is on the panel layer.
// Going back from that dialog leads to another scene.
TEST_F(Hub, SystemErrorOnlyAtTheTable) {
  hub().processMessage(message(Cmd::SystemError));
  EXPECT_FALSE(client.find("UICommon1"));
  show_table();
  hub().processMessage(message(Cmd::SystemError));
  client.wait(0.05);
  Scene* before = &MainScene();
  ASSERT_TRUE(client.find("UICommon1"));
  client.driver().run("back");
  EXPECT_NE(&MainScene(), before);
}

TEST_F(Hub, WaitIndicatorSharesItsPlaceAndItsTimer) {
  hub().hideWait();  // nothing shown: nothing happens
  hub().showWait();
  hub().showWait();
  std::size_t spinners = 0;
  // Counts by name, because a second showWait must not put another indicator on top of the first.
  for (const auto& child : MainScene().panel_layer().children()) {
    spinners += child->name() == kWaitIndicatorName;
  }
  EXPECT_EQ(spinners, 1u);
  hub().showBusy();
  // While the wait indicator is up, the weak signal sign is not added beside it.
  EXPECT_EQ(client.find(kWeakSignalName), nullptr);
  client.wait(50);
  hub().hideWait();
  hub().showWait();  // goes with the timer of the first, 10 seconds on
  // The timer runs 60 seconds from the first showWait, and hiding does not stop it. After 50
  // seconds the indicator is shown again; at 59.9 it is still up, and at 60.1 it is gone.
  client.wait(9.9);
  EXPECT_TRUE(hub().waiting());
  client.wait(0.2);
  EXPECT_FALSE(hub().waiting());

  // A scene change forgets the sign.
  hub().showWait();
  Scene::create();
  EXPECT_FALSE(hub().waiting());
}

TEST_F(Hub, TheWaitIndicatorTakesEveryTap) {
  int taps = 0;
  auto button = std::make_unique<Node>(Size{200, 200});
  button->set_name("under");
  button->set_position({640, 360});
  button->on_tap([&](Node&) { ++taps; });
  MainScene().addUI(std::move(button));
  // Shows that the button works when uncovered, so the unchanged count after the second tap is due
  // to the indicator.
  client.tap("under");
  hub().showWait();
  client.driver().run("tap under");
  EXPECT_EQ(taps, 1);
}

class Watchdog : public Hub {
 protected:
  Watchdog() {
    // Needed so that a close is followed by a new attempt, which is how closed() recognizes it.
    the<net>().login_api = true;
    the<net>().startNet(hub()._ip, hub()._port);
    client.net().accept();
    client.wait(0.05);
    // Silence is measured from this moment; a later arrival or a close moves it forward.
    hub().lastArriveTime = services().clock().whole_seconds();
    // Reads the member at each call, so a test changes what is watched by assigning to table.
    hub().watched_table = [this] { return table; };
    show_table();
  }
  /// Whether the socket was closed since the last look; the reconnection follows at once.
  bool closed() {
    // The look has a side effect: it accepts the new attempt, so the connection is up again and a
    // second look straight away gives false.
    const bool was = client.net().state() == NetClientState::Connectting;
    if (was) client.net().accept();
    client.wait(0.05);
    return was;
  }

  // Two seated players at an ordinary table count as a running game; with one, the watchdog stays
  // idle.
  std::optional<WatchedTable> table = WatchedTable{.seated = 2};
};

TEST_F(Watchdog, SignAfterTwelveSecondsCloseAfterThirtySix) {
  // The checks come every 12 seconds from the start, so 12 seconds of silence are not yet "more".
  client.wait(12);
  EXPECT_FALSE(hub().waiting());
  client.wait(12);
  EXPECT_TRUE(client.find(kWeakSignalName));
  client.wait(12);
  // Exactly 36 seconds are not yet more than 36, so the close waits for the check at 48.
  EXPECT_FALSE(closed());
  client.wait(12);
  EXPECT_TRUE(closed());
  // The close counts as an arrival: the next one needs another 36 seconds of silence.
  client.wait(36);
  EXPECT_FALSE(closed());
  // Counted from the close at 48, the check at 84 saw 36 seconds of silence; the one at 96 sees 48
  // and closes.
  client.wait(12);
  EXPECT_TRUE(closed());
}

TEST_F(Watchdog, AMessageKeepsItQuietAndTheWaitIndicatorHidesTheSign) {
  for (int i = 0; i < 5; ++i) {
    client.wait(11);
    client.net().receive(message(Cmd::HeartBeat));
  }
  // 55 seconds have passed, more than enough for a close, but no silence lasted longer than 11.
  EXPECT_FALSE(closed());
  EXPECT_FALSE(hub().waiting());

  hub().showWait();
  // The indicator does not hold up the close. The last message came at 55 seconds, so the check at
  // 96 finds about 41 seconds of silence and closes before this wait ends at 103.
  client.wait(48);
  EXPECT_TRUE(closed());
}

TEST_F(Watchdog, IdleAwayFromARunningTable) {
  // In order: no table, a single player, the guide, a sit-and-go not yet running, and one that is
  // over.
  const std::optional<WatchedTable> idle[] = {
      std::nullopt,
      WatchedTable{.seated = 1},
      WatchedTable{.is_guide = true, .seated = 2},
      WatchedTable{.is_sng = true, .seated = 2},
      WatchedTable{.is_sng = true, .is_sng_game = true, .is_sng_over = true, .seated = 2},
  };
  for (const auto& watched : idle) {
    table = watched;
    hub().lastArriveTime = services().clock().whole_seconds();
    // A close would come at the first check after more than 36 seconds of silence, so within about
    // 48; 60 seconds leave room for it.
    client.wait(60);
    EXPECT_FALSE(closed());
    EXPECT_FALSE(hub().waiting());
  }
  // The same silence at a running sit-and-go closes.
  table = WatchedTable{.is_sng = true, .is_sng_game = true, .seated = 3};
  hub().lastArriveTime = services().clock().whole_seconds();
  client.wait(60);
  EXPECT_TRUE(closed());
}

}  // namespace
}  // namespace zerov
