#include <fmt/format.h>
#include <gtest/gtest.h>

#include <string>

#include "account/user_info.h"
#include "core/game_data.h"
#include "core/text_util.h"
#include "e2e/programs.h"
#include "lobby/ui_sng_game_list.h"
#include "lobby/ui_sng_result.h"
#include "table/ui_player.h"
#include "table/ui_room_scene.h"

// A sit-and-go of the first level against the real local server: signed up for from the
// lobby's list by taps, filled by the house, and played all-in at every turn until the end of
// the guest's tournament. The seeds fix the deals and the house's moves, so that one run ends
// in a knock-out and the other in the first prize.

namespace zerov::e2e {
namespace {

/// With the guest all-in at every turn: out in the first hand, and the winner in the 13th.
constexpr char kSeedGuestOut[] = "8";
constexpr char kSeedGuestWins[] = "35";
/// The server's game clock: a turn of 12 s leaves the client 2 s of real time.
constexpr char kServerSpeed[] = "6";
constexpr int kLevel = 1;
constexpr double kTournamentPatience = 120;
/// From the middle of the raise slider to beyond its top end.
constexpr int kSliderTop = 180;

class SngTest : public ::testing::Test {
 protected:
  static UIRoomScene& table() { return the<UIRoomScene>(); }
  static UIPlayer* own_seat() {
    const auto& seats = table().sit_player_list;
    const auto found = table().seat_id ? seats.find(*table().seat_id) : seats.end();
    return found == seats.end() ? nullptr : found->second.get();
  }
  bool visible(const std::string& path) { return client->find(path) != nullptr; }
  std::string text(const std::string& path) {
    Node* node = client->find(path);
    return node ? node->text() : "";
  }

  void start(const char* seed) {
    server = std::make_unique<LocalServer>(
        std::vector<std::string>{"--seed", seed, "--speed", kServerSpeed});
    client = std::make_unique<LiveClient>(*server, data.path());
    ASSERT_TRUE(client->until("LoginScene.guest_login"));
    client->run("tap LoginScene.guest_login");
    ASSERT_TRUE(client->until("LoginPlayInfo.finish"));
    client->run("wait 0.5");
    client->run("tap LoginPlayInfo.finish");
    ASSERT_TRUE(client->until("MenuScene.Panel_btn.taotaibtn"));
    ASSERT_TRUE(client->close_lobby_popups());
    balance_before = UserInfo().goldCoin;
  }

  /// From the lobby's sit-and-go button to the own seat at a table that the house fills.
  void sign_up() {
    client->run("wait 0.5");
    client->run("tap MenuScene.Panel_btn.taotaibtn");
    ASSERT_TRUE(client->until("UISNGGameList.list.btn_go#" + std::to_string(kLevel)));
    client->run("wait 0.5");
    client->shot("sng_list");
    client->run("tap UISNGGameList.list.btn_go#" + std::to_string(kLevel));
    ASSERT_TRUE(client->until("UISNGInfo.register"));
    client->run("wait 0.5");
    client->shot("sng_register");
    client->run("tap UISNGInfo.register");
    ASSERT_TRUE(client->until([] { return own_seat() != nullptr; }));
    EXPECT_TRUE(table().is_sng);
    EXPECT_EQ(UserInfo().goldCoin, balance_before - find_sng(kLevel)->entry_fee);
    EXPECT_EQ(own_seat()->get_chip(), find_sng(kLevel)->start_chip);
    ASSERT_TRUE(client->until("UIRoomScene.sng_wait.num"));
    client->shot("sng_waiting");
  }

