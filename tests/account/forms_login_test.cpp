/*
 * Tests the account login form: what it fills in on opening, the checks and throttle in front of
 * its request, and its links to the other forms. Remembered values come from the configuration,
 * and recent submits from the temp fields of the register and change forms. The login scene wraps
 * the password and the socket server keeps the waiting mark, so the tests look at those two as
 * well.
 */
#include <gtest/gtest.h>

#include "account/account_form.h"
#include "account/login_scene.h"
#include "forms_fixture.h"
#include "net/socket_server.h"
#include "support/log_lines.h"

namespace zerov::testing {
namespace {

class AccountLogin : public FormsTest {
 protected:
  std::string shown_email() { return field("UIAccountLogin.back.Image_19").value(); }
  std::string shown_password() { return field("UIAccountLogin.back.Image_18").value(); }
  // Goes through a real tap, so it works only while nothing covers the button.
  void log_in(const std::string& email, const std::string& password) {
    field("UIAccountLogin.back.Image_19").set_value(email);
    field("UIAccountLogin.back.Image_18").set_value(password);
    client.tap("UIAccountLogin.back.Login");
  }
};

TEST_F(AccountLogin, PrefillTakesTheNewestSubmitThenTheRememberedName) {
  the<configuration>().set_account_login_name("kept@b.com");
  the<configuration>().set_account_login_password("secret1");
  the<UIAccountLogin>().show();
  EXPECT_EQ(shown_email(), "kept@b.com");
  EXPECT_EQ(shown_password(), "");  // the remembered password is never shown

  the<UIAccountLogin>().hide();
  // The temp fields are written directly, which gives the state after a submit without sending
  // one.
  the<UIChangePassword>().temp_email = "changed@b.com";
  the<UIChangePassword>().temp_password = "new222";
  the<UIAccountLogin>().show();
  EXPECT_EQ(shown_email(), "changed@b.com");
  EXPECT_EQ(shown_password(), "new222");

  the<UIAccountLogin>().hide();
  // The change form still holds "new222", yet the password box comes up empty below: address and
  // password are taken from the same submit and not mixed.
  the<UIRegister>().temp_email = "new@b.com";  // its password forgotten, as after a logout
  the<UIAccountLogin>().show();
  EXPECT_EQ(shown_email(), "new@b.com");
  EXPECT_EQ(shown_password(), "");
}

TEST_F(AccountLogin, FieldTestsThenOneThrottledRequest) {
  // Collects the log from the start, so that the last check covers the whole exchange.
  LogLines log;
  the<UIAccountLogin>().show();
  log_in("", "");
  EXPECT_EQ(toast(), "Please input valid email!");
  log_in("a@b.com", "");
  EXPECT_EQ(toast(), "Password must not be null!");
  EXPECT_EQ(pending(), 0u);
  // Both refusals came before the form stored anything.
  EXPECT_EQ(the<UIAccountLogin>().email, "");

  // One character is enough here: login asks only for a password that is not empty, without the
  // six-character rule of the other forms. The # is escaped as %23.
  log_in("a#1@b.com", "x");
  EXPECT_EQ(last_query(), "?action=Login&ver=var&login_type=5&email=a%231@b.com&password=" +
                              the<LoginScene>().wrap_login_password("x") +
                              "&machineCode=" + the<configuration>().machineCode());
  EXPECT_TRUE(the<SocketServer>().waiting());

  // Inside the 5 seconds (the wait indicator takes taps; the code does not): refused, yet the
  // fields and the login marks are written.
  field("UIAccountLogin.back.Image_19").set_value("c@d.com");
  field("UIAccountLogin.back.Image_18").set_value("yy");
  the<UIAccountLogin>().btn_login_touch();
  EXPECT_EQ(pending(), 1u);
  EXPECT_EQ(top_tip(), String_table(Text::RequestTooSoon));
  // The refusal also takes back the waiting mark, although the first request is still pending.
  EXPECT_FALSE(the<SocketServer>().waiting());
  EXPECT_EQ(the<UIAccountLogin>().email, "c@d.com");
  EXPECT_EQ(the<UIAccountLogin>().password, "yy");

  // The login road answers: a refusal shows the server's text and the form stays.
  ASSERT_TRUE(answer("Login", reply("Email or password is wrong!")));
  EXPECT_EQ(toast(), "Email or password is wrong!");
  EXPECT_TRUE(the<UIAccountLogin>().is_up());
  // The wrapped password went into the query but must not appear in the log.
  EXPECT_EQ(log.count(the<LoginScene>().wrap_login_password("x")), 0u);
}

TEST_F(AccountLogin, LinksToTheOtherFormsAndHelp) {
  the<LoginScene>().show();
  client.tap("LoginScene.account_login");
  // The scene's own buttons are gone while a form is open, and they stay away when one form gives
  // way to another.
  EXPECT_FALSE(client.find("LoginScene.guest_login"));
  Node& help = client.at("UIAccountLogin.back").child("help_des");
  EXPECT_FALSE(help.visible());
  client.tap("UIAccountLogin.back.help");
  EXPECT_TRUE(help.visible());
  EXPECT_EQ(help.child("list").children().size(), 4u);
  // A tap elsewhere on the form closes the help list.
  client.tap("UIAccountLogin.back.head");
  EXPECT_FALSE(help.visible());

  client.tap("UIAccountLogin.back.help_label");
  EXPECT_FALSE(the<UIAccountLogin>().is_up());
  EXPECT_TRUE(the<UIChangePassword>().is_up());
  EXPECT_FALSE(client.find("LoginScene.guest_login"));
  // The back key on the change form leads to the login form, not straight to the login scene.
  client.driver().run("back");
  EXPECT_TRUE(the<UIAccountLogin>().is_up());
  client.tap("UIAccountLogin.back.register");
  EXPECT_TRUE(the<UIRegister>().is_up());
  // Closing the register form brings the login form back, which the next tap relies on.
  client.tap("UIRegister.back.btn_close");
  client.tap("UIAccountLogin.back.btn_close");
  EXPECT_FALSE(the<UIAccountLogin>().is_up());
  EXPECT_TRUE(client.find("LoginScene.guest_login"));
}

}  // namespace
}  // namespace zerov::testing
