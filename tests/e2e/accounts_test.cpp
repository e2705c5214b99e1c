#include <gtest/gtest.h>

#include "account/login_scene.h"
#include "account/user_info.h"
#include "core/ui_show_string.h"
#include "e2e/programs.h"
#include "net/net.h"
#include "support/log_lines.h"

// The login road, the account forms, the lobby and the game socket against the real local
// server, over real sockets.

namespace zerov::e2e {
namespace {

constexpr char kLobby[] = "MenuScene.btnlist.settingbtn";
constexpr char kLoginScreen[] = "LoginScene.guest_login";
constexpr char kHeartbeatAnswer[] = "recive heart msg!";

class AccountsTest : public ::testing::Test {
 protected:
  testing::LogLines log;
  LocalServer server;
  ScratchFolder data;

  std::unique_ptr<LiveClient> start(bool phone = false) {
    return std::make_unique<LiveClient>(server, data.path(), phone);
  }

  /// The toast in the middle of the screen.
  static std::string toast(LiveClient& client) {
    const Node* toast = client.find("show_only");
    return toast ? toast->children().back()->text() : std::string();
  }

  /// From the login screen through the first-login profile to the lobby.
  static void through_first_login_profile(LiveClient& client) {
    ASSERT_TRUE(client.until("LoginPlayInfo.finish"));
    client.run("wait 0.5");  // the panel grows in
    client.shot("first_login_profile");
    client.run("tap LoginPlayInfo.finish");
    ASSERT_TRUE(client.until(kLobby));
    ASSERT_TRUE(client.close_lobby_popups());
    EXPECT_FALSE(client.find("LoginScene"));
    EXPECT_TRUE(the<net>().login_api);
  }