  /// All-in at the own turn, or the call or check that the bar offers instead; one shot of a
  /// hand dealt with risen blinds. True once `done` holds.
  bool play(const std::function<bool()>& done) {
    if (done()) return true;
    if (!risen_shot && table().is_game && table().s_blind_chip > kFirstSmallBlind && own_seat() &&
        own_seat()->get_card_size() == 2) {
      risen_shot = true;
      client->run("wait 0.6");  // the cards land
      client->shot("sng_blinds_up");
    }
    if (!bar_up() || !table().seat_id || table().speak_id != *table().seat_id) return false;
    client->run("wait 0.2");  // the bar slides in
    if (!visible("UIRoomScene.allin") && visible("UIRoomScene.addcall")) {
      // The all-in lies at the top of the raise slider.
      client->run("tap UIRoomScene.addcall");
      if (!client->until("UIRoomScene.raise_widget.slider")) return false;
      client->run("drag UIRoomScene.raise_widget.slider 0 " + std::to_string(kSliderTop));
    }
    for (const char* button : {"allin", "call", "check"}) {
      if (!visible(std::string("UIRoomScene.") + button)) continue;
      client->run(std::string("tap UIRoomScene.") + button);
      break;
    }
    // The bar stays until the server reports the action.
    EXPECT_TRUE(client->until([&] { return !bar_up(); }));
    return false;
  }

  static bool bar_up() {
    return table().speak_statu_widget && table().speak_statu_widget->visible_in_tree();
  }

  static constexpr Chips kFirstSmallBlind = 10;
  ScratchFolder data;
  std::unique_ptr<LocalServer> server;
  std::unique_ptr<LiveClient> client;
  Chips balance_before = 0;
  bool risen_shot = false;
};

TEST_F(SngTest, AKnockOutShowsThePlaceAndTheLosePanelAndThePlayerMayWatchOn) {
  start(kSeedGuestOut);
  sign_up();
  ASSERT_TRUE(client->until([&] { return play([&] { return visible("UISNGGameLose.back"); }); },
                            kTournamentPatience));
  EXPECT_EQ(text("UIRoomScene.sng.rank"), "No.6");
  EXPECT_TRUE(own_seat()->get_sng_out());
  client->run("wait 0.3");
  client->shot("sng_lose");
  client->run("tap UISNGGameLose.back.btn_look");
  EXPECT_TRUE(client->gone("UISNGGameLose"));
  EXPECT_TRUE(table().is_up()) << "watching on";
  // The next hand is dealt without the seat that is out.
  const int hands = table().play_count;
  ASSERT_TRUE(client->until([&] { return table().play_count > hands && table().is_game; }));
  client->run("wait 1");
  EXPECT_EQ(own_seat()->get_card_size(), 0);
  client->shot("sng_watching");
}

TEST_F(SngTest, TheLastOneInSeesTheWinPanelAndTheLobbyShowsThePrize) {
  start(kSeedGuestWins);
  sign_up();
  const auto ended = [&] { return visible("UISNGGameWin.back") || visible("UISNGGameLose.back"); };
  ASSERT_TRUE(client->until([&] { return play(ended); }, kTournamentPatience));
  ASSERT_TRUE(visible("UISNGGameWin.back")) << "the deals of this seed win the guest the first";
  const SngLevel& level = *find_sng(kLevel);
  EXPECT_EQ(text("UISNGGameWin.back.Panel_6.num"), std::to_string(level.champion_reward));
  EXPECT_EQ(text("UIRoomScene.sng.rank"), "No.1");
  EXPECT_TRUE(risen_shot) << "the blinds rose during the tournament";
  client->run("wait 0.3");
  client->shot("sng_win");
  const Chips expected = balance_before - level.entry_fee + level.champion_reward;
  const std::string paid = server->prizes(0).value_or("");
  EXPECT_NE(paid.find(fmt::format("place 1 user {} +{} balance {}", UserInfo().userId,
                                  level.champion_reward, expected)),
            std::string::npos)
      << paid;
  client->run("tap UISNGGameWin.back.btn_look");
  ASSERT_TRUE(client->until("UISNGGameList.btn_return"));
  EXPECT_EQ(UserInfo().goldCoin, expected);
  client->run("wait 0.5");
  client->run("tap UISNGGameList.btn_return");
  ASSERT_TRUE(client->gone("UISNGGameList"));
  EXPECT_EQ(text("MenuScene.playcoinnum"), NumToString(expected));
  client->shot("sng_lobby_after_prize");
}

}  // namespace
}  // namespace zerov::e2e
