#include "store/pay_dialog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "RequestData.pb.h"
#include "account/user_info.h"
#include "core/scene.h"
#include "core/text_util.h"
#include "core/texts.h"
#include "engine/files.h"
#include "game.pb.h"
#include "lobby/menu_scene.h"
#include "lobby/setting.h"
#include "net/request_guard.h"
#include "net/socket_server.h"
#include "support/log_lines.h"
#include "support/test_app.h"

namespace zerov {
namespace {

using testing::TestApp;

/// The purchase requests on their way whose address holds `part`.
std::size_t purchases_out(TestApp& client, std::string_view part = "action=GooglePay") {
  return std::ranges::count_if(client.http().pending(), [part](const auto& pending) {
    return pending.request.url.find("action=GooglePay") != std::string::npos &&
           pending.request.url.find(part) != std::string::npos;
  });
}

// Replies and host texts that must change nothing but what they answer.
TEST(PayDialogReplies, ABadTextSendsNothingAndARepeatCreditsNothing) {
  TestApp client({}, true);
  UserInfo().userId = 42;
  UserInfo().goldCoin = 500;
  auto& flow = the<PayDialog>();

  flow.deal_unconsume_purchase("42,three,1,&googleData=secret");
  client.wait(0.05);
  EXPECT_TRUE(client.http().pending().empty());
  EXPECT_EQ(client.store().get_text("googleData_userid42"), "");

  flow.deal_unconsume_purchase("42,3,1,&googleData=A");
  flow.deal_unconsume_purchase("42,3,1,&googleData=B");
  client.wait(0.05);
  ASSERT_EQ(client.http().pending().size(), 1u) << "sent in turn";
  EXPECT_NE(client.http().pending()[0].request.url.find("&goodsId=3&googleData=A"),
            std::string::npos);
  RequestData repeat;
  repeat.set_msg("REPEAT");
  repeat.set_gender(3);
  repeat.set_goldcoin(999999);
  ASSERT_TRUE(client.http().answer("googleData=A", {200, repeat.SerializeAsString()}));
  client.wait(0.05);
  EXPECT_EQ(UserInfo().goldCoin, 500) << "the balance follows the record, not the reply";
  EXPECT_EQ(UserInfo().has_pay, 0);
  EXPECT_EQ(client.store().get_text("googleData_userid42"), "42_3_1");
  EXPECT_EQ(client.store().get_text("42_3_1"), "&googleData=B") << "the next one took its place";
  ASSERT_EQ(purchases_out(client), 1u);

  RequestData refused;
  refused.set_msg("no");
  refused.set_gender(3);
  ASSERT_TRUE(client.http().answer("googleData=B", {200, refused.SerializeAsString()}));
  client.wait(0.05);
  EXPECT_EQ(client.store().get_text("googleData_userid42"), "42_3_1") << "a refusal keeps it";

  flow.buy_shop(2, static_cast<int>(GoodsKind::Chips));  // resends instead of buying
  client.wait(0.05);
  ASSERT_EQ(purchases_out(client), 1u);
  EXPECT_EQ(purchases_out(client, "googleData=B"), 1u);
}

// A purchase that gets no answer, lost or dropped unread, goes out again on its own after a wait
// that doubles, until the server answers; a tap on a pack meanwhile says why it buys nothing, and
// a "REPEAT" (the reply of a credit was lost) makes the balance follow the server's.
TEST(PayDialogReplies, AnUnansweredPurchaseGoesOutAgainOnItsOwnUntilTheServerAnswers) {
  TestApp client({}, true);
  UserInfo().userId = 42;
  UserInfo().sessionId = "t0ken";
  UserInfo().goldCoin = 500;
  the<UserInfoUtil>().new_session();
  auto& flow = the<PayDialog>();
  flow.deal_unconsume_purchase("42,3,1,&googleData=A");
  client.wait(0.05);
  for (const auto& [answer, wait] : {std::pair{HttpResponse{0, ""}, 2.0},
                                     {HttpResponse{200, "logout"}, 4.0},
                                     {HttpResponse{500, ""}, 8.0}}) {
    SCOPED_TRACE(wait);
    ASSERT_EQ(purchases_out(client, "googleData=A"), 1u);
    ASSERT_TRUE(client.http().answer("googleData=A", answer));
    client.wait(wait - 0.1);
    EXPECT_EQ(purchases_out(client), 0u) << "not yet";
    client.wait(0.2);
  }
  ASSERT_EQ(purchases_out(client, "googleData=A"), 1u);

  flow.buy_shop(2, static_cast<int>(GoodsKind::Chips));
  client.wait(0.05);
  const Node* toast = client.find("show_only");
  ASSERT_TRUE(toast);
  EXPECT_EQ(toast->children().back()->text(), String_table(Text::PurchaseStillUnconfirmed));
  EXPECT_EQ(purchases_out(client), 1u) << "the one on its way is waited for";

  RequestData repeat;
  repeat.set_msg("REPEAT");
  repeat.set_gender(3);
  ASSERT_TRUE(client.http().answer("googleData=A", {200, repeat.SerializeAsString()}));
  client.wait(0.05);
  EXPECT_EQ(client.store().get_text("googleData_userid42"), "");
  RequestData record;
  record.set_goldcoin(80500);
  ASSERT_TRUE(client.http().answer("action=Knockout&ver=var&id=42&type=1",
                                   {200, record.SerializeAsString()}));
  client.wait(0.05);
  EXPECT_EQ(UserInfo().goldCoin, 80500);
  client.wait(70);
  EXPECT_EQ(purchases_out(client), 0u) << "answered, it is not sent again";
}

// The payload's buyer is not needed to send a purchase: one that does not read is never lost.
TEST(PayDialogReplies, APaidPurchaseWhoseBuyerDoesNotReadGoesOutForTheSignedInPlayer) {
  TestApp client({}, true);
  UserInfo().userId = 42;
  the<PayDialog>().deal_unconsume_purchase("4x2,3,1,&googleData=C");
  client.wait(0.05);
  EXPECT_EQ(client.store().get_text("googleData_userid42"), "42_3_1");
  ASSERT_EQ(client.http().pending().size(), 1u);
  EXPECT_NE(client.http().pending()[0].request.url.find("id=42&goodsId=3&googleData=C"),
            std::string::npos);
}

// A forced logout during the billing: the host consumes the purchase while nobody is signed in,
// with a payload whose buyer does not read. Nothing may go out then, and the next login sends it.
TEST(PayDialogReplies, APurchaseConsumedWhileNobodyIsSignedInGoesOutAtTheNextLogin) {
  TestApp client({}, true);
  const auto log_in = [&client] {
    client.tap("LoginScene.guest_login");
    RequestData reply;
    reply.set_msg("SUCCESS");
    reply.set_sessionid("t0ken-of-42");
    reply.set_userid(42);
    reply.set_nickname("Ada");
    reply.set_totalnum(1);
    ASSERT_TRUE(client.http().answer("action=Login", {200, reply.SerializeAsString()}));
    client.wait(0.05);
    client.net().accept();
    client.wait(0.5);
    ASSERT_TRUE(the<MenuScene>().is_up());
  };
  const auto purchases_sent = [&client] {
    std::vector<std::string> urls;
    for (const auto& pending : client.http().pending()) {
      if (pending.request.url.find("action=GooglePay") != std::string::npos) {
        urls.push_back(pending.request.url);
      }
    }
    return urls;
  };
  log_in();
  the<PayDialog>().buy_shop(2, static_cast<int>(GoodsKind::Chips));
  // The billing lost the payload's buyer.
  const std::string purchases = client.data_dir() + "/host/purchases";
  for (const auto& file : std::filesystem::directory_iterator(purchases)) {
    const std::string text = read_file(file.path().string()).value_or("");
    ASSERT_TRUE(write_file(file.path().string(), "?" + text.substr(text.find(','))));
  }
  game push;
  push.set_cmd(19);
  push.set_msgid(31);
  client.net().receive(push.SerializeAsString());
  client.wait(0.5);
  ASSERT_EQ(UserInfo().userId, -1);
  EXPECT_TRUE(purchases_sent().empty()) << "nothing goes out while nobody is signed in";
  EXPECT_FALSE(the<SocketServer>().waiting());

  log_in();
  const auto sent = purchases_sent();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_NE(sent[0].find("id=42&goodsId=1&googleData="), std::string::npos) << sent[0];
  EXPECT_NE(sent[0].find("&token=t0ken-of-42"), std::string::npos) << sent[0];
  EXPECT_EQ(client.store().get_text("googleData_userid-1"), "");
}

// The host finds a paid purchase left unconsumed only among the products registered with it, and
// only while it is told of them: once a login, at the first lobby opening.
TEST(ProductRegistration, OnceALoginWithEveryProductButTheDiamondCards) {
  const std::vector<std::string> ids = split(registered_product_ids(), ",");
  ASSERT_FALSE(ids.empty());
  EXPECT_EQ(ids.back(), kFirstPurchaseProductId);
  const auto registered = [&ids](std::string_view id) { return std::ranges::count(ids, id) > 0; };
  for (const ChipPack& pack : dbs_chip()) EXPECT_TRUE(registered(pack.google_id)) << pack.id;
  for (const VipCard& card : dbs_vip()) EXPECT_TRUE(registered(card.google_id)) << card.id;
  for (const DiamondCard& card : dbs_diamond()) EXPECT_FALSE(registered(card.google_id)) << card.id;

  TestApp client({}, true);
  testing::LogLines log(true);
  const auto lobby_opens = [&client](std::int64_t user_id) {
    UserInfo().userId = user_id;
    UserInfo().score = 1;
    Scene::create();
    the<MenuScene>().show(false);
    client.wait(0.1);
  };
  const std::string registration = "host: initPurchaseID";
  lobby_opens(42);
  EXPECT_EQ(log.count(registration), 1u);
  lobby_opens(42);  // back from a table
  EXPECT_EQ(log.count(registration), 1u);
  the<Setting>().logout();
  lobby_opens(43);
  EXPECT_EQ(log.count(registration), 2u) << "the next login registers again";
}

}  // namespace
}  // namespace zerov
