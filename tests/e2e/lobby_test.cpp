#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "account/user_info.h"
#include "core/text_util.h"
#include "e2e/programs.h"
#include "engine/image.h"
#include "engine/scroll_view.h"
#include "engine/stage.h"
#include "engine/text_field.h"
#include "lobby/menu_scene.h"
#include "lobby/rankdata.h"
#include "table/ui_room_scene.h"

// The lobby's own screens against the real local server, by taps: the popups of a login, the
// profile with its edit, bindings and head picture, the rankings to their last page, and a
// daily task earned at a cash table and collected.

namespace zerov::e2e {
namespace {

constexpr char kLobby[] = "MenuScene.btnlist.settingbtn";
constexpr char kSignIn[] = "LoginReward";
constexpr char kFirstPurchase[] = "UIFirstpay";
constexpr char kSignInClose[] = "LoginReward.bg.close";
constexpr char kFirstPurchaseClose[] = "UIFirstpay.back.btn_close";
/// A panel's growth, with room to spare.
constexpr char kGrowth[] = "wait 0.5";
/// Long enough for a popup that was going to open to have opened.
constexpr char kQuietSpell[] = "wait 3";

class LobbyScreensTest : public ::testing::Test {
 protected:
  LocalServer server;
  ScratchFolder data;
  std::unique_ptr<LiveClient> client;

  void start(bool phone = false) {
    client.reset();
    client = std::make_unique<LiveClient>(server, data.path(), phone);
  }
  void run(const std::string& command) { client->run(command); }
  void tap(const std::string& path) {
    ASSERT_TRUE(client->until(path)) << path;
    run("tap " + path);
  }
  bool shown(const std::string& path) { return client->find(path) != nullptr; }

  /// A new guest through the first-login profile into the lobby.
  void new_guest() {
    tap("LoginScene.guest_login");
    ASSERT_TRUE(client->until("LoginPlayInfo.finish"));
    run(kGrowth);
    tap("LoginPlayInfo.finish");
    ASSERT_TRUE(client->until(kLobby));
  }

  /// To the room picker and back: the lobby is shown anew.
  void lobby_again() {
    tap("MenuScene.Panel_btn.gameCenter");
    ASSERT_TRUE(client->until("UIRoomList.btn_return"));
    run(kGrowth);
    tap("UIRoomList.btn_return");
    ASSERT_TRUE(client->until(kLobby));
  }

  /// Closes the sign-in; the first-purchase offer follows it and is closed too.
  void close_sign_in_then_offer() {
    tap(kSignInClose);
    ASSERT_TRUE(client->until(kFirstPurchaseClose));
    run(kGrowth);
    tap(kFirstPurchaseClose);
    ASSERT_TRUE(client->gone(kFirstPurchase));
  }

  /// The lobby shown anew within the login brings neither popup back.
  void expect_no_popup_again() {
    lobby_again();
    run(kQuietSpell);
    EXPECT_FALSE(shown(kSignIn));
    EXPECT_FALSE(shown(kFirstPurchase));
  }

  void log_out() {
    tap(kLobby);
    ASSERT_TRUE(client->until("Setting.logout"));
    run(kGrowth);
    tap("Setting.logout");
    ASSERT_TRUE(client->until("LoginScene.guest_login"));
  }

  /// The focused field's text gone, by the keyboard.
  void clear_field() {
    const TextField* field = client->app().stage().focused_field();
    ASSERT_TRUE(field);
    client->app().stage().key(Key::End);
    for (std::size_t i = field->text().size(); i > 0; --i) {
      client->app().stage().key(Key::Backspace);
    }
  }

