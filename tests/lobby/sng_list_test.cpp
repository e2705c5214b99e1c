/*
 * Checks the list of sit-and-go tournaments, the register dialog opened from its rows, and the way
 * from there to a table or to the store. The tests set a balance, tap through `UISNGGameList` and
 * `UISNGInfo`, and see which panel is up afterwards. Registration needs the entry and the fee
 * together; with less, the `UICommon` dialog offers the store. The store covers the list for a
 * while and must give it back.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "account/user_info.h"
#include "core/scene.h"
#include "core/texts.h"
#include "core/ui_common.h"
#include "core/ui_help_and_explain.h"
#include "lobby/lobby_fixture.h"
#include "lobby/menu_scene.h"
#include "lobby/ui_sng_game_list.h"
#include "store/market_scene.h"
#include "table/ui_wait_panel.h"

namespace zerov {
namespace {

class SngList : public testing::LobbyTest {
 protected:
  /// The visible rows' name, prizes and fee lines.
  std::vector<std::string> rows() {
    // Each row becomes one line with a bar after every text, so a whole row is compared at once.
    // With no list on the screen the result is empty.
    std::vector<std::string> shown;
    Node* list = client.find("UISNGGameList.list");
    if (!list) return shown;
    for (const auto& row : list->children()) {
      if (!row->visible()) continue;
      std::string line;
      for (const char* path : {"name", "reward.num1", "reward.num2", "fee"}) {
        line += row->get_child(path)->text() + "|";
      }
      shown.push_back(line);
    }
    return shown;
  }

  // Sets the balance before the dialog opens and taps register once; what happens then is left to
  // the caller to check.
  void register_with(Chips chips, int level) {
    UserInfo().goldCoin = chips;
    the<UISNGInfo>().show(level);
    client.tap("UISNGInfo.register");
  }
};

TEST_F(SngList, TheLobbyButtonOpensOneRowALevelAndBackReturns) {
  client.tap("MenuScene.taotaibtn");
  ASSERT_TRUE(the<UISNGGameList>().is_up());
  EXPECT_FALSE(the<MenuScene>().panel()->visible());
  const std::vector<std::string> shown = rows();
  ASSERT_EQ(shown.size(), 9u);
  // The two prizes add up to six entries, 2000 + 1000 = 6 × 500, for the six players the dialog
  // names. The 50 after the plus sign is the fee on top.
  EXPECT_EQ(shown.front(), "SNG 500|2000|1000|$500+50|");
  EXPECT_EQ(shown[3], "SNG 10K|40K|20K|$10K+1000|");
  EXPECT_EQ(shown.back(), "SNG 500K|2M|1M|$500K+50K|");
  EXPECT_EQ(text("UISNGGameList.chip_num"), "1.23M");
  client.driver().run("shot sng_list.png");
  the<UserInfoUtil>().updata_goldcoin(50'000);
  EXPECT_EQ(text("UISNGGameList.chip_num"), "50K");

  client.tap("UISNGGameList.help");
  EXPECT_TRUE(the<UIHelp_and_explain>().is_up());
  the<UIHelp_and_explain>().hide();
  client.tap("UISNGGameList.btn_return");
  EXPECT_FALSE(the<UISNGGameList>().is_up());
  EXPECT_TRUE(the<MenuScene>().panel()->visible());
}

TEST_F(SngList, AGoButtonOpensItsLevelOverALayerThatSwallowsTaps) {
  the<UISNGGameList>().show();
  client.wait(0.1);
  // The number after `#` is the level, and the dialog must open with that same level: an entry of
  // 2500 and a fee of 250.
  client.tap("UISNGGameList.list.btn_go#3");
  ASSERT_TRUE(the<UISNGInfo>().is_up());
  EXPECT_EQ(the<UISNGInfo>().id, 3);
  EXPECT_EQ(text("UISNGInfo.title"), "2500 Fast Tournament Register");
  EXPECT_EQ(text("UISNGInfo.first_ward"), "10K");
  EXPECT_EQ(text("UISNGInfo.fee"), "250");
  EXPECT_EQ(text("UISNGInfo.player"), "6");
  EXPECT_EQ(text("UISNGInfo.entry"), "2500");
  EXPECT_EQ(text("UISNGInfo.register.Label_16"), String_table(Text::SngRegister));
  client.driver().run("shot sng_register.png");
  client.tap("UISNGGameList.btn_return");  // under the layer: nothing
  EXPECT_TRUE(the<UISNGGameList>().is_up());
  client.tap("UISNGInfo.close");
  EXPECT_FALSE(the<UISNGInfo>().is_up());
  client.tap("UISNGGameList.btn_return");
  EXPECT_FALSE(the<UISNGGameList>().is_up());
}

TEST_F(SngList, TheWholeEntryFeeDecidesRegistration) {
  // 500 is the registration alone, 549 one chip short: the fee dialog, nothing joined.
  for (const Chips chips : {500, 549}) {
    the<UISNGGameList>().show();
    register_with(chips, 1);
    EXPECT_TRUE(the<UICommon>().is_up()) << chips;
    EXPECT_FALSE(the<UIWaitPanel>().is_up());
    // Both dialogs are closed so that the next round starts from the list alone, and a dialog left
    // over cannot pass for a new one.
    the<UICommon>().hide();
    the<UISNGInfo>().hide();
  }
  // Exactly 500 + 50, the smallest balance that registers. The list is still open from the loop,
  // so finding it closed is the work of this registration.
  register_with(550, 1);
  EXPECT_FALSE(the<UISNGGameList>().is_up());
  ASSERT_TRUE(the<UIWaitPanel>().is_up());
  EXPECT_EQ(the<UIWaitPanel>().args.sng_room, 1);
}

TEST_F(SngList, TheFeeDialogsStoreCoversTheListAndGivesItBack) {
  the<UISNGGameList>().show();
  // 100 chips cannot pay 550, which brings up the fee dialog with its store button.
  register_with(100, 1);
  client.tap("UICommon.btn_shop");
  ASSERT_TRUE(the<MarketScene>().is_up());
  EXPECT_FALSE(the<UISNGGameList>().panel()->visible());
  // Only the list is covered. The register dialog stays up all the while and is still there when
  // the store closes.
  EXPECT_TRUE(the<UISNGInfo>().is_up());
  the<UserInfoUtil>().updata_goldcoin(20'000);
  the<MarketScene>().hide();
  client.wait(1);
  EXPECT_TRUE(the<UISNGGameList>().panel()->visible());
  EXPECT_TRUE(the<UISNGInfo>().is_up());
  // Closing the store brings back the list and not the lobby, which the list itself still covers.
  EXPECT_FALSE(the<MenuScene>().panel()->visible());
  EXPECT_EQ(text("UISNGGameList.chip_num"), "20K");
}

}  // namespace
}  // namespace zerov
