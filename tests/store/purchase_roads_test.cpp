// Each kind of goods bought through the screens on both roads, the desktop's direct purchase and
// the phone host's billing, against the local server: the server credits it once, the client
// shows what it gave, and the purchase history lists it.

#include <gtest/gtest.h>

#include <string>

#include "core/goods.h"
#include "core/text_util.h"
#include "core/texts.h"
#include "engine/image.h"
#include "net/socket_server.h"
#include "store/live_store.h"
#include "store/market_scene.h"
#include "store/pay_dialog.h"
#include "store/ui_firstpay.h"

namespace zerov {
namespace {

using namespace std::chrono_literals;

struct Road {
  const char* name;
  bool phone;
};
constexpr Road kRoads[] = {{"desktop", false}, {"phone", true}};

/// One kind of goods: the taps that buy it from the lobby and what the purchase gives.
struct Goods {
  const char* name;
  std::vector<std::string> taps;
  int goods_id;
  Chips chips;
  std::string history_name;
  Usd price;
};

std::vector<Goods> all_goods() {
  const ChipPack& pack = *find_chip_pack(2);
  const DiamondCard& card = *find_diamond_row(1);
  const VipCard& vip = *find_vip_card(1);
  return {
      {"chips",
       {"MenuScene.Panel_btn.storebtn", "MarketScene.tilearea.2"},
       pack.shop_id,
       pack.chips,
       std::string(pack.name) + " " + std::string(String_table(Text::Str_store_chip)),
       pack.price},
      {"diamond card",
       {"MenuScene.Panel_btn.storebtn", "MarketScene.rail.tab_prop", "MarketScene.tilearea.1",
        "PayDialog.btn_pay"},
       card.shop_id,
       card.get_now,
       std::string(String_table(card.name_id)),
       card.off_price},
      {"VIP card",
       {"MenuScene.Panel_btn.storebtn", "MarketScene.rail.tab_vip", "MarketScene.vippanel.vipbtn1"},
       vip.shop_id,
       vip.chips,
       std::string(String_table(vip.name_id)),
       vip.price},
      {"first-purchase pack",
       {"MenuScene.btnlist.btn_first_reward", "UIFirstpay.back.btn_buy"},
       kFirstPurchaseGoodsId,
       kFirstPurchaseChips,
       std::string(String_table(Text::FirstPurchaseName)),
       kFirstPurchasePrice},
  };
}

class PurchaseRoads : public testing::LiveStore {
 protected:
  /// Taps the way to the goods and waits until the player's purchases number `bought`.
  bool buy(testing::Client& client, const std::vector<std::string>& taps, int bought) {
    for (const std::string& path : taps) {
      if (!client.tap(path)) {
        ADD_FAILURE() << "no " << path;
        return false;
      }
      client.driver().wait(0.4);
    }
    // The desktop's purchase keeps no record and shows no wait sign: its reply is awaited too.
    return client.until([&] {
      return purchases(UserInfo().userId) == bought && !client.waiting_purchases() &&
             !the<SocketServer>().waiting() &&
             client.http.purchases_answered == client.http.purchases_sent;
    });
  }
  std::string text(testing::Client& client, const std::string& path) {
    Node* node = client.driver().find(path);
    return node ? node->text() : "(none)";
  }
};

TEST_F(PurchaseRoads, EachKindOfGoodsIsCreditedOnceShownAndListedOnBothRoads) {
  for (const Road& road : kRoads) {
    for (const Goods& goods : all_goods()) {
      SCOPED_TRACE(fmt::format("{} on the {}", goods.name, road.name));
      // A player of their own for each purchase: a fresh device.
      std::filesystem::remove_all(device_);
      std::filesystem::create_directories(device_);
      settings_.desktop_machine_code = fmt::format("desktop-{}", goods.goods_id);
      auto client = start(road.phone);
      ASSERT_TRUE(client->login());
      const std::int64_t user = UserInfo().userId;
      const std::int64_t before = chips(user);
      ASSERT_EQ(purchases(user), 0);

      client->driver().wait(1);  // the lobby has come in
      if (the<UIFirstpay>().is_up()) {
        ASSERT_TRUE(client->tap("UIFirstpay.back.btn_close"));
      }
      ASSERT_TRUE(buy(*client, goods.taps, 1));
      // Nothing goes out again.
      client->until([] { return false; }, 1s);
      EXPECT_EQ(client->http.purchases_sent, 1);
      EXPECT_EQ(purchases(user), 1);
      EXPECT_EQ(chips(user), before + goods.chips);
      EXPECT_EQ(UserInfo().goldCoin, chips(user));
      EXPECT_EQ(UserInfo().has_pay, 1);

      const GoodsKind kind = find_goods(goods.goods_id)->kind;
      EXPECT_EQ(UserInfo().diamond, kind == GoodsKind::Diamond ? goods.goods_id : 0);
      EXPECT_EQ(UserInfo().vip, kind == GoodsKind::Vip ? goods.goods_id : 0);
      EXPECT_EQ(UserInfo().first_pay, kind == GoodsKind::FirstPurchase ? 1 : 0);
      EXPECT_FALSE(the<PayDialog>().is_up());
      EXPECT_FALSE(the<UIFirstpay>().is_up());
      if (kind == GoodsKind::Diamond) {
        EXPECT_TRUE(client->driver().find("MarketScene.tilearea.1.soldout")) << "redrawn";
      }

      // The store shows the balance and lists the purchase.
      if (!the<MarketScene>().is_up()) {
        ASSERT_TRUE(client->tap("MenuScene.Panel_btn.storebtn"));
      }
      client->driver().wait(0.4);
      EXPECT_EQ(text(*client, "MarketScene.chipnum"), NumToString(chips(user)));
      ASSERT_TRUE(client->tap("MarketScene.rail.btn_history"));
      ASSERT_TRUE(
          client->until([&] { return client->driver().find("MarketScene.paylist.list.name"); }));
      EXPECT_EQ(text(*client, "MarketScene.paylist.list.name"), goods.history_name);
      EXPECT_EQ(text(*client, "MarketScene.paylist.list.price"), "$" + goods.price.text());
      client->driver().wait(0.4);
      ASSERT_TRUE(client->tap("MarketScene.paylist.btn_close"));
      client->driver().wait(0.5);
      ASSERT_TRUE(client->tap("MarketScene.header.btn_close"));
      client->driver().wait(1.2);

      // The lobby shows it too.
      EXPECT_EQ(text(*client, "MenuScene.playcoinnum"), NumToString(chips(user)));
      EXPECT_EQ(client->driver().find("MenuScene.btnlist.btn_first_reward") == nullptr,
                kind == GoodsKind::FirstPurchase);
      if (kind == GoodsKind::Vip) {
        Node* mark = client->driver().find("MenuScene.vipicon");
        ASSERT_TRUE(mark);
        EXPECT_EQ(mark->picture(), "res/store/vip_14.png");
      }
      client.reset();

      // What the server keeps comes back at the next login, and nothing is credited again.
      client = start(road.phone);
      ASSERT_TRUE(client->login());
      client->until([] { return false; }, 1s);
      EXPECT_EQ(client->http.purchases_sent, 0);
      EXPECT_EQ(purchases(user), 1);
      EXPECT_EQ(UserInfo().goldCoin, before + goods.chips);
      EXPECT_EQ(UserInfo().diamond, kind == GoodsKind::Diamond ? goods.goods_id : 0);
      EXPECT_EQ(UserInfo().vip, kind == GoodsKind::Vip ? goods.goods_id : 0);
      EXPECT_EQ(UserInfo().first_pay, kind == GoodsKind::FirstPurchase ? 1 : 0);
    }
  }
}

// An upgrade from the card owned costs and gives what its tile and dialog say, on both roads.
TEST_F(PurchaseRoads, ADiamondUpgradeIsCreditedAtTheUpgradesPriceOnBothRoads) {
  const DiamondCard& upgrade = *find_diamond_row(5);  // blue to red
  const std::vector<std::string> props = {"MenuScene.Panel_btn.storebtn",
                                          "MarketScene.rail.tab_prop"};
  for (const Road& road : kRoads) {
    SCOPED_TRACE(road.name);
    std::filesystem::remove_all(device_);
    std::filesystem::create_directories(device_);
    settings_.desktop_machine_code = fmt::format("desktop-upgrade-{}", road.phone);
    auto client = start(road.phone);
    ASSERT_TRUE(client->login());
    client->driver().wait(1);
    if (the<UIFirstpay>().is_up()) {
      ASSERT_TRUE(client->tap("UIFirstpay.back.btn_close"));
    }
    ASSERT_TRUE(
        buy(*client, {props[0], props[1], "MarketScene.tilearea.1", "PayDialog.btn_pay"}, 1));
    const std::int64_t before = chips(UserInfo().userId);
    client->driver().wait(3);  // past the desktop's window against double taps
    ASSERT_TRUE(buy(*client, {"MarketScene.tilearea.5", "PayDialog.btn_pay"}, 2));
    EXPECT_EQ(chips(UserInfo().userId), before + upgrade.get_now);
    EXPECT_EQ(UserInfo().diamond, upgrade.shop_id);
    const auto paid = books_.query(
        "SELECT price_cents FROM purchases WHERE user_id = ? "
        "ORDER BY id DESC LIMIT 1",
        {UserInfo().userId});
    EXPECT_EQ(devserver::integer(paid[0][0]), upgrade.off_price.cents);
  }
}

}  // namespace
}  // namespace zerov
