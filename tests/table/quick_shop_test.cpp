/*
 * Drives the quick shop and the relief panel through a simulated client: tests feed in table
 * messages and web replies, tap nodes by path, then check what is on screen and what was sent. A
 * touched seat or a return code raises an offer, and enough chips with a free seat turn it into
 * one sit-down command. UserInfo() holds the balance and the relief grants left, shared by table
 * and panels, so a test sets it before the step that reads it. enter_table() clears the sent
 * messages, so sit_downs() then lists just what the test itself caused.
 */
#include <gtest/gtest.h>

#include "RequestData.pb.h"
#include "core/ui_common.h"
#include "engine/button.h"
#include "store/market_scene.h"
#include "table/table_fixture.h"
#include "table/ui_benefit.h"
#include "table/ui_sigle_shop.h"

namespace zerov::testing {
namespace {

// Return code for a balance too short for the table: it opens the quick shop, except on a stand-up
// reply.
constexpr int kChipsShort = 20011;
// Return code for a player out of chips: the relief panel opens while grants are left; without
// grants the quick shop opens, but not in the lobby.
constexpr int kBroke = 20022;

/// The quick shop and the relief panel over a table of minimum 2000 whose seats 2 and 5 are free.
class QuickShop : public TableTest {
 protected:
  void enter_table() {
    enter(room_state({record(1, 11, "A"), record(3, 13, "B"), record(4, 14, "C"),
                      record(6, 16, "D"), record(7, 17, "E")}));
    client.net().sent.clear();
  }

  UISigleShop& shop() { return the<UISigleShop>(); }
  UIBenefit& relief() { return the<UIBenefit>(); }

