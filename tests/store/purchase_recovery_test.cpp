// The purchase flow against the local server over loopback, with the stand-in host's billing. A
// client is stopped at each step in turn and a new one started on the same data folder; every
// paid purchase must end up credited exactly once.

#include <gtest/gtest.h>

#include "core/goods.h"
#include "engine/files.h"
#include "net/socket_server.h"
#include "store/live_store.h"
#include "store/pay_dialog.h"

namespace zerov {
namespace {

constexpr int kPackRow = 2;  ///< 60K chips, goods id 1
constexpr int kChips = static_cast<int>(GoodsKind::Chips);

std::int64_t pack_chips() { return find_chip_pack(kPackRow)->chips; }

/// The host takes a payment for the pack while no client is there to take its consumed callback.
void pay_with_no_client(const std::string& device, std::int64_t user) {
  StandInHost host(device);
  const ChipPack& pack = *find_chip_pack(kPackRow);
  host.buyProduct(
      std::string(pack.google_id), [] {}, [](const std::string&) {},
      developer_payload(user, pack.shop_id, kChips));
}

using namespace std::chrono_literals;
using testing::Fault;
using PurchaseRecovery = testing::LiveStore;

// Each fault in turn; the client is then stopped and started again, and the purchase that it
// kept goes out at the next lobby opening.
TEST_F(PurchaseRecovery, EachFaultEndsWithThePurchaseCreditedOnce) {
  struct Case {
    const char* name;
    Fault fault;
  };
  const Case cases[] = {
      {"stopped after the consumed callback", Fault::Unanswered},
      {"request lost", Fault::LoseRequest},
      {"reply lost", Fault::LoseReply},
      {"refused", Fault::Refuse},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    auto client = start();
    ASSERT_TRUE(client->login());
    const std::int64_t user = UserInfo().userId;
    const std::int64_t before = chips(user);
    const std::int64_t bought_before = purchases(user);

    client->http.next = test.fault;
    the<PayDialog>().buy_shop(kPackRow, kChips);
    ASSERT_TRUE(client->until([&] { return client->http.purchases_sent == 1; }));
    if (test.fault != Fault::Unanswered) {
      // The round ends; the purchase stays on the device.
      ASSERT_TRUE(client->until([&] { return !the<SocketServer>().waiting(); }));
      EXPECT_TRUE(client->waiting_purchases());
    }
    client.reset();

    client = start();
    ASSERT_TRUE(client->login());
    ASSERT_TRUE(client->settled());
    EXPECT_EQ(chips(user), before + pack_chips());
    EXPECT_EQ(purchases(user), bought_before + 1);
    EXPECT_EQ(UserInfo().goldCoin, chips(user));
    EXPECT_EQ(UserInfo().has_pay, 1);
  }
}

// The server credits a purchase and its reply is lost on the way: the client sends it again on
// its own, with no lobby opening, and the balance follows what the server credited.
TEST_F(PurchaseRecovery, AReplyLostAfterTheCreditGoesOutAgainOnItsOwnAndTheBalanceFollows) {
  auto client = start();
  ASSERT_TRUE(client->login());
  const std::int64_t user = UserInfo().userId;
  const std::int64_t before = chips(user);
  client->http.next = Fault::LoseReply;
  the<PayDialog>().buy_shop(kPackRow, kChips);
  ASSERT_TRUE(client->until([&] { return client->http.purchases_sent == 2; }));
  ASSERT_TRUE(client->until([&] { return !client->waiting_purchases(); }));
  ASSERT_TRUE(client->until([&] { return UserInfo().goldCoin == before + pack_chips(); }));
  EXPECT_EQ(chips(user), before + pack_chips());
  EXPECT_EQ(purchases(user), 1);
}

// Two purchases paid while no client took them: the host reports both at the registration, and
// both go out, one after the other.
TEST_F(PurchaseRecovery, TwoLeftoversAtOnceAreBothCreditedOnce) {
  auto client = start();
  ASSERT_TRUE(client->login());
  const std::int64_t user = UserInfo().userId;
  const std::int64_t before = chips(user);
  client.reset();
  // The host took the payments; the client was gone before they were consumed.
  for (int twice = 0; twice < 2; ++twice) pay_with_no_client(device_, user);
  client = start();
  ASSERT_TRUE(client->login());
  ASSERT_TRUE(client->until([&] { return purchases(user) == 2 && !client->waiting_purchases(); }));
  EXPECT_EQ(chips(user), before + 2 * pack_chips());
  client.reset();

  client = start();  // nothing is left over, and nothing goes out again
  ASSERT_TRUE(client->login());
  client->until([] { return false; }, 2s);
  EXPECT_EQ(client->http.purchases_sent, 0);
  EXPECT_EQ(purchases(user), 2);
}

// A stop while the host writes a purchase leaves a draft, and that purchase never counted as
// paid: nothing is sent or credited for it, and the draft goes at the next start.
TEST_F(PurchaseRecovery, ADraftThatAStopLeftIsNoPurchase) {
  auto client = start();
  ASSERT_TRUE(client->login());
  const std::int64_t user = UserInfo().userId;
  const std::int64_t before = chips(user);
  client.reset();
  const std::filesystem::path purchases = device_ + "/host/purchases";
  pay_with_no_client(device_, user);
  // Written whole, but stopped before it took its name.
  const auto record = std::filesystem::directory_iterator(purchases)->path();
  std::filesystem::rename(record, purchases / ".draft-Ab12cd");

  client = start();
  ASSERT_TRUE(client->login());
  client->until([] { return false; }, 2s);
  EXPECT_EQ(client->http.purchases_sent, 0);
  EXPECT_EQ(chips(user), before);
  EXPECT_TRUE(std::filesystem::is_empty(purchases));
}

// A purchase of one player waits while another plays on the device, who may buy meanwhile.
TEST_F(PurchaseRecovery, AnotherPlayerMeanwhileNeitherTakesNorBlocksTheWaitingPurchase) {
  const std::string device_file = device_ + "/machine_code";
  auto client = start();
  ASSERT_TRUE(client->login());
  const std::int64_t first = UserInfo().userId;
  const std::int64_t first_before = chips(first);
  client->http.next = Fault::LoseRequest;
  the<PayDialog>().buy_shop(kPackRow, kChips);
  ASSERT_TRUE(client->until([&] { return !the<SocketServer>().waiting(); }));
  client.reset();

  const std::string first_device = *read_file(device_file);
  ASSERT_TRUE(write_file(device_file, "another-device"));
  client = start();
  ASSERT_TRUE(client->login());
  const std::int64_t second = UserInfo().userId;
  ASSERT_NE(second, first);
  const std::int64_t second_before = chips(second);
  the<PayDialog>().buy_shop(kPackRow, kChips);
  ASSERT_TRUE(client->settled());
  EXPECT_EQ(chips(second), second_before + pack_chips());
  EXPECT_EQ(chips(first), first_before) << "not yet";
  client.reset();

  ASSERT_TRUE(write_file(device_file, first_device));
  client = start();
  ASSERT_TRUE(client->login());
  ASSERT_TRUE(client->settled());
  EXPECT_EQ(chips(first), first_before + pack_chips());
  EXPECT_EQ(purchases(first), 1);
  EXPECT_EQ(purchases(second), 1);
}

}  // namespace
}  // namespace zerov
