// The purchase flow against the local server over loopback, with the stand-in host's billing. A
// client is stopped at each step in turn and a new one started on the same data folder; every
// paid purchase must end up credited exactly once.

#include <fmt/core.h>
#include <gtest/gtest.h>

#include <chrono>
#include <deque>
#include <filesystem>
#include <thread>

#include "account/user_info.h"
#include "app/app.h"
#include "core/goods.h"
#include "devserver/database.h"
#include "devserver/devserver.h"
#include "engine/files.h"
#include "lobby/menu_scene.h"
#include "net/socket_server.h"
#include "platform/display.h"
#include "platform/folders.h"
#include "platform/scratch_folder.h"
#include "platform/stand_in_host.h"
#include "store/pay_dialog.h"
#include "tools/drive/driver.h"

namespace zerov {
namespace {

using namespace std::chrono_literals;

constexpr double kNoPacing = 1e9;
constexpr auto kPatience = 15s;
constexpr int kPackRow = 2;  ///< 60K chips, goods id 1
constexpr int kChips = static_cast<int>(GoodsKind::Chips);

std::int64_t pack_chips() { return find_chip_pack(kPackRow)->chips; }

/// What goes wrong with the next purchase request.
enum class Fault { None, Unanswered, LoseRequest, LoseReply, Refuse };

/// The real HTTP client, with a fault for the next purchase request.
class FaultyHttp : public Http {
 public:
  void send(HttpRequest request, Callback done) override {
    if (request.url.find("action=GooglePay") == std::string::npos) {
      return real_->send(std::move(request), std::move(done));
    }
    ++purchases_sent;
    switch (std::exchange(next, Fault::None)) {
      case Fault::None: break;
      case Fault::Unanswered:
        // Reaches the server; the client is stopped before it hears back.
        return real_->send(std::move(request), [](const HttpResponse&) {});
      case Fault::LoseRequest: lost_.push_back(std::move(done)); return;
      case Fault::LoseReply:
        return real_->send(std::move(request), [done](const HttpResponse&) { done({}); });
      case Fault::Refuse: {
        // A product that the goods id does not have: the server refuses it.
        const auto at = request.url.find("&productId=");
        request.url.insert(at + std::string_view("&productId=").size(), "x");
        break;
      }
    }
    real_->send(std::move(request), std::move(done));
  }
  void poll() override {
    real_->poll();
    for (auto& done : std::exchange(lost_, {})) done({});
  }

  Fault next = Fault::None;
  int purchases_sent = 0;

 private:
  std::unique_ptr<Http> real_ = make_curl_http();
  std::deque<Callback> lost_;
};

/// One run of the client on the data folder; destroying it stops it wherever it is.
class Client {
 public:
  Client(const std::string& data_dir, Settings settings)
      : display_(Display::offscreen(assets_, 1280, 720)),
        store_(data_dir + "/store.sqlite"),
        host_(data_dir) {
    const Platform platform{*display_, assets_, clock_, audio_, http, *net_, store_, &host_};
    app_ = std::make_unique<App>(platform, AppOptions{std::move(settings), data_dir});
    driver_ = std::make_unique<Driver>(*app_, *display_, clock_, kNoPacing);
  }
  ~Client() {
    driver_.reset();
    app_.reset();
  }

  /// Runs frames until `done` holds; false after the patience of real time.
  bool until(const std::function<bool()>& done,
             std::chrono::steady_clock::duration patience = kPatience) {
    const auto limit = std::chrono::steady_clock::now() + patience;
    while (!done()) {
      if (std::chrono::steady_clock::now() > limit) return false;
      driver_->wait(0.05);
      std::this_thread::sleep_for(2ms);
    }
    return true;
  }

  /// A guest login on this device, through the first-login profile when it is new.
  bool login() {
    if (!until([this] { return driver_->find("LoginScene.guest_login"); })) return false;
    driver_->run("tap LoginScene.guest_login");
    return until([this] {
      if (driver_->find("LoginPlayInfo.finish")) driver_->run("tap LoginPlayInfo.finish");
      return the<MenuScene>().is_up() && UserInfo().userId > 0;
    });
  }

  /// Waits until every purchase of the player is answered and the round is over.
  bool settled() {
    return until([this] { return !waiting_purchases() && http.purchases_sent > 0; });
  }
  bool waiting_purchases() { return PendingPurchases(store_).any(UserInfo().userId); }

  FaultyHttp http;

 private:
  Assets assets_{package_folder()};
  std::unique_ptr<Display> display_;
  SteppedClock clock_{1'800'000'000};
  SilentAudio audio_{assets_};
  std::unique_ptr<NetClient> net_ = make_tcp_client();
  Store store_;
  StandInHost host_;
  std::unique_ptr<App> app_;
  std::unique_ptr<Driver> driver_;
};

class PurchaseRecovery : public ::testing::Test {
 protected:
  PurchaseRecovery()
      : server_({.api_port = 0,
                 .game_port = 0,
                 .database = folder_ / "server.sqlite",
                 .res_folder = "res"}) {
    settings_.api_url = fmt::format("http://127.0.0.1:{}/Qelva/api.php", server_.api_port());
    settings_.game_port = server_.game_port();
    std::filesystem::create_directories(device_);
  }

  std::unique_ptr<Client> start() { return std::make_unique<Client>(device_, settings_); }

  /// The server's own books: the player's chips and purchases.
  std::int64_t chips(std::int64_t user) {
    return devserver::integer(books_.query("SELECT chips FROM users WHERE id = ?", {user})[0][0]);
  }
  std::int64_t purchases(std::int64_t user) {
    return devserver::integer(
        books_.query("SELECT COUNT(*) FROM purchases WHERE user_id = ?", {user})[0][0]);
  }

  ScratchFolder folder_;
  std::string device_ = folder_ / "device";
  devserver::DevServer server_;
  devserver::Database books_{folder_ / "server.sqlite"};
  Settings settings_;
};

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

// Two purchases paid while no client took them: the host reports both at the registration, and
// both go out, one after the other.
TEST_F(PurchaseRecovery, TwoLeftoversAtOnceAreBothCreditedOnce) {
  auto client = start();
  ASSERT_TRUE(client->login());
  const std::int64_t user = UserInfo().userId;
  const std::int64_t before = chips(user);
  client.reset();
  {
    // The host took the payments; the client was gone before they were consumed.
    StandInHost host(device_);
    const ChipPack& pack = *find_chip_pack(kPackRow);
    for (int twice = 0; twice < 2; ++twice) {
      host.buyProduct(
          std::string(pack.google_id), [] {}, [](const std::string&) {},
          developer_payload(user, pack.shop_id, kChips));
    }
  }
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

// A purchase of one player waits while another plays on the device, who may buy meanwhile.
TEST_F(PurchaseRecovery, AnotherPlayerMeanwhileNeitherTakesNorBlocksTheWaitingPurchase) {
  const std::string device_file = device_ + "/host/device_id";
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
