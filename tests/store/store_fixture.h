/*
 * Starts a scripted client with a signed-in player, and gives store tests short calls to open the
 * store, read its nodes by path and answer its requests. Sign-in happens in the constructor, so a
 * test body can still change the user record before it calls `open_store`. Requests stay pending
 * until `answer` matches one.
 */
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RequestData.pb.h"
#include "account/user_info.h"
#include "core/scene.h"
#include "store/market_scene.h"
#include "support/test_app.h"

namespace zerov::testing {

/// A signed-in player on a fresh scene, on the desktop or on a phone with the stand-in host.
class StoreScreen : public ::testing::Test {
 protected:
  static constexpr std::int64_t kPlayer = 4711;
  static constexpr std::int64_t kBalance = 1'234'567;

  explicit StoreScreen(bool phone = false) : client({}, phone) {
    Scene::create();
    sign_in(kPlayer);
  }

  void sign_in(std::int64_t user_id) {
    UserInfoTable& record = UserInfo();
    record.userId = user_id;
    record.sessionId = "t0ken";
    record.userName = "Ann Lee";
    record.goldCoin = kBalance;
    record.score = 1;
    record.has_pay = 0;
    the<UserInfoUtil>().new_session();
  }

  MarketScene& store() { return the<MarketScene>(); }
  void open_store() {
    store().show();
    client.wait(0.3);
  }
  // A missing node reads as "(none)", so a comparison fails where a null would be dereferenced.
  std::string text(std::string_view path) {
    Node* node = client.find(path);
    return node ? node->text() : "(none)";
  }
  bool visible(std::string_view path) { return client.find(path) != nullptr; }
  std::vector<std::string> requests() {
    std::vector<std::string> urls;
    for (const auto& pending : client.http().pending()) urls.push_back(pending.request.url);
    return urls;
  }
  bool requested(std::string_view part) {
    for (const auto& url : requests()) {
      if (url.find(part) != std::string::npos) return true;
    }
    return false;
  }
  // When nothing matches, the assertion leaves only this helper and the calling test runs on. The
  // wait runs the frames in which the queued reply reaches its callback.
  void answer(std::string_view action, const RequestData& reply) {
    ASSERT_TRUE(client.http().answer(action, {200, reply.SerializeAsString()})) << action;
    client.wait(0.05);
  }

  TestApp client;
};

}  // namespace zerov::testing