  std::string text(std::string_view path) {
    Node* node = client.find(path);
    return node ? node->text() : "(none)";
  }
  /// Whether the node stands on screen: it and all it hangs on are visible.
  bool shows(std::string_view path) {
    // A missing node skips the loop altogether, so the second find below is what makes the answer
    // false for it.
    for (Node* node = client.find(path); node; node = node->parent()) {
      if (!node->visible()) return false;
    }
    return client.find(path) != nullptr;
  }
  // Matches a piece of the URL as it is written, so parameters must be given in the order the
  // client sends them.
  bool requested(std::string_view part) {
    for (const auto& pending : client.http().pending()) {
      if (pending.request.url.find(part) != std::string::npos) return true;
    }
    return false;
  }
  // A failed ASSERT leaves just this helper, not the calling test. The short wait lets the client
  // handle the reply before the test looks at the outcome.
  void answer(std::string_view action, const RequestData& reply) {
    ASSERT_TRUE(client.http().answer(action, {200, reply.SerializeAsString()})) << action;
    client.wait(0.05);
  }
  // The goods id travels in the gender field, and goldcoin carries the whole new balance, not the
  // amount bought. It is narrowed to 32 bits, so a test balance must fit an int32.
  static RequestData purchase_reply(int goods_id, std::int64_t balance) {
    RequestData reply;
    reply.set_msg("SUCCESS");
    reply.set_gender(goods_id);
    reply.set_goldcoin(static_cast<std::int32_t>(balance));
    return reply;
  }
  std::vector<game> sit_downs() {
    std::vector<game> found;
    for (const game& message : sent()) {
      if (message.cmd() == static_cast<int>(Cmd::SitDown)) found.push_back(message);
    }
    return found;
  }
  /// A reply of another command carrying a return code.
  void receive_code(int code, Cmd cmd = Cmd::QuickStart) {
    game message;
    message.set_cmd(static_cast<int>(cmd));
    message.set_return_code(code);
    receive(message);
  }
};

TEST_F(QuickShop, AShortBalanceAtAFreeSeatBuysThePackAndSitsDownAtTheLowestFreeSeat) {
  UserInfo().goldCoin = 1'500;
  enter_table();
  // Seat 5 is touched although seat 2 is free too, so index 2 in the command proves that the
  // lowest free seat wins over the touched one.
  table().btn_sitdown_touch(5);
  ASSERT_TRUE(shop().is_up());
  EXPECT_EQ(shop().chip_id, 100);
  EXPECT_EQ(text("UISigleShop.Label_10"), "Top Up Chips");
  EXPECT_EQ(text("UISigleShop.chip"), "60K");
  EXPECT_EQ(text("UISigleShop.des"), "You need at least");
  EXPECT_EQ(text("UISigleShop.money"), "2000");
  EXPECT_EQ(text("UISigleShop.btn_buy.pride"), "$0.99");
  EXPECT_FALSE(shows("UISigleShop.btn_buy.pride1")) << "no offer price in the quick shop";
  EXPECT_FALSE(shows("UISigleShop.Image_12"));
  // One line: the amount after the words, the unit after the amount.
  const Rect des = client.at("UISigleShop.des").bounding_box();
  const Rect money = client.at("UISigleShop.money").bounding_box();
  const Rect unit = client.at("UISigleShop.Label_11").bounding_box();
  EXPECT_GT(money.origin.x, des.origin.x + des.size.width);
  EXPECT_GT(unit.origin.x, money.origin.x + money.size.width);

  client.tap("UISigleShop.btn_buy");
  EXPECT_TRUE(requested("action=GooglePay&ver=var&goodsId=100"));
  EXPECT_FALSE(dynamic_cast<Button*>(client.find("UISigleShop.btn_buy"))->enabled());
  // The 1,500 held plus the pack's 60,000 give 61,500, well over the minimum of 2,000, so the
  // reply leads straight to sitting down.
  answer("GooglePay", purchase_reply(100, 61'500));
  EXPECT_FALSE(shop().is_up());
  const std::vector<game> sat = sit_downs();
  ASSERT_EQ(sat.size(), 1u);
  EXPECT_EQ(sat[0].index(), 2);
  EXPECT_EQ(sat[0].value(), 0) << "the server adds the minimum itself";
}

TEST_F(QuickShop, APurchaseSitsDownOnlyWhileTheOfferIsUpAtATableWithRoomAndEnoughChips) {
  struct Case {
    const char* what;
    bool at_table, full, offer_up;
    Chips balance;
    bool sits;
  };
  // The first row holds exactly the minimum and sits; the third is one chip below it and does not.
  // The other rows have plenty of chips, so only the full table, the closed offer or the lobby can
  // stop them.
  const Case cases[] = {
      {"room and chips", true, false, true, 2'000, true},
      {"every seat taken", true, true, true, 90'000, false},
      {"still short", true, false, true, 1'999, false},
      {"offer closed before", true, false, false, 90'000, false},
      {"over the lobby", false, false, true, 90'000, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new scene for each row keeps panels and seats of the previous row out of this one.
    Scene::create();
    if (c.at_table) {
      enter_table();
      if (c.full) {
        // Takes the two seats that enter_table() leaves free, as users 22 and 25.
        for (const int seat : {2, 5}) {
          game sat;
          sat.set_cmd(static_cast<int>(Cmd::SitDown));
          sat.set_is_success(true);
          sat.add_user_list(record(seat, 20 + seat, "F"));
          receive(sat);
        }
      }
    }
    client.net().sent.clear();
    // The offer goes up before the balance changes, as in a real purchase. shop_return() is then
    // called directly, so no store request is involved.
    shop().show(table().shown_min_chip());
    if (!c.offer_up) shop().hide();
    UserInfo().goldCoin = c.balance;
    shop().shop_return();
    EXPECT_FALSE(shop().is_up());
    EXPECT_EQ(sit_downs().size(), c.sits ? 1u : 0u);
  }
}

TEST_F(QuickShop, OpenedWithoutAnAmountItOffersTheSmallestPackWithWorkingButtons) {
  // No table yet this run: the hub's "chips short" has no minimum to go by.
  receive_code(kChipsShort);
  ASSERT_TRUE(shop().is_up());
  // Without a table there is no minimum, so small_bring stays empty; the pack offered is still
  // number 100, the same as for a minimum of 2,000.
  EXPECT_FALSE(shop().small_bring);
  EXPECT_EQ(shop().chip_id, 100);
  EXPECT_EQ(text("UISigleShop.chip"), "60K");
  EXPECT_FALSE(shows("UISigleShop.des")) << "nothing to say about a minimum";
  EXPECT_FALSE(shows("UISigleShop.money"));
  client.tap("UISigleShop.btn_buy");
  EXPECT_TRUE(requested("goodsId=100"));

  // The close button leads on to the whole store.
  client.tap("UISigleShop.btn_close");
  EXPECT_FALSE(shop().is_up());
  EXPECT_TRUE(the<MarketScene>().is_up());
}

TEST_F(QuickShop, TheStoreClosedOverTheTableSitsDownOrOffersAnotherTable) {
  UserInfo().goldCoin = 500;
  enter_table();
  table().btn_sitdown_touch(2);
  client.tap("UISigleShop.btn_close");
  ASSERT_TRUE(the<MarketScene>().is_up());
  // Closing the store is the moment of decision: the balance is compared with the table minimum
  // again, and the wait gives the client time to act on it.
  the<MarketScene>().hide();
  client.wait(0.3);
  EXPECT_TRUE(sit_downs().empty());
  ASSERT_TRUE(the<UICommon>().is_up()) << "still short: watch, or change table";
  EXPECT_EQ(text("UICommon.Label_2"),
            "You do not have enough chips for this table. Watch, or change table?");
  the<UICommon>().hide();

  // Exactly the minimum is enough. The store is opened directly this time, so sitting down does
  // not depend on coming through the quick shop.
  UserInfo().goldCoin = 2'000;
  the<MarketScene>().show();
  client.wait(0.3);
  the<MarketScene>().hide();
  client.wait(0.3);
  const std::vector<game> sat = sit_downs();
  ASSERT_EQ(sat.size(), 1u);
  EXPECT_EQ(sat[0].index(), 2);
  EXPECT_EQ(sat[0].value(), 0);
}

TEST_F(QuickShop, ReturnCodesOpenTheQuickShopOrTheReliefPanel) {
  enum class Opens { Shop, Relief, Nothing };
  struct Case {
    const char* what;
    int code;
    Cmd cmd;
    int broke_times;
    bool at_table;
    Opens opens;
  };
  // With the same code, the outcome turns on the command that carried it, the grants left and
  // whether a table is up. The broke rows differ in just these points.
  const Case cases[] = {
      {"chips short", kChipsShort, Cmd::QuickStart, 2, false, Opens::Shop},
      {"broke, grants left", kBroke, Cmd::QuickStart, 2, false, Opens::Relief},
      {"broke, no grants, at the table", kBroke, Cmd::SitDown, 0, true, Opens::Shop},
      {"broke, no grants, in the lobby", kBroke, Cmd::QuickStart, 0, false, Opens::Nothing},
      // The stand-up answers these itself once the payout is over.
      {"stand-up, chips short", kChipsShort, Cmd::StandUp, 2, true, Opens::Nothing},
      {"stand-up, broke", kBroke, Cmd::StandUp, 2, true, Opens::Nothing},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Scene::create();
    if (c.at_table) enter_table();
    UserInfo().broke_times = c.broke_times;
    receive_code(c.code, c.cmd);
    EXPECT_EQ(shop().is_up(), c.opens == Opens::Shop);
    EXPECT_EQ(relief().is_up(), c.opens == Opens::Relief);
    if (c.opens == Opens::Shop) {
      // At the table the shop is given its minimum of 2,000; in the lobby it gets no amount at
      // all.
      EXPECT_EQ(shop().small_bring, c.at_table ? std::optional<Chips>(2000) : std::nullopt);
    }
  }
}

TEST_F(QuickShop, AStandUpAsBrokeOffersReliefWhileGrantsAreLeftAfterThePayout) {
  // The same stand-up runs twice: with 2 grants the relief panel must come up, with 0 the quick
  // shop, and not both.
  for (const int grants : {2, 0}) {
    SCOPED_TRACE(grants);
    Scene::create();
    enter_table();
    game reply;
    reply.set_cmd(static_cast<int>(Cmd::SitDown));
    reply.set_is_success(true);
    reply.add_user_list(record(2, kOwnId, "Ann"));
    // The player must hold seat 2 first, so that the stand-up below concerns the own seat.
    receive(reply);
    UserInfo().broke_times = grants;
    game stood;
    stood.set_cmd(static_cast<int>(Cmd::StandUp));
    stood.set_index(2);
    stood.set_return_code(kBroke);
    receive(stood);
    EXPECT_FALSE(relief().is_up() || shop().is_up()) << "two seconds after the payout";
    // Just past the two-second delay; a shorter wait would find neither panel.
    client.wait(2.1);
    EXPECT_EQ(relief().is_up(), grants > 0);
    EXPECT_EQ(shop().is_up(), grants == 0);
    EXPECT_TRUE(table().is_stand);
  }
}

TEST_F(QuickShop, ReliefCollectsWithBrokeGetAndStaysOpenOnARefusal) {
  UserInfo().goldCoin = 100;
  UserInfo().broke_times = 2;
  relief().show();
  ASSERT_TRUE(relief().is_up());
  EXPECT_EQ(text("UIBenefit.Label_4"), "You can collect relief chips 2 more times.");
  // The amount on offer is 800, which with the 100 held gives the 900 in the granting reply below.
  EXPECT_EQ(text("UIBenefit.Label_5"), "800");
  EXPECT_EQ(text("UIBenefit.btn_collect.Label_3"), "Collect");

  client.tap("UIBenefit.btn_collect");
  EXPECT_TRUE(requested("?action=BrokeGet&ver=var&id=4711"));
  EXPECT_TRUE(the<SocketServer>().waiting()) << "the wait indicator takes a second tap";
  RequestData refused;
  refused.set_msg("No relief chips are left!");
  answer("BrokeGet", refused);
  EXPECT_TRUE(relief().is_up());
  EXPECT_FALSE(the<SocketServer>().waiting());
  // A refusal must leave both balance and grants alone, since the panel stays open for another
  // try.
  EXPECT_EQ(UserInfo().goldCoin, 100);
  EXPECT_EQ(UserInfo().broke_times, 2);

  client.tap("UIBenefit.btn_collect");
  RequestData granted;
  granted.set_msg("SUCCESS");
  // The new total, not an addition: 100 held and 800 granted make 900, and the balance must read
  // 900 afterwards, not 1,000.
  granted.set_goldcoin(900);
  granted.set_generalfinish(1);
  answer("BrokeGet", granted);
  EXPECT_FALSE(relief().is_up());
  EXPECT_FALSE(the<SocketServer>().waiting());
  EXPECT_EQ(UserInfo().goldCoin, 900);
  EXPECT_EQ(UserInfo().broke_times, 1);
}

}  // namespace
}  // namespace zerov::testing
