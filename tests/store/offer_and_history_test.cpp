/*
 * Tests the store's first-purchase offer, the figures drawn in its pictures, the purchase history
 * and the video reward. Most tests drive a client by tapping nodes at dotted paths or by calling a
 * screen directly, then let time pass with client.wait so that frames run and panels slide. A
 * request stays open until the test hands it a reply with answer, which is how the waiting states
 * between asking and answering get checked. The screens, the signed-in player and the key-value
 * store are shared through the<>, UserInfo and services, so the order of sign-in, init, opening
 * and answering matters within a test.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "account/login_scene.h"
#include "core/goods.h"
#include "core/services.h"
#include "core/text_util.h"
#include "core/texts.h"
#include "core/util.h"
#include "engine/files.h"
#include "engine/label.h"
#include "engine/scroll_view.h"
#include "lobby/login_reward.h"
#include "lobby/menu_scene.h"
#include "platform/store.h"
#include "store/pay_dialog.h"
#include "store/shopdata.h"
#include "store/store_fixture.h"
#include "store/ui_firstpay.h"
#include "support/log_lines.h"

namespace zerov {
namespace {

using testing::StoreScreen;

/// The text of the banner at the top of the screen.
std::string banner(testing::TestApp& client) {
  // A missing or childless banner gives "(none)", so a comparison fails with a readable value
  // instead of following a null pointer.
  Node* tip = client.find("game_tips");
  return tip && !tip->children().empty() ? tip->children().front()->text() : "(none)";
}

// The first-purchase offer

class FirstOffer : public StoreScreen {
 protected:
  UIFirstpay& offer() { return the<UIFirstpay>(); }
  // Hands a login reply straight to the login scene, with no request sent first. The player stays
  // kPlayer and the session id is new, which is what has to make the offer available again.
  void log_in_again() {
    RequestData reply;
    reply.set_msg("SUCCESS");
    reply.set_sessionid("t0ken-2");
    reply.set_userid(kPlayer);
    reply.set_nickname("Ann Lee");
    reply.set_score(1);  // the tutorial's reward taken: the lobby offers no tutorial
    the<LoginScene>().login_success(reply.SerializeAsString());
    client.wait(0.05);
  }
};

// first_show turns true once the offer has been closed in this login, and show(true) is the
// lobby's automatic showing. The test goes through an automatic close, a new login, the lobby's
// own offer and last a manual opening from the lobby button.
TEST_F(FirstOffer, ClosingEndsItForTheLoginAndOnlyAManualOneLeadsToTheStore) {
  EXPECT_FALSE(offer().first_show);
  offer().show(true);
  client.wait(0.3);
  EXPECT_EQ(text("UIFirstpay.btn_buy.label"), String_table(Text::BuyWord));
  client.tap("UIFirstpay.btn_close");
  client.wait(0.3);
  EXPECT_FALSE(offer().is_up());
  EXPECT_FALSE(store().is_up()) << "the lobby's own showing does not lead to the store";
  EXPECT_TRUE(offer().first_show);

  log_in_again();
  EXPECT_FALSE(offer().first_show) << "a new login offers the pack again";
  the<LoginReward>().first_show = true;  // the new login's sign-in was closed

  Scene::create();
  // The test does not call the offer's show here: the lobby has to do it, with the sign-in marked
  // as closed and the offer's first_show still false.
  the<MenuScene>().show(false);
  client.wait(0.3);
  EXPECT_TRUE(offer().is_up()) << "the lobby offers it by itself once the sign-in is done";
  client.tap("UIFirstpay.btn_close");
  client.wait(0.3);
  EXPECT_FALSE(store().is_up());
  client.tap("MenuScene.btnlist.btn_first_reward");
  client.wait(0.3);
  // The offer is already up from the button. If this call turned it into an automatic showing, the
  // close below would no longer lead to the store.
  offer().show(true);
  EXPECT_FALSE(offer().auto_show) << "a second show changes nothing";
  client.tap("UIFirstpay.btn_close");
  client.wait(0.3);
  EXPECT_TRUE(store().is_up());
  EXPECT_TRUE(offer().first_show) << "a manual showing counts as well";
}

// Unlike the close button after a manual opening, the back key must not lead on to the store.
TEST_F(FirstOffer, TheBackKeyOnlyClosesAndAConfirmedPurchaseClosesIt) {
  offer().show();
  client.wait(0.3);
  client.driver().run("back");
  client.wait(0.3);
  EXPECT_FALSE(offer().is_up());
  EXPECT_FALSE(store().is_up());
  EXPECT_FALSE(visible("null_bk")) << "the dim layer goes with it";

  // Cleared so that the last check shows that hide_first_pay sets the flag, whatever the back key
  // left in it.
  offer().first_show = false;
  offer().show(true);
  client.wait(0.3);
  // Calls the hook that the pay dialog holds for a confirmed purchase directly, so no purchase has
  // to be made.
  the<PayDialog>().screens.hide_first_pay();
  client.wait(0.3);
  EXPECT_FALSE(offer().is_up());
  EXPECT_TRUE(offer().first_show);
}

// The figures in the pictures

/// The filled source of a family picture, as the build rendered it.
std::string picture_source(const std::string& picture) {
  // The path is relative to the working directory, and .svg is added after the picture's own
  // extension: res/temp/shouchongjie.png is read from art/res/temp/shouchongjie.png.svg. A file
  // that cannot be opened gives an empty string, so callers see missing text and no error.
  std::ifstream file("art/" + picture + ".svg");
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

// Each figure is searched with the > and < of the markup around it, so it must be the whole text
// of its element: a card of 5 days is not satisfied by "15 Days". A changed goods table therefore
// fails here until the pictures are rendered again.
TEST(StorePictures, TheVipCardsAndTheOfferCarryTheGoodsTablesFigures) {
  for (const VipCard& card : dbs_vip()) {
    SCOPED_TRACE(card.icon);
    const std::string svg = picture_source(std::string(card.icon));
    // Stops the test at the first missing picture, before the five searches below all fail for
    // that one reason.
    ASSERT_FALSE(svg.empty());
    EXPECT_NE(svg.find(">" + NumToString(card.chips) + "<"), std::string::npos);
    EXPECT_NE(svg.find(">" + NumToString(card.get_day) + "<"), std::string::npos);
    EXPECT_NE(svg.find(">" + std::to_string(card.jiuji) + "<"), std::string::npos);
    EXPECT_NE(svg.find(">" + std::to_string(card.days) + " Days<"), std::string::npos);
    EXPECT_NE(svg.find(">$" + card.off_price.text() + "<"), std::string::npos);
  }
  const std::string offer = picture_source("res/temp/shouchongjie.png");
  EXPECT_NE(offer.find(">" + NumToString(kFirstPurchaseChips) + "<"), std::string::npos);
  EXPECT_NE(offer.find(">$" + kFirstPurchasePrice.text() + "<"), std::string::npos);
}

// The purchase history

class History : public StoreScreen {
 protected:
  // Builds a Buy_list reply. totalnum is the number of pages of ten, rounded up, so 0 records give
  // 0, 4 give 1 and 25 give 3; winnum is the number of records. The total is independent of the
  // records passed, so a test can send one page of a longer history.
  static RequestData page(std::vector<std::string> records, int total) {
    RequestData reply;
    for (auto& record : records) reply.add_arr(std::move(record));
    reply.set_totalnum((total + 9) / 10);
    reply.set_winnum(total);
    return reply;
  }
  Shopdata& history() { return the<Shopdata>(); }
  // The record ids in list order, so one comparison checks order, duplicates and missing entries
  // together.
  std::vector<std::int64_t> ids() {
    std::vector<std::int64_t> list;
    for (const Shopstruct& entry : history().getShopList()) list.push_back(entry.id);
    return list;
  }
  using Ids = std::vector<std::int64_t>;
};

TEST_F(History, RecordsReadFieldByFieldAndBadOnesCostOnlyThemselves) {
  // A bad record is bad input, a warning: an error line would mean a fault of our own.
  testing::LogLines log;
  // The fields are goods id, time, price and record id. The time stays text, while the price
  // becomes whole cents: "22.49" is read as 2249.
  const auto entry = parse_purchase("11,1700000300,22.49,907");
  ASSERT_TRUE(entry);
  EXPECT_EQ(entry->shop_id, 11);
  EXPECT_EQ(entry->time_str, "1700000300");
  EXPECT_EQ(entry->shop_price, Usd{2249});
  EXPECT_EQ(entry->id, 907);
  // In turn: nothing at all, a missing fourth field, then a goods id, a price and a record id that
  // are not numbers.
  for (const char* bad : {"", "11,1700000300,22.49", "x,1,2,3", "1,1,free,3", "1,1,2,id"}) {
    EXPECT_FALSE(parse_purchase(bad)) << bad;
  }
}

TEST_F(History, TheCacheComesBackNewestFirstAndMergesByRecordId) {
  // The keys begin with the player's id and the records are joined by a bar. They are stored out
  // of order, 901, 903, 902, and before init, which loads them.
  services().store().set_text(
      "4711_shop_data", "1,1700000100,0.99,901|201,1700000300,3.99,903|2,1700000200,2.99,902");
  services().store().set_int("4711_shop_tatal_num", 3);
  history().init();
  EXPECT_EQ(ids(), (Ids{903, 902, 901}));
  EXPECT_EQ(history().getShopNum(), 3);
  EXPECT_EQ(history().get_cur_request_page(), 1);

  history().request_shop_data(1);
  ASSERT_TRUE(requested("?action=Buy_list&ver=var&page=1&id=4711"));
  // 904 is new, while 902 comes again with other goods, time and price. The newer copy replaces
  // the cached one, and its time of 250 still places it below 903 at 300. The total goes from 3 to
  // 4.
  answer("Buy_list", page({"10,1700000400,7.49,904", "3,1700000250,9.99,902"}, 4));
  EXPECT_EQ(ids(), (Ids{904, 903, 902, 901})) << "902 took its new time";
  EXPECT_EQ(history().getShopNum(), 4);
  // The merged list is written back whole in its display order, including 901, which the reply did
  // not contain.
  EXPECT_EQ(services().store().get_text("4711_shop_data"),
            "10,1700000400,7.49,904|201,1700000300,3.99,903|3,1700000250,9.99,902|"
            "1,1700000100,0.99,901");
}

// The request leaves for 4711 and its reply arrives when 5000 is signed in. Neither the list in
// memory nor the cache of either player may change, so the reply has to be tied to the player who
// asked.
TEST_F(History, AnotherPlayersReplyNeverEntersTheCache) {
  history().init();
  history().request_shop_data(1);
  sign_in(5000);
  history().init();
  answer("Buy_list", page({"1,1700000100,0.99,901"}, 1));
  EXPECT_TRUE(history().getShopList().empty());
  EXPECT_EQ(services().store().get_text("5000_shop_data"), "");
  EXPECT_EQ(services().store().get_text("4711_shop_data"), "");
}

TEST(HistoryResized, AResizeWhileTheHistorySlidesInEndsItAtTheNewCentre) {
  testing::expect_resize_while_coming_in(
      [](testing::TestApp& client) {
        // There is no store fixture here, so the player and session are set by hand before the
        // store is shown.
        Scene::create();
        UserInfo().userId = 4711;
        UserInfo().sessionId = "t0ken";
        the<UserInfoUtil>().new_session();
        the<MarketScene>().show();
        client.wait(0.3);
        // No wait follows the tap: the panel must still be moving when the helper resizes the
        // screen.
        client.tap("MarketScene.rail.btn_history");
      },
      "MarketScene.paylist");
}

TEST_F(History, ThePanelWaitsForPageOneThenShowsTheListOrItsEmptyNotice) {
  history().init();
  open_store();
  client.tap("MarketScene.rail.btn_history");
  client.wait(0.4);
  EXPECT_TRUE(visible("MarketScene.paylist.loading"));
  EXPECT_EQ(text("MarketScene.paylist.title"), String_table(Text::Str_store_purchase));
  answer("Buy_list", page({}, 0));
  EXPECT_FALSE(visible("MarketScene.paylist.loading"));
  EXPECT_EQ(text("MarketScene.paylist.empty.label"), String_table(Text::Str_store_purchasenull));

  history().request_shop_data(1);
  // The reply has the older record first, yet 903 must be row one. Its goods id 201 shows the
  // first-purchase name, and goods id 2 in row two shows as 185K Chips.
  answer("Buy_list", page({"2,1700000200,2.99,902", "201,1700000300,3.99,903"}, 2));
  EXPECT_FALSE(visible("MarketScene.paylist.empty"));
  EXPECT_EQ(text("MarketScene.paylist.list.num"), "1");
  EXPECT_EQ(text("MarketScene.paylist.list.name"), String_table(Text::FirstPurchaseName));
  EXPECT_EQ(text("MarketScene.paylist.list.price"), "$3.99");
  // A path such as list.num reaches the row at the head, so the second row is taken by its index.
  auto& list = client.at("MarketScene.paylist").child<ListView>("list");
  EXPECT_EQ(list.item(1).child<Label>("name").text(), "185K Chips");

  // A page that repeats a record adds no item.
  history().request_shop_data(1);
  answer("Buy_list", page({"201,1700000300,3.99,903"}, 2));
  EXPECT_EQ(list.item_count(), 2U);

  client.tap("MarketScene.rail.tab_chip");
  client.wait(0.5);
  EXPECT_FALSE(visible("MarketScene.paylist"));
  EXPECT_FALSE(store().paylist_flag);
}

TEST_F(History, AFailedOrUnreadableReplyOnlyStopsTheSpinner) {
  history().init();
  open_store();
  // One reply fails by its status, the other has status 200 and a body that does not parse. The
  // empty notice must stay hidden in both cases, since neither says that the player bought
  // nothing.
  for (const HttpResponse& end : {HttpResponse{500, ""}, HttpResponse{200, "\xff\xff\xff"}}) {
    client.tap("MarketScene.rail.btn_history");
    client.wait(0.4);
    ASSERT_TRUE(visible("MarketScene.paylist.loading"));
    // Goes to the HTTP side directly because answer takes a RequestData, which can express neither
    // of these replies.
    ASSERT_TRUE(client.http().answer("Buy_list", end));
    client.wait(0.05);
    EXPECT_FALSE(visible("MarketScene.paylist.loading")) << end.status;
    EXPECT_FALSE(visible("MarketScene.paylist.empty")) << "no notice without a page";
    EXPECT_TRUE(history().getShopList().empty());
    // The history button also closes the open panel, so the next round starts with a fresh
    // opening.
    client.tap("MarketScene.rail.btn_history");
    client.wait(0.4);
  }
}

// The page 1 of an earlier opening ends after the panel was opened again: the spinner stays for
// the page that the opening now on screen asked for.
TEST_F(History, AnEarlierOpeningsPageLeavesTheSpinnerOfTheLatest) {
  history().init();
  open_store();
  for (const HttpResponse& end :
       {HttpResponse{500, ""}, HttpResponse{200, page({}, 0).SerializeAsString()}}) {
    SCOPED_TRACE(end.status);
    // Three taps open, close and open the panel again, which leaves the page requests of two
    // openings unanswered. The first reply below ends the earlier one, the second ends the latest.
    client.tap("MarketScene.rail.btn_history");
    client.wait(0.4);
    client.tap("MarketScene.rail.btn_history");
    client.wait(0.4);
    client.tap("MarketScene.rail.btn_history");
    client.wait(0.4);
    ASSERT_TRUE(client.http().answer("Buy_list", end));
    client.wait(0.05);
    EXPECT_TRUE(visible("MarketScene.paylist.loading")) << "the latest page is still out";
    answer("Buy_list", page({}, 0));
    EXPECT_FALSE(visible("MarketScene.paylist.loading"));
    client.tap("MarketScene.rail.btn_history");
    client.wait(0.4);
  }
}

TEST_F(History, APullPastTheEndAsksForTheNextPageWhileTheTotalIsAhead) {
  std::vector<std::string> ten;
  for (int index = 0; index < 10; ++index) {
    // The two digits from 10 to 19 keep the times at ten digits, 1700000110 to 1700000119, with
    // record ids 800 to 809.
    ten.push_back("1,17000001" + std::to_string(10 + index) + ",0.99," +
                  std::to_string(800 + index));
  }
  history().init();
  history().request_shop_data(1);
  // Ten of 25 records are held, so two more pages remain and page 2 is the next to ask for.
  answer("Buy_list", page(ten, 25));
  open_store();
  client.tap("MarketScene.rail.btn_history");
  client.wait(0.4);
  // Up past the end, and well beyond the pull that asks for more.
  ASSERT_TRUE(client.driver().run("drag MarketScene.paylist.list 0 1200")["ok"]);
  client.wait(0.05);
  EXPECT_TRUE(requested("?action=Buy_list&ver=var&page=2&id=4711"));
}

// A purchase credited while the history is open joins at the head: every row is numbered and
// placed as a reopening shows them.
TEST_F(History, APurchaseCreditedWhileOpenIsListedAsAReopeningListsIt) {
  history().init();
  history().request_shop_data(1);
  answer("Buy_list", page({"2,1700000200,2.99,902", "201,1700000300,3.99,903"}, 2));
  open_store();
  client.tap("MarketScene.rail.btn_history");
  client.wait(0.4);
  // Looks the list up at each call, as the panel is closed and reopened between calls. A row
  // becomes its number, a space and its name, so one comparison covers both numbering and order.
  const auto rows = [this] {
    std::vector<std::string> shown;
    const auto& list = client.at("MarketScene.paylist").child<ListView>("list");
    for (std::size_t at = 0; at < list.item_count(); ++at) {
      const Node& item = list.item(at);
      shown.push_back(item.child<Label>("num").text() + " " + item.child<Label>("name").text());
    }
    return shown;
  };
  ASSERT_EQ(rows().size(), 2u);

  // The purchase starts while the panel is open. Its credited reply is answered first, then a page
  // that has 904 ahead of the two known records.
  the<PayDialog>().buy_shop(2, static_cast<int>(GoodsKind::Chips));
  RequestData credited;
  credited.set_msg("SUCCESS");
  credited.set_gender(1);
  credited.set_score(60000);
  credited.set_goldcoin(kBalance + 60000);
  answer("action=GooglePay", credited);
  answer("Buy_list",
         page({"1,1700000400,0.99,904", "2,1700000200,2.99,902", "201,1700000300,3.99,903"}, 3));
  const std::vector<std::string> open = rows();
  ASSERT_EQ(open.size(), 3u);
  // The space is part of the check, so a row numbered 10 would not pass as row 1.
  EXPECT_EQ(open[0].substr(0, 2), "1 ") << "the new purchase heads the list";
  client.tap("MarketScene.paylist.btn_close");
  client.wait(0.5);
  client.tap("MarketScene.rail.btn_history");
  client.wait(0.4);
  // No reply is given after the reopening, so these rows are built from records already held, and
  // they must equal those the open panel had updated in place.
  EXPECT_EQ(open, rows());
}

// The video reward

class PhoneStore : public StoreScreen {
 protected:
  PhoneStore() : StoreScreen(true) {}
  // Searches the whole node dump by text because the shower is not looked up by a path. "+800" is
  // the difference between the balance in the reward reply and kBalance.
  bool shower_shown() {
    const auto dump = client.driver().run("dump");
    for (const auto& node : dump["nodes"]) {
      if (node["text"] == "+800") return true;
    }
    return false;
  }
};

TEST_F(PhoneStore, AWatchedVideoIsRewardedAndTheBalanceFollows) {
  open_store();
  EXPECT_FALSE(visible("MarketScene.tilearea.1.Image_72")) << "the stand-in has a video ready";
  client.tap("MarketScene.tilearea.1");
  client.wait(0.05);
  ASSERT_TRUE(requested("?action=AdsReward&ver=var&id=4711"));
  RequestData reply;
  reply.set_msg("SUCCESS");
  reply.set_goldcoin(kBalance + 800);
  answer("AdsReward", reply);
  EXPECT_EQ(UserInfo().goldCoin, kBalance + 800);
  EXPECT_EQ(text("MarketScene.chipnum"), "1.23M");
  // Checked on both sides of the wait, so a shower that comes together with the reply fails as
  // well.
  EXPECT_FALSE(shower_shown());
  client.wait(1.1);
  EXPECT_TRUE(shower_shown()) << "the chip shower follows a second later";
}

TEST_F(PhoneStore, WithNoVideoReadyTheTileShowsItsCoverAndOnlyExplains) {
  // The file's presence is enough, as it is written empty. It has to exist before the store opens,
  // when the tile's cover is checked.
  ASSERT_TRUE(write_file(client.data_dir() + "/host/no_video", ""));
  open_store();
  EXPECT_TRUE(visible("MarketScene.tilearea.1.Image_72"));
  client.tap("MarketScene.tilearea.1");
  client.wait(1.2);
  EXPECT_EQ(banner(client), String_table(Text::VideoNotReady));
  EXPECT_TRUE(requests().empty()) << "no video started, no reward asked for";
}

TEST_F(PhoneStore, AVideoNotWatchedOrARefusedRewardGivesNothing) {
  open_store();
  // Passes the host's result word straight to the store, so no video has to run. "closed" must
  // stop before any request, while "succeed" goes on to ask for the reward.
  store().video_finished("closed");
  client.wait(0.2);
  EXPECT_EQ(banner(client), String_table(Text::VideoNotFinished));
  EXPECT_TRUE(requests().empty());

  store().video_finished("succeed");
  RequestData reply;
  reply.set_msg("FAIL");
  // A balance unlike the player's own: if a refused reply were applied, goldCoin would drop to 1.
  reply.set_goldcoin(1);
  answer("AdsReward", reply);
  EXPECT_EQ(UserInfo().goldCoin, kBalance);
}

// The plain fixture has no host to play a video, so the tap ends in the same banner as on a phone
// with none ready.
TEST_F(StoreScreen, OnTheDesktopTheVideoTileOnlyExplains) {
  open_store();
  client.tap("MarketScene.tilearea.1");
  client.wait(0.1);
  EXPECT_EQ(banner(client), String_table(Text::VideoNotReady));
  EXPECT_TRUE(requests().empty());
}

}  // namespace
}  // namespace zerov