  /// Logs out from the lobby's settings panel.
  static void log_out(LiveClient& client) {
    client.run("tap " + std::string(kLobby));
    ASSERT_TRUE(client.until("Setting.logout"));
    client.run("wait 0.5");  // the panel grows in
    client.shot("settings");
    client.run("tap Setting.logout");
    ASSERT_TRUE(client.until(kLoginScreen));
  }
};

TEST_F(AccountsTest, NewGuestFillsTheProfileReachesTheLobbyAndLogsOut) {
  auto client = start();
  ASSERT_TRUE(client->until(kLoginScreen));
  client->shot("login_screen");
  client->run("tap LoginScene.guest_login");
  through_first_login_profile(*client);
  const std::string name = UserInfo().userName;
  EXPECT_FALSE(name.empty());
  EXPECT_TRUE(client->shows(name)) << "the lobby shows the saved name";
  client->shot("lobby");

  log_out(*client);
  EXPECT_EQ(UserInfo().userId, -1);
  EXPECT_FALSE(the<net>().login_api);
  // The socket is closed for good: no banner, no reconnection.
  client->run("wait 12");
  EXPECT_FALSE(client->find(kReconnectBannerName));
  EXPECT_TRUE(client->find(kLoginScreen));

  // The same guest again: no profile this time.
  client->run("tap LoginScene.guest_login");
  ASSERT_TRUE(client->until(kLobby));
  EXPECT_EQ(UserInfo().userName, name);
}

TEST_F(AccountsTest, AnAccountIsRegisteredChangesItsPasswordAndLogsInByItselfAtTheNextStart) {
  const std::string email = "robin@vale.com";
  {
    auto client = start();
    ASSERT_TRUE(client->until(kLoginScreen));
    client->run("tap LoginScene.account_login");
    ASSERT_TRUE(client->until("UIAccountLogin.back.register"));
    client->shot("account_login");
    client->run("tap UIAccountLogin.back.register");
    ASSERT_TRUE(client->until("UIRegister.back.btn_complete"));
    client->fill("UIRegister.back.Image_17", email);
    client->run("tap UIRegister.back.Label_18");
    const std::string code = server.code_for(email);
    ASSERT_EQ(code.size(), 6u);
    client->fill("UIRegister.back.Image_16", "first1");
    client->fill("UIRegister.back.Image_15", "first1");
    client->fill("UIRegister.back.Image_14", code);
    client->shot("registration");
    client->run("tap UIRegister.back.btn_complete");
    // The account login form opens with the new account filled in.
    ASSERT_TRUE(client->until("UIAccountLogin.back.Login"));
    EXPECT_EQ(toast(*client), "Register success!");
    client->run("tap UIAccountLogin.back.Login");
    // A new e-mail account fills the first-login profile too.
    through_first_login_profile(*client);

    log_out(*client);
    client->run("tap LoginScene.account_login");
    ASSERT_TRUE(client->until("UIAccountLogin.back.help_label"));
    client->run("tap UIAccountLogin.back.help_label");
    ASSERT_TRUE(client->until("UIChangePassword.back.btn_complete"));
    // The remembered account is filled in.
    client->run("tap UIChangePassword.back.Label_23");
    const std::string new_code = server.code_for(email);
    ASSERT_EQ(new_code.size(), 6u);
    client->fill("UIChangePassword.back.Image_21", "second2");
    client->fill("UIChangePassword.back.Image_22", "second2");
    client->fill("UIChangePassword.back.Image_20", new_code);
    client->shot("password_change");
    client->run("tap UIChangePassword.back.btn_complete");
    ASSERT_TRUE(client->until("UIAccountLogin.back.Login"));
    EXPECT_EQ(toast(*client), "Change success!");
  }
  // The next start logs in with the new password, without a tap.
  auto client = start();
  ASSERT_TRUE(client->until(kLobby));
  EXPECT_NE(UserInfo().userId, -1);

  // A second client on the same account pushes this one out to the login screen.
  Program second(ZEROV_DRIVE_PROGRAM, {"--data-dir", (data / "second"), "--api", server.api_url(),
                                       "--game", server.game_address(), "--speed", "4"});
  for (const std::string& line : std::vector<std::string>{
           "until LoginScene.account_login 30", "tap LoginScene.account_login",
           "until UIAccountLogin.back.Login 30", "tap UIAccountLogin.back.Image_19",
           "type " + email, "tap UIAccountLogin.back.Image_18", "type second2",
           "tap UIAccountLogin.back.Login", "until " + std::string(kLobby) + " 30"}) {
    second.write_line(line);
  }
  ASSERT_TRUE(client->until(kLoginScreen));
  EXPECT_TRUE(client->shows("Somewhere else machine login!"));
  client->shot("forced_logout");
  EXPECT_EQ(UserInfo().userId, -1);
  EXPECT_FALSE(the<net>().login_api);
  second.finish();
  EXPECT_FALSE(second.line_with("\"ok\":false", 0)) << "the second client reached the lobby";
}

TEST_F(AccountsTest, SocialLoginReachesTheLobbyOnThePhone) {
  auto client = start(/*phone=*/true);
  ASSERT_TRUE(client->until("LoginScene.facebook_login"));
  client->run("tap LoginScene.facebook_login");
  // A first social login skips the profile.
  ASSERT_TRUE(client->until(kLobby));
  EXPECT_EQ(UserInfo().userName, "Robin Vale");
  EXPECT_FALSE(client->find("LoginPlayInfo"));
}

TEST_F(AccountsTest, AKilledAndRestartedServerGivesTheBannerAndAReconnection) {
  auto client = start();
  ASSERT_TRUE(client->until(kLoginScreen));
  client->run("tap LoginScene.guest_login");
  through_first_login_profile(*client);

  server.kill();
  ASSERT_TRUE(client->until(kReconnectBannerName));
  client->shot("reconnect_banner");
  server.restart();
  ASSERT_TRUE(client->gone(kReconnectBannerName));
  // The announcing heartbeat is answered, and the timer's next one too.
  const std::size_t answered = log.count(kHeartbeatAnswer);
  ASSERT_TRUE(client->until([&] { return log.count(kHeartbeatAnswer) >= answered + 2; }));
  EXPECT_TRUE(client->find(kLobby));
  EXPECT_FALSE(client->find(kReconnectBannerName));
}

}  // namespace
}  // namespace zerov::e2e
