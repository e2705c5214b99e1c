/*
 * Plays the lobby through a whole test app: screens are shown and tapped by path, while requests
 * wait until a test answers them by hand. Record, session and panels are reached through the<>()
 * and UserInfo(), so the fixture fills the record before a lobby is drawn from it. Tests that need
 * a newly drawn lobby call Scene::create() first, because showing a lobby that already stands does
 * not redraw it. The last tests repeat the layout at several window sizes.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "RequestData.pb.h"
#include "account/configuration.h"
#include "account/login_scene.h"
#include "account/ui_change_password.h"
#include "account/ui_register.h"
#include "account/user_info.h"
#include "core/scene.h"
#include "core/ui_common.h"
#include "engine/button.h"
#include "engine/label.h"
#include "engine/scroll_view.h"
#include "game.pb.h"
#include "lobby/login_reward.h"
#include "lobby/menu_scene.h"
#include "lobby/play_info.h"
#include "lobby/setting.h"
#include "net/net.h"
#include "net/socket_server.h"
#include "store/market_scene.h"
#include "store/ui_firstpay.h"
#include "support/test_app.h"
#include "tests/lobby/lobby_fixture.h"

namespace zerov {
namespace {

// The checks on request addresses spell this number out as 4711, so the two must change together.
constexpr std::int64_t kPlayer = 4711;

/// A signed-in player on a fresh scene, the lobby not yet shown.
class Lobby : public ::testing::Test {
 protected:
  explicit Lobby(int width = 1280, int height = 720) : client({}, false, width, height) {
    Scene::create();
    UserInfoTable& record = UserInfo();
    record.userId = kPlayer;
    record.sessionId = "t0ken";
    record.userName = "Ann Lee";
    record.goldCoin = 1'234'567;
    record.score = 1;
    record.vip = 15;
    the<UserInfoUtil>().new_session();
    // The sign-in reward and the first-purchase offer were closed earlier in this login.
    the<LoginReward>().first_show = true;
    the<UIFirstpay>().first_show = true;
  }

  MenuScene& lobby() { return the<MenuScene>(); }
  // A hidden node reads as "(none)" just like a missing one, so an empty text always means a
  // visible node without words.
  std::string text(std::string_view path) {
    Node* node = client.find(path);
    return node ? node->text() : "(none)";
  }
  bool visible(std::string_view path) { return client.find(path) != nullptr; }
  // Walks the lobby's own tree from its panel, so the path is the full one, and the lobby must
  // have been shown before.
  Node& lobby_node(std::string_view path) { return lobby().panel()->child(path); }
  /// The requests waiting, but for the ranking pages that an empty rankings cache asks for.
  std::vector<std::string> requests() {
    std::vector<std::string> urls;
    for (const auto& pending : client.http().pending()) {
      if (pending.request.url.find("action=UserRank&") == std::string::npos)
        urls.push_back(pending.request.url);
    }
    return urls;
  }

  testing::TestApp client;
};

TEST_F(Lobby, ShowWithoutRefreshDrawsTheRecordAtHandOnce) {
  lobby().show(false);
  client.wait(0.5);
  EXPECT_EQ(text("MenuScene.playname"), "Ann Lee");
  // 1,234,567 is shortened to two decimals of a million.
  EXPECT_EQ(text("MenuScene.playcoinnum"), "1.23M");
  EXPECT_EQ(client.at("MenuScene.vipicon").picture(), "res/store/vip_15.png");
  EXPECT_TRUE(visible("MenuScene.btnlist.btn_first_reward"));
  EXPECT_TRUE(requests().empty());
  // The game buttons have slid back to their place.
  EXPECT_EQ(client.at("MenuScene.Panel_btn").position(), Vec2(404, 0));

  UserInfo().userName = "Someone Else";
  lobby().show(false);
  // The second show finds the lobby standing and leaves it as drawn; the new name in the record
  // does not appear.
  EXPECT_EQ(text("MenuScene.playname"), "Ann Lee");
}

TEST_F(Lobby, OnlyTheFourVipCardsShowAMark) {
  // 13 and 18 lie just outside the range of cards from 14 to 17, and 0 is a player without any.
  for (const int vip : {0, 13, 14, 17, 18}) {
    // A new scene for each round, or the lobby of the round before would stay as it was drawn.
    Scene::create();
    UserInfo().vip = vip;
    // Marks the first purchase as made, which is why its button is expected to be gone below.
    UserInfo().first_pay = 1;
    lobby().show(false);
    const bool card = vip >= 14 && vip <= 17;
    EXPECT_EQ(visible("MenuScene.vipicon"), card) << vip;
    EXPECT_FALSE(visible("MenuScene.btnlist.btn_first_reward"));
    EXPECT_FALSE(visible("MenuScene.btnlist.back"));
  }
}

TEST_F(Lobby, ShowWithRefreshFillsOnlyFromItsOwnReply) {
  lobby().show(true);
  ASSERT_EQ(requests().size(), 1u);
  EXPECT_NE(requests()[0].find("action=Knockout&ver=var&id=4711&type=1&search_id=4711"),
            std::string::npos);
  // The record already holds a name, yet the label stays empty until the reply has come.
  EXPECT_EQ(text("MenuScene.playname"), "");

  RequestData reply;
  reply.set_nickname("Ann Renamed");
  reply.set_goldcoin(900);
  ASSERT_TRUE(client.http().answer("Knockout", {200, reply.SerializeAsString()}));
  client.wait(0.1);
  // The reply has also gone into the record, which is why the later lobby, shown without a
  // refresh, draws this name too.
  EXPECT_EQ(text("MenuScene.playname"), "Ann Renamed");
  EXPECT_EQ(text("MenuScene.playcoinnum"), "900");

  // A reply that comes after its lobby has gone fills nothing on the next one.
  Scene::create();
  lobby().show(true);
  // The request of the lobby just shown is still waiting when its scene goes; its answer arrives
  // with the next lobby on screen.
  Scene::create();
  lobby().show(false);
  reply.set_nickname("Too Late");
  ASSERT_TRUE(client.http().answer("Knockout", {200, reply.SerializeAsString()}));
  client.wait(0.1);
  EXPECT_EQ(text("MenuScene.playname"), "Ann Renamed");
}

TEST_F(Lobby, BalanceChangesReachTheLobbyWhileItIsShown) {
  the<UserInfoUtil>().updata_goldcoin(50);  // no lobby yet: nothing to draw, nothing breaks
  lobby().show(false);
  // The amount is the new balance, not a change to it: after the 50 above, the label reads 12.5K
  // and not 12.55K.
  the<UserInfoUtil>().updata_goldcoin(12'500);
  EXPECT_EQ(text("MenuScene.playcoinnum"), "12.5K");
  the<UserInfoUtil>().updata_goldcoin(-3);
  // A negative balance is shown as nothing, without a minus sign.
  EXPECT_EQ(text("MenuScene.playcoinnum"), "0");
}

TEST_F(Lobby, BadgesKeepTheirStateUntilTheLobbyShows) {
  // There is no panel yet, so both calls can do no more than set flags, which the later show turns
  // into badges.
  lobby().newTaskFinish();
  lobby().newfeedback();
  EXPECT_TRUE(lobby().newTask_flag);
  EXPECT_EQ(lobby().has_new_fankui, true);

  lobby().show(false);
  EXPECT_TRUE(visible("MenuScene.Panel_btn.chengjiubtn.meirirengwu"));
  EXPECT_TRUE(visible("MenuScene.btnlist.fankuibtn.new"));
  EXPECT_FALSE(visible("MenuScene.btnlist.emailbtn.new"));

  lobby().set_fankui_statu(false);
  EXPECT_FALSE(visible("MenuScene.btnlist.fankuibtn.new"));
  // With no finished task left on the count, asking again takes down both the badge and its flag.
  lobby().newTaskFinish_data = 0;
  lobby().getNewTask();
  EXPECT_FALSE(visible("MenuScene.Panel_btn.chengjiubtn.meirirengwu"));
  EXPECT_FALSE(lobby().newTask_flag);
}

TEST_F(Lobby, NoticesOfTheHubLightTheBadges) {
  lobby().show(false);
  game notice;
  // One notice can carry several indexes; this one has to light two badges together.
  notice.set_cmd(19);
  notice.add_indexs(14);
  notice.add_indexs(13);
  notice.add_indexs(99);
  the<SocketServer>().broadcast1(notice);
  EXPECT_TRUE(visible("MenuScene.Panel_btn.chengjiubtn.meirirengwu"));
  EXPECT_TRUE(visible("MenuScene.btnlist.fankuibtn.new"));
}

TEST_F(Lobby, TheTaskButtonHidesItsBadgeUnderTheFinger) {
  lobby().show(false);
  lobby().newTaskFinish();
  client.tap("MenuScene.Panel_btn.chengjiubtn");
  // A full tap leaves the badge as it was, because lifting the finger brings it back.
  EXPECT_TRUE(visible("MenuScene.Panel_btn.chengjiubtn.meirirengwu"));
  // Handed straight to the handler, so the state between press and lift can be looked at; a
  // cancelled touch must restore the badge as well.
  lobby().btn_chengjiubtn_touch({Touch::Phase::Began, {}});
  EXPECT_FALSE(visible("MenuScene.Panel_btn.chengjiubtn.meirirengwu"));
  lobby().btn_chengjiubtn_touch({Touch::Phase::Cancelled, {}});
  EXPECT_TRUE(visible("MenuScene.Panel_btn.chengjiubtn.meirirengwu"));
}

// Builds a ranking that is already in order: ids count up from 101 and chips fall by one with each
// place.
std::vector<Rankstruct> ranking(int entries) {
  std::vector<Rankstruct> list;
  for (int place = 1; place <= entries; ++place) {
    list.push_back({.user_id = 100 + place,
                    .user_nick = "Player " + std::to_string(place),
                    .user_chip = 1'000'000 - place});
  }
  return list;
}

TEST_F(Lobby, ThePreviewShowsTheTopTenWithMedals) {
  lobby().show(false);
  lobby().setRank(ranking(25), MenuScene::WorldTab);
  auto& list = lobby_node("menuBg.rankbg.ranking").as<ListView>();
  // Twenty-five entries come in and the preview keeps the first ten.
  ASSERT_EQ(list.item_count(), 10u);
  // The row's tag carries the player's id, here 100 + 1.
  EXPECT_EQ(list.item(0).tag(), 101);
  EXPECT_EQ(list.item(0).child("rankimage").picture(), "res/task/menurank_1.png");
  // The first three places wear a medal in place of their number; from the fourth on it is the
  // other way round.
  EXPECT_FALSE(list.item(2).child("ranknum").visible());
  EXPECT_EQ(list.item(3).child("ranknum").text(), "4");
  EXPECT_FALSE(list.item(3).child("rankimage").visible());
  // 999,999 is cut, not rounded, so it does not read as a full million.
  EXPECT_EQ(list.item(0).child("coinnum").text(), "999.99K");
  EXPECT_FALSE(visible("MenuScene.rankbg.label"));
}

TEST_F(Lobby, TheFriendsTabInvitesALonelyPlayerAndIgnoresLatePages) {
  lobby().show(false);
  client.tap("MenuScene.rankbg.friendrank");
  EXPECT_EQ(lobby().temp, MenuScene::FriendsTab);
  EXPECT_TRUE(visible("MenuScene.rankbg.label"));
  EXPECT_EQ(text("MenuScene.rankbg.labelbtn"), "Add Friends");

  // With a single entry the invitation has to stay next to the list.
  lobby().setRank(ranking(1), MenuScene::FriendsTab);
  auto& list = lobby_node("menuBg.rankbg.ranking").as<ListView>();
  EXPECT_EQ(list.item_count(), 1u);
  EXPECT_TRUE(visible("MenuScene.rankbg.labelbtn"));

  // The page names a tab that is no longer open, so its five rows must not replace the one friend.
  lobby().setRank(ranking(5), MenuScene::WorldTab);  // a world page after the switch
  EXPECT_EQ(list.item_count(), 1u);

  client.tap("MenuScene.rankbg.worldrank");
  lobby().setRank(ranking(1), MenuScene::WorldTab);
  EXPECT_EQ(list.item_count(), 1u);
  // One entry on the world tab is no reason to invite anybody, so the label stays away.
  EXPECT_FALSE(visible("MenuScene.rankbg.label"));
}

// The store hides the lobby a moment after it opens. A store closed before that moment, from the
// lobby or from the profile, once left the lobby hidden for good over a black screen.
TEST_F(Lobby, TheLobbyHiddenUnderTheStoreComesBackHoweverSoonTheStoreCloses) {
  const std::pair<const char*, std::function<void()>> ways_in[] = {
      {"lobby", [] { the<MenuScene>().btn_goMarket(); }},
      {"profile", [] { the<PlayInfo>().addChip(); }},
  };
  lobby().show(false);
  client.wait(0.5);
  for (const auto& [name, open_store] : ways_in) {
    // The times run from long before the store hides the lobby to long after it, with some close
    // together in between, because closing must work on either side of that moment.
    for (const Seconds open_for : {0.1, 0.95, 1.5, 1.95, 5.0}) {
      open_store();
      client.wait(open_for);
      the<MarketScene>().hide();
      // Called for both ways in, although the profile was opened in just one of them; hiding it
      // when it is not up must change nothing.
      the<PlayInfo>().hide();
      // Long enough for a hiding that a closed store had left pending to strike before the check.
      client.wait(5);
      ASSERT_TRUE(the<MenuScene>().panel()) << name;
      EXPECT_TRUE(the<MenuScene>().panel()->visible()) << name << " after " << open_for << " s";
    }
  }
  // Open for a second, the store does hide the lobby beneath it, whichever way it came.
  for (const auto& [name, open_store] : ways_in) {
    open_store();
    client.wait(1.1);
    // Without this check the rounds above would also pass with a store that never hides the lobby
    // at all.
    EXPECT_FALSE(the<MenuScene>().panel()->visible()) << name;
    the<MarketScene>().hide();
    the<PlayInfo>().hide();
    client.wait(5);
  }
}

TEST_F(Lobby, BackKeyAsksWhetherToQuit) {
  lobby().show(false);
  client.tap("MenuScene.btnlist.settingbtn");
  ASSERT_TRUE(the<Setting>().is_up());
  // The back key goes to the panel on top: the settings close, and the question about quitting
  // must not come up with them.
  client.driver().run("back");
  client.wait(0.3);
  EXPECT_FALSE(the<Setting>().is_up());
  EXPECT_FALSE(the<UICommon>().is_up());

  client.driver().run("back");
  // With nothing above the lobby the same key asks the question, and the lobby stays up behind it.
  EXPECT_TRUE(the<UICommon>().is_up());
  EXPECT_TRUE(lobby().is_up());
}

TEST_F(Lobby, SettingsShowThePlayerAndSwitchesThatPersist) {
  lobby().show(false);
  client.tap("MenuScene.btnlist.settingbtn");
  client.wait(0.3);
  EXPECT_EQ(text("Setting.playname"), "Ann Lee");
  EXPECT_EQ(text("Setting.userid"), "ID: 4711");
  EXPECT_EQ(text("Setting.version"), "1.1.0.08");
  EXPECT_EQ(client.at("Setting.vipicon").picture(), "res/store/vip_15.png");
  EXPECT_TRUE(visible("Setting.btnbg.open"));

  client.tap("Setting.btnbg");
  // Three taps on a switch that starts open leave it closed, so each tap must turn it over and not
  // merely switch it off.
  client.tap("Setting.btnbg1");
  client.tap("Setting.btnbg1");
  client.tap("Setting.btnbg1");
  EXPECT_TRUE(visible("Setting.btnbg.close"));
  EXPECT_FALSE(visible("Setting.btnbg.open"));
  EXPECT_TRUE(visible("Setting.btnbg1.close"));

  // What a restart reads back.
  configuration restarted;
  // A second configuration reads the same store and folder, so it sees what the taps wrote there
  // and nothing that lived in memory alone.
  restarted.init(client.store(), ProtectedStore(client.data_dir() + "/secrets"), std::nullopt);
  EXPECT_FALSE(restarted.sound());
  EXPECT_FALSE(restarted.vibration());
}

TEST_F(Lobby, LogoutTellsTheServerAndLeavesAGuestOnTheLoginScreen) {
  // This value and the three below are set away from what a logout leaves behind, so the checks
  // further down show that each was really reset.
  the<net>().login_api = true;
  lobby().fistEnterApp = false;
  the<UIRegister>().temp_password = "typed before";
  the<UIChangePassword>().temp_password = "typed too";
  // Noted before the logout, which must move the session on to a higher number.
  const std::int64_t session = the<UserInfoUtil>().session();
  lobby().show(false);
  client.tap("MenuScene.btnlist.settingbtn");
  client.wait(0.3);
  client.tap("Setting.logout");
  client.wait(0.1);

  ASSERT_EQ(requests().size(), 1u);
  // The request carries the id and token of the player who left, although the record has lost both
  // by now: it has to be built before the record is cleared.
  EXPECT_NE(requests()[0].find("action=Logout&ver=var&id=4711&token=t0ken"), std::string::npos);
  EXPECT_EQ(UserInfo().userId, -1);
  EXPECT_EQ(UserInfo().userName, "guest");
  EXPECT_EQ(UserInfo().sessionId, "");
  EXPECT_GT(the<UserInfoUtil>().session(), session);
  EXPECT_FALSE(the<net>().login_api);
  EXPECT_TRUE(lobby().fistEnterApp);
  EXPECT_EQ(the<UIRegister>().temp_password, "");
  EXPECT_EQ(the<UIChangePassword>().temp_password, "");
  EXPECT_TRUE(the<LoginScene>().is_up());
  EXPECT_FALSE(lobby().is_up());
  EXPECT_FALSE(the<Setting>().is_up());

  // The answer, whatever it is, changes nothing.
  EXPECT_TRUE(client.http().answer("Logout", {500, ""}));
  // A failed answer must neither bring the player back nor move the login screen.
  client.wait(0.1);
  EXPECT_TRUE(the<LoginScene>().is_up());
}

// Pushed while the settings lie over the lobby, so both panels have to give way to the login
// screen.
TEST_F(Lobby, AForcedLogoutAtAnyScreenEndsOnTheLoginScreen) {
  lobby().show(false);
  client.tap("MenuScene.btnlist.settingbtn");
  game push;
  push.set_cmd(19);
  // The command is the same as for the badge notices; the message id is what makes this one a
  // logout.
  push.set_msgid(31);
  the<SocketServer>().broadcast1(push);
  client.wait(0.1);
  EXPECT_TRUE(the<LoginScene>().is_up());
  EXPECT_FALSE(lobby().is_up());
  EXPECT_EQ(UserInfo().userId, -1);
  // A forced logout tells the server as well, and does so once.
  ASSERT_EQ(requests().size(), 1u);
  EXPECT_NE(requests()[0].find("action=Logout"), std::string::npos);
}

/// The lobby and its settings as the player sees them, written into the build folder.
class LobbyPicture : public Lobby, public ::testing::WithParamInterface<std::pair<int, int>> {
 protected:
  // Hands the size on to the fixture, so the app starts at that window and is not resized to it.
  LobbyPicture() : Lobby(GetParam().first, GetParam().second) {}
};

TEST_P(LobbyPicture, EverythingStandsOnTheScreen) {
  const auto [width, height] = GetParam();
  // Goes into the names of the pictures, so the sizes do not overwrite one another's files.
  const std::string size = std::to_string(width) + "x" + std::to_string(height);
  lobby().newTaskFinish();
  lobby().newfeedback();
  lobby().show(false);
  lobby().setRank(ranking(12), MenuScene::WorldTab);
  client.wait(1.2);
  const Rect screen = MainScene().panel_layer().screen_box();
  for (const char* path : {"MenuScene.playheadimage", "MenuScene.chipbg", "MenuScene.rankbg",
                           "MenuScene.startGame", "MenuScene.gameCenter", "MenuScene.taotaibtn",
                           "MenuScene.storebtn", "MenuScene.settingbtn"}) {
    Node* node = client.find(path);
    // Stops the test here, because the next line uses the node.
    ASSERT_NE(node, nullptr) << path;
    const Rect box = node->screen_box();
    // Checks the bottom edge, and the next check the top edge: y points up, so the top is the
    // origin plus the height.
    EXPECT_GE(box.origin.y, screen.origin.y) << path << " at " << size;
    EXPECT_LE(box.origin.y + box.size.height, screen.origin.y + screen.size.height)
        << path << " at " << size;
  }
  client.driver().run("shot lobby_" + size + ".png");
  client.tap("MenuScene.btnlist.settingbtn");
  client.wait(0.3);
  client.driver().run("shot lobby_settings_" + size + ".png");
}

// Three shapes of window: 2:1, 16:9 and 4:3.
INSTANTIATE_TEST_SUITE_P(Sizes, LobbyPicture,
                         ::testing::Values(std::pair{1280, 640}, std::pair{1280, 720},
                                           std::pair{1024, 768}));

/// The own head picture and its ring, in a lobby of that window.
std::vector<Rect> own_head_places(testing::TestApp& client) {
  return client.boxes_of({"MenuScene.clipnode.playheadimage", "MenuScene.border"});
}

// Compares two ways to the same window: a lobby built at that size, and one built at the default
// size and then resized. The head and its ring must end up in the same places.
TEST(LobbyResize, TheOwnHeadLiesWhereALobbyBuiltAtTheNewSizeHasIt) {
  const auto show_lobby = [](testing::TestApp& client) {
    Scene::create();
    testing::sign_in_past_the_popups(kPlayer);
    the<MenuScene>().show(false);
    client.wait(0.5);
  };
  for (const Size window : {Size{1024, 768}, Size{1280, 640}, Size{1600, 900}}) {
    SCOPED_TRACE(::testing::Message() << window.width << "x" << window.height);
    std::vector<Rect> built;
    {
      // Lives in a block of its own, so this app has ended before the next one starts; both show
      // the lobby through the same the<MenuScene>().
      testing::TestApp client({}, false, static_cast<int>(window.width),
                              static_cast<int>(window.height));
      show_lobby(client);
      built = own_head_places(client);
    }
    testing::TestApp client;
    show_lobby(client);
    // Resized with the lobby already on screen, so its nodes have to be laid out again where they
    // stand.
    client.display().resize(static_cast<int>(window.width), static_cast<int>(window.height));
    client.wait(0.1);
    // Two missing pictures would compare as equal, so the boxes must first be shown to have a
    // size.
    EXPECT_FALSE(built[0].empty() || built[1].empty());
    testing::expect_same_places(own_head_places(client), built);
  }
}

}  // namespace

}  // namespace zerov
