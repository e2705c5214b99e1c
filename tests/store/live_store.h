#pragma once

// A whole client against the local server running in the test, over loopback, on a data folder
// that outlives it: the phone's road with the stand-in host's billing, or the desktop's (no host).

#include <fmt/core.h>
#include <gtest/gtest.h>

#include <chrono>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "account/user_info.h"
#include "app/app.h"
#include "devserver/database.h"
#include "devserver/devserver.h"
#include "lobby/menu_scene.h"
#include "platform/display.h"
#include "platform/folders.h"
#include "platform/scratch_folder.h"
#include "platform/stand_in_host.h"
#include "store/pending_purchases.h"
#include "tools/drive/driver.h"

namespace zerov::testing {

using namespace std::chrono_literals;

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
    done = [this, done = std::move(done)](const HttpResponse& response) {
      done(response);
      ++purchases_answered;
    };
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
  /// The purchase replies that the client has handled, lost ones too.
  int purchases_answered = 0;

 private:
  std::unique_ptr<Http> real_ = make_curl_http();
  std::deque<Callback> lost_;
};

/// One run of the client on the data folder; destroying it stops it wherever it is.
class Client {
 public:
  static constexpr double kNoPacing = 1e9;
  static constexpr auto kPatience = 15s;

  /// `phone`: with the stand-in host and its billing; else the desktop's direct purchase.
  Client(const std::string& data_dir, Settings settings, bool phone = true)
      : display_(Display::offscreen(assets_, 1280, 720)),
        store_(data_dir + "/store.sqlite"),
        host_(data_dir) {
    const Platform platform{*display_, assets_, clock_, audio_,
                            http,      *net_,   store_, phone ? &host_ : nullptr};
    app_ = std::make_unique<App>(platform, AppOptions{std::move(settings), data_dir});
    driver_ = std::make_unique<Driver>(*app_, *display_, clock_, kNoPacing);
  }
  ~Client() {
    driver_.reset();
    app_.reset();
  }

  Driver& driver() { return *driver_; }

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
  /// Waits until the path is on screen, then taps it.
  bool tap(const std::string& path) {
    return until([&] { return driver_->find(path) != nullptr; }) &&
           driver_->run("tap " + path)["ok"].get<bool>();
  }

  /// A guest login on this device, through the first-login profile when it is new.
  bool login() {
    if (!until([this] { return driver_->find("LoginScene.guest_login"); })) return false;
    driver_->run("tap LoginScene.guest_login");
    const bool in_lobby = until([this] {
      if (driver_->find("LoginPlayInfo.finish")) driver_->run("tap LoginPlayInfo.finish");
      return the<MenuScene>().is_up() && UserInfo().userId > 0;
    });
    // A new player meets the tutorial offer over the lobby first; these tests buy, so skip it.
    if (in_lobby && UserInfo().score == 0) {
      until([this] { return driver_->find("UIGuide.skip") != nullptr; });
      driver_->run("tap UIGuide.skip");
      // Skipping claims the tutorial's reward: its chips land before anything is bought.
      until([this] { return driver_->find("UIGuide") == nullptr && UserInfo().score == 1; });
    }
    // The daily sign-in pops over the lobby once a login; these tests buy, so close it.
    if (in_lobby && until([this] { return driver_->find("LoginReward.bg.close") != nullptr; })) {
      driver_->run("wait 0.3");
      driver_->run("tap LoginReward.bg.close");
      until([this] { return driver_->find("LoginReward") == nullptr; });
      // After it the lobby offers the first-purchase pack by itself; the tests open it by hand.
      driver_->run("wait 0.5");
      if (driver_->find("UIFirstpay.back.btn_close")) {
        driver_->run("tap UIFirstpay.back.btn_close");
        until([this] { return driver_->find("UIFirstpay") == nullptr; });
      }
    }
    return in_lobby;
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

/// The local server in the test, with its books open, and a device folder for the clients.
class LiveStore : public ::testing::Test {
 protected:
  LiveStore()
      : server_({.api_port = 0,
                 .game_port = 0,
                 .database = folder_ / "server.sqlite",
                 .res_folder = "res"}) {
    settings_.api_url = fmt::format("http://127.0.0.1:{}/Qelva/api.php", server_.api_port());
    settings_.game_port = server_.game_port();
    std::filesystem::create_directories(device_);
  }

  std::unique_ptr<Client> start(bool phone = true) {
    return std::make_unique<Client>(device_, settings_, phone);
  }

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

}  // namespace zerov::testing
