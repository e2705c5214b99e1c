#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "account/user_info.h"
#include "core/scene.h"
#include "lobby/login_reward.h"
#include "lobby/menu_scene.h"
#include "store/ui_firstpay.h"
#include "support/test_app.h"

namespace zerov::testing {

/// A signed-in player with 1,234,567 chips in the lobby, drawn from the cached record.
class LobbyTest : public ::testing::Test {
 protected:
  LobbyTest() {
    Scene::create();
    UserInfo().userId = 4711;
    UserInfo().sessionId = "t0ken";
    UserInfo().goldCoin = 1'234'567;
    UserInfo().score = 1;
    // The sign-in reward and the first-purchase offer were closed earlier in this login.
    the<LoginReward>().first_show = true;
    the<UIFirstpay>().first_show = true;
    the<MenuScene>().show(false);
  }

  /// The text of the visible node at the path, or "(none)".
  std::string text(std::string_view path) {
    Node* node = client.find(path);
    return node ? node->text() : "(none)";
  }

  TestApp client;
};

}  // namespace zerov::testing
