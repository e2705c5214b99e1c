/*
 * Checks the store as the player meets it: which tiles, labels and buttons each tab shows for a
 * given user record, and how purchases, the diamond dialog and the lobby behind the store respond.
 * A test sets the record, opens the store, taps by node path and reads the tree back. Waits run
 * game time, which lets timed steps such as hiding the lobby happen.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/texts.h"
#include "engine/button.h"
#include "engine/scroll_view.h"
#include "lobby/login_reward.h"
#include "lobby/menu_scene.h"
#include "store/pay_dialog.h"
#include "store/store_fixture.h"
#include "store/ui_firstpay.h"

namespace zerov {
namespace {

using testing::StoreScreen;

/// The names of the tiles in the tile area, in order.
std::vector<std::string> tile_names(Node* area) {
  // An area that is missing or is no ListView gives an empty list, since the cast yields null for
  // both.
  std::vector<std::string> names;
  if (auto* list = dynamic_cast<ListView*>(area)) {
    for (std::size_t row = 0; row < list->item_count(); ++row) {
      for (const auto& tile : list->item(row).children()) names.push_back(tile->name());
    }
  }
  return names;
}

// A missing node counts as not selected, as does one that is no CheckBox.
bool selected(Node* node) {
  auto* box = dynamic_cast<CheckBox*>(node);
  return box && box->selected();
}

class Tabs : public StoreScreen {
 protected:
  // The base constructor has signed in before this body runs, so the flags are set after
  // `new_session`.
  Tabs() {
    // The lobby's popups were closed earlier in this login.
    the<LoginReward>().first_show = true;
    the<UIFirstpay>().first_show = true;
  }
  std::vector<std::string> tiles() { return tile_names(client.find("MarketScene.tilearea")); }
  /// The selected tab buttons, by name.
  std::vector<std::string> tab_buttons() {
    // All three buttons are asked, so a comparison with one name also fails when two tabs are lit
    // at once.
    std::vector<std::string> on;
    for (const char* tab : {"tab_chip", "tab_prop", "tab_vip"}) {
      if (selected(client.find(std::string("MarketScene.rail.") + tab))) on.emplace_back(tab);
    }
    return on;
  }
  using Tiles = std::vector<std::string>;
};

TEST_F(Tabs, TheChipsTabOffersTheEightStorePacksAndTheBalance) {
  open_store();
  EXPECT_EQ(tiles(), (Tiles{"1", "2", "3", "4", "5", "6", "7", "8"}));
  EXPECT_EQ(tab_buttons(), (Tiles{"tab_chip"}));
  EXPECT_EQ(text("MarketScene.chipnum"), "1.23M");
  EXPECT_EQ(text("MarketScene.tilearea.2.title"), "60K Chips");
  EXPECT_EQ(text("MarketScene.tilearea.2.price"), "$0.99");
  EXPECT_FALSE(visible("MarketScene.tilearea.2.oldprice"));
  EXPECT_EQ(text("MarketScene.tilearea.1.price"), String_table(Text::FreeChipsDescription));
  EXPECT_EQ(client.at("MarketScene.tilearea.1.badge").picture(), "res/store/freebiao.png");
  // On the desktop no video is ever ready.
  EXPECT_TRUE(visible("MarketScene.tilearea.1.Image_72"));
  EXPECT_TRUE(visible("MarketScene.adsline"));

  // No wait follows, so the label has to change within this call, while the store stays open:
  // 2,500,000 reads 2.5M, without a trailing zero.
  the<UserInfoUtil>().updata_goldcoin(2'500'000);
  EXPECT_EQ(text("MarketScene.chipnum"), "2.5M");
}

TEST_F(Tabs, ThePropsTabFollowsTheDiamondLevel) {
  // `rows` holds the tiles in order, `sold_out` those with the sold-out mark and `upgrades` those
  // with the upgrade badge. At level 11, tiles 1 and 2 are sold out and 8 and 9 are upgrades,
  // which together fill the four rows. Level 7 leaves the tab empty, while level 0 offers four
  // plain tiles.
  struct Case {
    int diamond;
    Tiles rows;
    Tiles sold_out;
    Tiles upgrades;
  };
  const std::vector<Case> cases = {
      {7, {}, {}, {}},
      {0, {"1", "2", "3", "4"}, {}, {}},
      {10, {"1", "5", "6", "7"}, {"1"}, {"5", "6", "7"}},
      {11, {"1", "2", "8", "9"}, {"1", "2"}, {"8", "9"}},
      {12, {"1", "2", "3", "10"}, {"1", "2", "3"}, {"10"}},
      {13, {"1", "2", "3", "4"}, {"1", "2", "3", "4"}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.diamond);
    // Each case gets a fresh scene and sets its level before the store opens, so its tiles do not
    // depend on the case before.
    Scene::create();
    UserInfo().diamond = c.diamond;
    open_store();
    client.tap("MarketScene.rail.tab_prop");
    EXPECT_EQ(tiles(), c.rows);
    Tiles sold_out;
    Tiles upgrades;
    for (const std::string& row : tiles()) {
      const std::string tile = "MarketScene.tilearea." + row;
      if (visible(tile + ".soldout")) sold_out.push_back(row);
      if (client.find(tile + ".badge")->picture() == "res/store/store_upgrade.png") {
        upgrades.push_back(row);
      }
      EXPECT_FALSE(visible(tile + ".prechip"));
      EXPECT_TRUE(visible(tile + ".oldprice"));
    }
    EXPECT_EQ(sold_out, c.sold_out);
    EXPECT_EQ(upgrades, c.upgrades);
  }
  // The last case, level 13, is still on screen here, so these prices are read from a sold-out
  // tile.
  EXPECT_EQ(text("MarketScene.tilearea.1.price"), "$7.49");
  EXPECT_EQ(text("MarketScene.tilearea.1.oldprice"), "$14.99");
}

TEST_F(Tabs, TabsRebuildOnlyWhatTheTileAreaDoesNotHold) {
  open_store();
  // The handle follows this one node, not its path. A rebuild that put an equal tile in the same
  // place would still turn it false.
  const Handle<> pack(client.find("MarketScene.tilearea.2"));
  client.tap("MarketScene.rail.tab_chip");
  EXPECT_TRUE(pack) << "the selected chips tab rebuilds nothing";
  EXPECT_EQ(tab_buttons(), (Tiles{"tab_chip"}));

  client.tap("MarketScene.rail.tab_vip");
  EXPECT_TRUE(visible("MarketScene.vippanel"));
  // The lookup misses a hidden node: the tile area is only hidden here, as its tile proves by
  // outliving the visit to the VIP tab.
  EXPECT_FALSE(visible("MarketScene.tilearea"));
  EXPECT_EQ(tab_buttons(), (Tiles{"tab_vip"}));
  client.tap("MarketScene.rail.tab_chip");
  EXPECT_TRUE(pack) << "the chips come back as they were";
  EXPECT_FALSE(visible("MarketScene.vippanel"));

  client.tap("MarketScene.rail.tab_vip");
  client.tap("MarketScene.rail.tab_prop");
  // Props and chips share one tile area, so filling it with props destroys the chips tiles.
  EXPECT_FALSE(pack);
  EXPECT_EQ(tiles(), (Tiles{"1", "2", "3", "4"}));
  EXPECT_EQ(store().prop_flag, MarketScene::Tiles::Props);
  EXPECT_EQ(tab_buttons(), (Tiles{"tab_prop"}));
}

TEST_F(Tabs, VipCardsBelowTheOwnedOneAreGreyAndInert) {
  // At level 16, cards 1 and 2 are disabled and grey, while 3 and 4 can still be bought.
  UserInfo().vip = 16;
  open_store();
  client.tap("MarketScene.rail.tab_vip");
  for (int card = 1; card <= 4; ++card) {
    SCOPED_TRACE(card);
    auto& button = client.at("MarketScene.vippanel").child<Button>("vipbtn" + std::to_string(card));
    EXPECT_EQ(button.enabled(), card >= 3);
    EXPECT_EQ(button.grey(), card < 3);
  }
}

TEST_F(Tabs, AConfirmedPurchaseBringsItsTabForwardWithItsButton) {
  open_store();
  // The test calls these hooks directly in place of a purchase, so no dialog is opened and no
  // reply is needed.
  PayDialog::Screens& screens = the<PayDialog>().screens;
  UserInfo().diamond = 12;
  screens.initDaoju();
  EXPECT_EQ(tab_buttons(), (Tiles{"tab_prop"}));
  EXPECT_EQ(tiles(), (Tiles{"1", "2", "3", "10"}));

  // Starting from the VIP tab, the next call has to switch tabs as well as show the new level.
  client.tap("MarketScene.rail.tab_vip");
  UserInfo().diamond = 13;
  screens.initDaoju();
  EXPECT_EQ(tab_buttons(), (Tiles{"tab_prop"}));
  EXPECT_TRUE(visible("MarketScene.tilearea"));
  EXPECT_FALSE(visible("MarketScene.vippanel"));

  UserInfo().vip = 17;
  screens.initVip();
  EXPECT_EQ(tab_buttons(), (Tiles{"tab_vip"}));
  EXPECT_TRUE(visible("MarketScene.vippanel"));
  EXPECT_FALSE(client.at("MarketScene.vippanel").child<Button>("vipbtn3").enabled());

  // With the store closed, the same two calls must not bring it back up.
  store().hide();
  client.wait(0.3);
  screens.initDaoju();
  screens.initVip();
  EXPECT_FALSE(store().is_up());
}

TEST_F(Tabs, TheDiamondDialogAddsThirtyDaysToTheChipsAtOnce) {
  struct Case {
    int row;
    std::string total;
  };
  // 11M + 30 x 300K; 25M + 30 x 800K; 60M + 30 x 2M; 138M + 30 x 5M.
  const std::vector<Case> cases = {
      {1, "Total  20M  Chips"},
      {2, "Total  49M  Chips"},
      {3, "Total  120M  Chips"},
      {4, "Total  288M  Chips"},
  };
  open_store();
  client.tap("MarketScene.rail.tab_prop");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.row);
    client.tap("MarketScene.tilearea." + std::to_string(c.row));
    client.wait(0.3);
    EXPECT_EQ(text("PayDialog.total"), c.total);
    EXPECT_EQ(text("PayDialog.days_text"), "X 30 " + std::string(String_table(Text::DaysUnit)));
    // The dialog is closed before the next row is tapped, so each total is read from a newly
    // opened one.
    client.tap("PayDialog.btn_close");
    client.wait(0.3);
  }
}

TEST_F(Tabs, TheStoreHidesTheLobbyASecondAfterOpeningAndShowsItWhenItCloses) {
  auto& lobby = the<MenuScene>();
  lobby.show(false);
  client.wait(0.1);
  client.tap("MenuScene.Panel_btn.storebtn");
  client.wait(0.5);
  // The store closes half a second after the tap. The wait then runs to 1.5 seconds, past the
  // moment of hiding, so a hide left pending would be caught.
  store().hide();
  client.wait(1);
  EXPECT_TRUE(lobby.panel()->visible()) << "closed within the second";

  client.tap("MenuScene.chipbg.addchip");
  client.wait(1.2);
  EXPECT_FALSE(lobby.panel()->visible());
  client.tap("MarketScene.header.btn_close");
  client.wait(0.3);
  EXPECT_TRUE(lobby.panel()->visible());
  EXPECT_FALSE(store().is_up());
}

TEST_F(Tabs, APlayerWhoHasPaidSeesNoAdsLine) {
  // The fixture signs in with 0 here, for which the chips test expects the line to show.
  UserInfo().has_pay = 1;
  open_store();
  EXPECT_FALSE(visible("MarketScene.adsline"));
}

}  // namespace
}  // namespace zerov
