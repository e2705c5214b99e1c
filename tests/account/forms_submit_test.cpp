/*
 * Follows the three forms with an e-mail, a password, its confirmation and a code from the submit
 * to its effects: registering, changing a password and binding a guest account. A submit passes
 * the local checks, then the throttle, then waits for a reply given by the test. What is
 * remembered afterwards differs by form, so the tests compare the configuration before and after.
 * FormsTest gives each test its own client.
 */
#include <gtest/gtest.h>

#include "account/account_form.h"
#include "account/user_info.h"
#include "forms_fixture.h"
#include "support/log_lines.h"

namespace zerov::testing {
namespace {

constexpr char kWrapped[] = "dHFaTmFiYzEyM2JYTEVX";  // "abc123" for the server

TEST_F(FormsTest, SubmitChecksInOrderWithEachFormsWording) {
  struct Case {
    std::array<std::string, 4> values;  // e-mail, password, confirmation, code
    std::string register_toast, change_toast, binding_toast;
  };
  // The second row has a short code, a short password and a different confirmation, yet the code's
  // message is expected, so the code is tested before the passwords. The last row differs only in
  // the confirmation.
  const Case cases[] = {
      {{"a@b", "abc123", "abc123", "012345"},
       "Please input valid email!",
       "Please input valid email!",
       "Please input valid email!"},
      {{"a@b.com", "abc", "xyz", "01234"},
       "Security is a six-figure!",
       "Security is a six-figure!",
       "Security is a six-figure!"},
      {{"a@b.com", "abc", "abc", "012345"},
       "Password is more than six combination of Numbers and letters!!",
       "Password is more than six combination of Numbers and letters!",
       "Password is more than six combination of numbers and letters!!"},
      {{"a@b.com", "abc123", "abc124", "012345"},
       "the two password is not same!",
       "The two password is not same!",
       "the two password is not same!"},
  };
  // Takes the form as auto because the three are separate types with the same method names. The
  // toast is read before the form is hidden.
  const auto submit = [&](auto& form, const std::string& name,
                          const std::array<std::string, 4>& fields, const Case& c) {
    form.show();
    fill(name, fields, c.values);
    form.btn_complete_touch();
    const std::string shown = toast();
    form.hide();
    return shown;
  };
  for (const Case& c : cases) {
    EXPECT_EQ(submit(the<UIRegister>(), "UIRegister", kRegisterFields, c), c.register_toast);
    EXPECT_EQ(submit(the<UIChangePassword>(), "UIChangePassword", kChangeFields, c),
              c.change_toast);
    EXPECT_EQ(submit(the<AccountBinding>(), "AccountBinding", kRegisterFields, c), c.binding_toast);
  }
  // Twelve refused submits, and none of them reached the server.
  EXPECT_EQ(pending(), 0u);
}

TEST_F(FormsTest, RegisterOpensTheLoginFormFilledIn) {
  LogLines log;
  the<UIRegister>().show();
  EXPECT_FALSE(the<UIAccountLogin>().is_up());
  // The plus sign has to arrive as %2B, because a bare + in a query is commonly read as a space.
  fill("UIRegister", kRegisterFields, {"a+b@c.com", "abc123", "abc123", "012345"});
  client.tap("UIRegister.back.btn_complete");
  EXPECT_EQ(
      last_query(),
      std::string("?action=Register&ver=var&email=a%2Bb@c.com&code=012345&password=") + kWrapped);

  // A refusal keeps the form as typed and forgets the submit.
  ASSERT_TRUE(answer("Register", reply("The code is wrong!")));
  EXPECT_EQ(toast(), "The code is wrong!");
  EXPECT_TRUE(the<UIRegister>().is_up());
  EXPECT_EQ(field("UIRegister.back.Image_16").value(), "abc123");
  // With the address forgotten, the login form would not offer an account that was never
  // registered.
  EXPECT_EQ(the<UIRegister>().temp_email, "");

  // Lets the throttle window of the first submit run out; otherwise the second tap would send
  // nothing.
  client.wait(5);
  client.tap("UIRegister.back.btn_complete");
  ASSERT_TRUE(answer("Register", reply("SUCCESS")));
  EXPECT_EQ(toast(), "Register success!");
  EXPECT_FALSE(the<UIRegister>().is_up());
  ASSERT_TRUE(the<UIAccountLogin>().is_up());
  EXPECT_EQ(field("UIAccountLogin.back.Image_19").value(), "a+b@c.com");
  EXPECT_EQ(field("UIAccountLogin.back.Image_18").value(), "abc123");
  // Registering fills in the login form but writes no remembered account.
  EXPECT_EQ(the<configuration>().account_login_name(), "");
  // Neither the typed password nor its wrapped form may show up in the log.
  EXPECT_EQ(log.count("abc123") + log.count(kWrapped), 0u);
}

TEST_F(FormsTest, ChangedPasswordIsRememberedOnlyForTheRememberedAccount) {
  auto& settings = the<configuration>();
  settings.set_account_login_name("me@b.com");
  settings.set_account_login_password("old111");
  // Waits first, so that the previous round's throttle does not refuse this submit. The form must
  // open with the remembered address each time, even after a change made for another account.
  const auto change = [&](const std::string& email, const std::string& msg) {
    client.wait(5);
    the<UIChangePassword>().show();
    EXPECT_EQ(field("UIChangePassword.back.Image_19").value(), "me@b.com");
    fill("UIChangePassword", kChangeFields, {email, "new222", "new222", "123456"});
    client.tap("UIChangePassword.back.btn_complete");
    EXPECT_EQ(last_query(), "?action=ChangePassword&ver=var&email=" + email +
                                "&code=123456&password=" + wrap_register_password("new222"));
    answer("ChangePassword", reply(msg));
  };

  // A refusal leaves the stored password alone and the form open, so the form is closed by hand
  // before the next round.
  change("me@b.com", "Wrong code!");
  EXPECT_EQ(settings.account_login_password(), "old111");
  EXPECT_TRUE(the<UIChangePassword>().is_up());
  the<UIChangePassword>().hide();

  change("other@b.com", "SUCCESS");
  EXPECT_EQ(toast(), "Change success!");
  EXPECT_EQ(settings.account_login_password(), "old111");
  EXPECT_EQ(field("UIAccountLogin.back.Image_19").value(), "other@b.com");
  EXPECT_EQ(field("UIAccountLogin.back.Image_18").value(), "new222");
  the<UIAccountLogin>().hide();

  // Now the submitted address equals the remembered one, and the stored password follows.
  change("me@b.com", "SUCCESS");
  EXPECT_EQ(settings.account_login_password(), "new222");
  EXPECT_EQ(settings.account_login_name(), "me@b.com");
}

TEST_F(FormsTest, BindingRemembersItsOwnRequest) {
  // These two values return at the end of the query as id and token, which tell the server whose
  // account is to be bound.
  UserInfo().userId = 42;
  UserInfo().sessionId = "tok";
  auto& settings = the<configuration>();
  settings.set_login_type(configuration::Guest_login);
  settings.set_account_login_name("old@b.com");

  // Counted beforehand so that the checks hold whatever else the main scene is showing.
  const std::size_t shown = MainScene().show_list().size();
  the<AccountBinding>().show();
  EXPECT_EQ(MainScene().show_list().size(), shown + 2);  // the form over its backdrop
  fill("AccountBinding", kRegisterFields, {"new@b.com", "abc123", "abc123", "012345"});
  client.tap("AccountBinding.back.btn_complete");
  EXPECT_EQ(last_query(), std::string("?action=BangDing&ver=var&email=new@b.com&code=012345") +
                              "&password=" + kWrapped + "&id=42&token=tok");
  client.tap("AccountBinding.back.btn_complete");  // inside the 3 seconds
  // The second tap added no request; only the tip at the top tells of it.
  EXPECT_EQ(pending(), 1u);
  EXPECT_EQ(top_tip(), String_table(Text::RequestTooSoon));

  // Reopened before the answer: the form forgets the submit, the answer does not.
  the<AccountBinding>().hide();
  the<AccountBinding>().show();
  // The reopened form no longer knows the address, so the values stored after the answer must come
  // from the request itself.
  EXPECT_EQ(the<AccountBinding>().temp_email, "");
  ASSERT_TRUE(answer("BangDing", reply("SUCCESS")));
  EXPECT_EQ(toast(), "Binging success!");
  EXPECT_FALSE(the<AccountBinding>().is_up());
  EXPECT_EQ(MainScene().show_list().size(), shown);  // the backdrop went with it
  // The guest login becomes an account login, and the old remembered name and password are
  // replaced as a pair.
  EXPECT_EQ(settings.get_login_type(), configuration::Account_login);
  EXPECT_EQ(settings.account_login_name(), "new@b.com");
  EXPECT_EQ(settings.account_login_password(), "abc123");
  // Binding adds an account to the same user; the id is not changed.
  EXPECT_EQ(UserInfo().userId, 42);
}

TEST_F(FormsTest, RefusedBindingChangesNoSetting) {
  auto& settings = the<configuration>();
  settings.set_login_type(configuration::Guest_login);
  the<AccountBinding>().show();
  fill("AccountBinding", kRegisterFields, {"new@b.com", "abc123", "abc123", "012345"});
  client.tap("AccountBinding.back.btn_complete");
  ASSERT_TRUE(answer("BangDing", reply("The address is taken!")));
  EXPECT_EQ(toast(), "The address is taken!");
  EXPECT_TRUE(the<AccountBinding>().is_up());
  // The login type and the remembered name are written only after SUCCESS, so a refused guest
  // stays a guest.
  EXPECT_EQ(settings.get_login_type(), configuration::Guest_login);
  EXPECT_EQ(settings.account_login_name(), "");
}

}  // namespace
}  // namespace zerov::testing