  /// The picture that the lobby's own head shows.
  std::string lobby_head() {
    const auto* head = dynamic_cast<const Image*>(client->find("MenuScene.playheadimage"));
    return head ? head->picture() : std::string();
  }
};

TEST_F(LobbyScreensTest, EachPopupOpensOnceALoginInItsOrder) {
  start();
  new_guest();
  // A new player: the tutorial offer first; the sign-in waits for its reward.
  ASSERT_TRUE(client->until("UIGuide.skip"));
  EXPECT_FALSE(shown(kSignIn));
  EXPECT_FALSE(shown(kFirstPurchase));
  run(kGrowth);
  tap("UIGuide.skip");
  // Then the sign-in, with no first-purchase offer over it.
  ASSERT_TRUE(client->until(kSignInClose));
  run(kGrowth);
  client->shot("sign_in_first_day");
  EXPECT_FALSE(shown(kFirstPurchase));
  // Closed without a claim: the first-purchase offer follows.
  close_sign_in_then_offer();

  // The lobby shown again in the same login: neither comes back.
  expect_no_popup_again();

  // The next login: no tutorial offer, the sign-in once more, claimed this time.
  log_out();
  tap("LoginScene.guest_login");
  ASSERT_TRUE(client->until(kSignInClose));
  EXPECT_FALSE(shown("UIGuide"));
  EXPECT_FALSE(shown(kFirstPurchase));
  run(kGrowth);
  const std::int64_t before = UserInfo().goldCoin;
  tap("LoginReward.bg.btn_getbonus");
  ASSERT_TRUE(client->until([] { return UserInfo().sign_reward == 1; }));
  EXPECT_GT(UserInfo().goldCoin, before);
  EXPECT_FALSE(shown("LoginReward.bg.btn_getbonus")) << "one claim a day";
  EXPECT_FALSE(shown(kFirstPurchase)) << "not over the sign-in";
  // Closed after the claim: the first-purchase offer follows all the same.
  close_sign_in_then_offer();
  expect_no_popup_again();
}

TEST_F(LobbyScreensTest, TheProfileIsEditedBoundBothWaysAndGetsANewHeadThatOutlivesARestart) {
  start(/*phone=*/true);
  new_guest();
  ASSERT_TRUE(client->close_lobby_popups());
  const std::string default_head = lobby_head();
  EXPECT_FALSE(default_head.empty());

  tap("MenuScene.playheadimage");
  ASSERT_TRUE(client->until("PlayInfo.edit_check"));
  run(kGrowth);
  // Bound to an e-mail account: that binding is no longer offered.
  const std::string email = "wren@fold.org";
  tap("PlayInfo.ucid.account_binding");
  ASSERT_TRUE(client->until("AccountBinding.back.btn_complete"));
  run(kGrowth);
  client->fill("AccountBinding.back.Image_17", email);
  tap("AccountBinding.back.Label_18");
  const std::string code = server.code_for(email);
  ASSERT_EQ(code.size(), 6u);
  client->fill("AccountBinding.back.Image_16", "nest42");
  client->fill("AccountBinding.back.Image_15", "nest42");
  client->fill("AccountBinding.back.Image_14", code);
  tap("AccountBinding.back.btn_complete");
  ASSERT_TRUE(client->gone("AccountBinding"));
  ASSERT_TRUE(client->until("PlayInfo.ucid.account_binding.sign"));
  // Bound to the social network: its name and sex come over.
  tap("PlayInfo.ucid.Button_48");
  ASSERT_TRUE(client->until("PlayInfo.ucid.Button_48.sign"));
  EXPECT_EQ(UserInfo().userName, "Robin Vale");
  EXPECT_EQ(UserInfo().sex, 0);
  client->shot("profile_bound");

  // A new name and sex.
  tap("PlayInfo.edit_check");
  tap("PlayInfo.changename");
  clear_field();
  run("type Kestrel Moor");
  client->app().stage().key(Key::Enter);  // the keyboard goes, and the box comes down
  run(kGrowth);
  tap("PlayInfo.sex_image");
  tap("PlayInfo.edit_checked");
  ASSERT_TRUE(client->until([] { return UserInfo().sex == 1; })) << "saved";
  EXPECT_EQ(UserInfo().userName, "Kestrel Moor");

  // A new head from the album.
  std::filesystem::create_directories(data / "host");
  std::filesystem::copy_file("res/zavqres/invite_sex_man.png", data / "host/picked.png");
  const std::string default_address = UserInfo().headImageUrl;
  tap("PlayInfo.changeimage");
  ASSERT_TRUE(client->until("PlayInfochi.btn2"));
  run(kGrowth);
  tap("PlayInfochi.btn2");
  ASSERT_TRUE(client->gone("PlayInfochi"));
  ASSERT_TRUE(client->until([&] {
    const std::string& now = UserInfo().headImageUrl;
    return !now.empty() && now != default_address;
  })) << "the upload's address";
  const std::string uploaded = UserInfo().headImageUrl;
  tap("PlayInfo.close");
  ASSERT_TRUE(client->gone("PlayInfo"));
  // The picked picture stands in until the server's copy is downloaded and drawn.
  const std::string file = head_file_name(uploaded).value_or("?");
  ASSERT_TRUE(client->until([&] { return lobby_head().ends_with(file); })) << lobby_head();
  EXPECT_TRUE(client->shows("Kestrel Moor"));
  const std::string new_head = lobby_head();

  // The next start logs in through the social network, as the same player.
  start(/*phone=*/true);
  ASSERT_TRUE(client->until(kLobby));
  EXPECT_EQ(UserInfo().userName, "Kestrel Moor");
  EXPECT_EQ(UserInfo().headImageUrl, uploaded);
  ASSERT_TRUE(client->until([&] { return lobby_head() == new_head; })) << lobby_head();
  EXPECT_TRUE(client->shows("Kestrel Moor"));
}

TEST_F(LobbyScreensTest, EachRankingIsPulledToItsLastPage) {
  start();
  new_guest();
  ASSERT_TRUE(client->close_lobby_popups());
  tap("MenuScene.btnlist.rankingbtn");
  ASSERT_TRUE(client->until("RankScene.goback"));
  run(kGrowth);
  struct Choice {
    const char* option;
    RankType list;
    int view_tag;
    bool friends;
  };
  for (const Choice& choice :
       {Choice{"world", World_Win_Rank, 4, false}, Choice{"moneyrank", World_Gold_Rank, 2, false},
        Choice{"friend", Friend_Gold_Rank, 1, true}, Choice{"week", Friend_Win_Rank, 3, true}}) {
    tap(std::string("RankScene.") + choice.option);
    const std::string path = "RankScene.ranklist#" + std::to_string(choice.view_tag);
    ASSERT_TRUE(client->until(path + ".playpanel")) << choice.option;
    auto* view = dynamic_cast<ListView*>(client->find(path));
    ASSERT_TRUE(view);
    const auto& cache = the<Rankdata>();
    const auto total = std::size_t(cache.get_cur_rank_num(choice.list));
    if (choice.friends) {
      EXPECT_EQ(total, 1u) << "a new player without friends stands alone among the friends";
    } else {
      EXPECT_GT(total, std::size_t(Rankdata::kPageSize)) << "the server holds more than a page";
    }
    // Drag after drag, up past the last row, until the last page is in.
    for (int pulls = 0; view->item_count() < total && pulls < 40; ++pulls) {
      run("drag " + path + " 0 700");
      run("wait 0.6");
    }
    EXPECT_EQ(view->item_count(), total) << choice.option;
    ASSERT_GT(view->item_count(), 0u);
    if (!choice.friends) {  // the first three places show medals instead
      EXPECT_EQ(view->item(view->item_count() - 1).child("rank_t").text(), std::to_string(total));
    }
    run("drag " + path + " 0 700");
    EXPECT_TRUE(client->shows("No more entries.")) << choice.option;
    EXPECT_EQ(view->item_count(), total);
  }
}

TEST_F(LobbyScreensTest, ATaskFinishedAtACashTableIsCollectedFromTheLobby) {
  start();
  new_guest();
  ASSERT_TRUE(client->close_lobby_popups());
  run(kGrowth);
  tap("MenuScene.Panel_btn.gameCenter");
  tap("UIRoomList.title_middle");
  run(kGrowth);
  tap("UIRoomList.back#121");
  tap("UIRoomScene.btn_down");
  ASSERT_TRUE(client->until("UISetting.btn_buy"));
  run(kGrowth);
  tap("UISetting.btn_buy");
  auto& table = the<UIRoomScene>();
  ASSERT_TRUE(client->until([&] { return table.seat_id.has_value(); }));

  // Five hands at the middle tier, checking or folding; the task's notice comes with the last.
  const auto& lobby = the<MenuScene>();
  const auto play = [&] {
    if (lobby.newTask_flag) return true;
    const bool own_turn = table.speak_statu_widget && table.speak_statu_widget->visible_in_tree() &&
                          table.speak_id == table.seat_id;
    if (!own_turn) return false;
    run("wait 0.2");  // the bar slides in
    for (const char* button : {"check", "giveup", "call"}) {
      if (!shown(std::string("UIRoomScene.") + button)) continue;
      run(std::string("tap UIRoomScene.") + button);
      break;
    }
    return false;
  };
  ASSERT_TRUE(client->until(play, 600)) << "no finished task after the hands";
  ASSERT_TRUE(client->until([&] { return !table.is_game; }));
  run("back");
  // A hand that began meanwhile asks first; the table leads back to the room picker.
  const std::string picker_return = "UIRoomList.btn_return";
  ASSERT_TRUE(client->until([&] { return shown("UICommon.btn_shop") || shown(picker_return); }));
  if (shown("UICommon.btn_shop")) tap("UICommon.btn_shop");
  ASSERT_TRUE(client->until(picker_return));
  run(kGrowth);
  tap(picker_return);
  ASSERT_TRUE(client->until(kLobby));
  ASSERT_TRUE(client->until("MenuScene.Panel_btn.chengjiubtn.meirirengwu"));
  client->shot("lobby_task_badge");

  tap("MenuScene.Panel_btn.chengjiubtn");
  ASSERT_TRUE(client->until("TaskScene.105"));
  run(kGrowth);
  client->shot("tasks");
  const std::int64_t before = UserInfo().goldCoin;
  tap("TaskScene.105");
  ASSERT_TRUE(client->until([&] { return UserInfo().goldCoin > before; }));
  EXPECT_FALSE(shown("TaskScene.105"));
  EXPECT_TRUE(client->shows(NumToString(UserInfo().goldCoin))) << "the lobby's balance";

  // The profile counts the hands played and the hands won among them.
  tap("TaskScene.goback");
  ASSERT_TRUE(client->gone("TaskScene"));
  tap("MenuScene.playheadimage");
  ASSERT_TRUE(client->until([&] { return UserInfo().totalPlayNum >= 5; }))
      << "the profile's statistics";
  run(kGrowth);
  EXPECT_TRUE(client->shows("Hands Played: " + std::to_string(UserInfo().totalPlayNum)));
  EXPECT_FALSE(client->shows("Biggest Pot Won: 1")) << "the client's default, not a count";
  client->shot("profile_after_hands");
}

}  // namespace
}  // namespace zerov::e2e
