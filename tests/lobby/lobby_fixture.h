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

/// Signs the player in as the lobby's tests want: a session, the tutorial behind it, and the
/// sign-in reward and the first-purchase offer closed earlier in this login.
inline void sign_in_past_the_popups(std::int64_t id) {
  UserInfo().userId = id;
  UserInfo().sessionId = "t0ken";
  UserInfo().score = 1;
  the<UserInfoUtil>().new_session();
  the<LoginReward>().first_show = true;
  the<UIFirstpay>().first_show = true;
}

/// A signed-in player with 1,234,567 chips in the lobby, drawn from the cached record.
class LobbyTest : public ::testing::Test {
 protected:
  LobbyTest() {
    Scene::create();
    sign_in_past_the_popups(4711);
    UserInfo().goldCoin = 1'234'567;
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
