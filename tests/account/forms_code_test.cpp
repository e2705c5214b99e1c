/*
 * Tests the "Get Code" link of the account forms: what it sends, how its throttle is shared
 * between forms, and how a reply turns it into a countdown. Requests stay pending until a test
 * answers them, so each test decides when a reply arrives. Some tests call security_return or
 * security_updata directly, which skips the request and with it the throttle.
 */
#include <gtest/gtest.h>

#include "core/texts.h"
#include "forms_fixture.h"
#include "support/log_lines.h"

namespace zerov::testing {
namespace {

class CodeRequest : public FormsTest {
 protected:
  void SetUp() override { the<UIRegister>().show(); }

  std::string link_text() { return label("UIRegister.back.Label_18").text(); }
  // Idle means three things at once: the link's own text, its underline and a touchable pad. A
  // countdown that resets just one of them does not pass.
  bool link_idle() {
    Label& link = label("UIRegister.back.Label_18");
    return link.text() == String_table(Text::GetCodeLink) && link.style().underline &&
           client.at("UIRegister.back.Label_18_pad").touch_enabled();
  }
  void ask(const std::string& email) {
    field("UIRegister.back.Image_17").set_value(email);
    client.tap("UIRegister.back.Label_18");
  }
};

TEST_F(CodeRequest, TypedAddressGoesIntoTheQueryGuarded) {
  ask("a@b");
  EXPECT_EQ(toast(), "Please input valid email!");
  EXPECT_EQ(pending(), 0u);

  // The ampersand and the space are escaped, so "&id=7" stays inside the email value and cannot
  // begin a parameter of its own. The form keeps the address as typed.
  ask("a&id=7 x@y.com");
  EXPECT_EQ(last_query(), "?action=GetCode&ver=var&email=a%26id=7%20x@y.com");
  EXPECT_EQ(the<UIRegister>().temp1_email, "a&id=7 x@y.com");
}

TEST_F(CodeRequest, OneThrottleWindowForEveryForm) {
  ask("a@b.com");
  the<UIRegister>().hide();
  the<UIChangePassword>().show();
  field("UIChangePassword.back.Image_19").set_value("c@d.com");
  client.tap("UIChangePassword.back.Label_23");
  // Still the first form's request: the tap on the second form sent nothing.
  EXPECT_EQ(pending(), 1u);
  EXPECT_EQ(top_tip(), String_table(Text::RequestTooSoon));
  EXPECT_EQ(the<UIChangePassword>().temp1_email, "c@d.com");  // set before the refusal
  client.wait(10);
  client.tap("UIChangePassword.back.Label_23");
  EXPECT_EQ(pending(), 2u);
}

TEST_F(CodeRequest, RepliesStartTheCountdownByBankerNum) {
  // The number in the reply, not its message, starts the count. SUCCESS with 0 leaves the link at
  // "Get Code", while a message other than SUCCESS with 30 counts from "30s" and shows no toast.
  struct Case {
    std::string msg;
    int seconds;
    std::string toast, link;
  };
  const Case cases[] = {
      {"SUCCESS", 60, "Send security success!", "60s"},
      {"SUCCESS", 0, "Send security success!", "Get Code"},
      {"Wait a little", 30, "", "30s"},
      {"No such address!", 0, "No such address!", "Get Code"},
  };
  for (const Case& c : cases) {
    // Closing and reopening gives each case a form without the previous count.
    the<UIRegister>().hide();
    client.wait(3);  // the last toast is gone
    the<UIRegister>().show();
    the<UIRegister>().security_return(reply(c.msg, c.seconds));
    EXPECT_EQ(toast(), c.toast) << c.msg << c.seconds;
    EXPECT_EQ(link_text(), c.link) << c.msg << c.seconds;
  }
}

TEST_F(CodeRequest, CountdownRunsOnTheLinkAndAddsTheNoticeOnce) {
  ask("a@b.com");
  // Three seconds keep the whole count short enough to follow down to the idle link.
  ASSERT_TRUE(answer("GetCode", reply("SUCCESS", 3)));
  EXPECT_EQ(link_text(), "3s");
  EXPECT_FALSE(link_idle());
  EXPECT_FALSE(label("UIRegister.back.Label_18").style().underline);
  Node* notice = client.find("UIRegister.back.tips");
  ASSERT_TRUE(notice);
  EXPECT_EQ(notice->child("text").text(), format_text(Text::CodeSentNotice, "a@b.com"));
  const Rect box = notice->screen_box();
  EXPECT_NEAR(box.centre().x, 640, 1);
  EXPECT_NEAR(box.top(), 720, 1);

  client.wait(1);
  EXPECT_EQ(link_text(), "2s");
  client.wait(1);
  EXPECT_EQ(link_text(), "1s");
  client.wait(1);
  EXPECT_TRUE(link_idle());

  // A later count adds no second notice while one stands, and adds it again once closed.
  the<UIRegister>().security_updata(5);
  // Counted by hand, since a lookup by name would find one notice and not reveal a second.
  int notices = 0;
  for (const auto& child : client.at("UIRegister.back").children())
    notices += child->name() == "tips";
  EXPECT_EQ(notices, 1);
  client.tap("UIRegister.back.tips.close");
  client.wait(0.05);
  EXPECT_FALSE(client.find("UIRegister.back.tips"));
  the<UIRegister>().security_updata(5);
  EXPECT_TRUE(client.find("UIRegister.back.tips"));
}

TEST_F(CodeRequest, EditingTheAddressEndsTheCount) {
  ask("a@b.com");
  answer("GetCode", reply("SUCCESS", 60));
  // The tap puts the focus into the e-mail box, so the driver's typing lands there.
  client.tap("UIRegister.back.Image_17");
  client.driver().run("type x");
  EXPECT_TRUE(link_idle());
  // Typing the same address again does not bring the count back.
  field("UIRegister.back.Image_17").key(Key::Backspace);
  EXPECT_EQ(field("UIRegister.back.Image_17").value(), "a@b.com");
  EXPECT_TRUE(link_idle());
}

TEST_F(CodeRequest, ReplyAfterClosingAndReopening) {
  ask("a@b.com");
  // The request outlives the form, and its reply is delivered while the form is closed.
  the<UIRegister>().hide();
  ASSERT_TRUE(answer("GetCode", reply("SUCCESS", 60)));
  EXPECT_EQ(toast(), "Send security success!");  // the toast still shows; nothing counts

  the<UIRegister>().show();
  // The address survives the reopening, but the 60 seconds from the reply do not start a count on
  // the new form.
  EXPECT_EQ(field("UIRegister.back.Image_17").value(), "a@b.com");
  EXPECT_TRUE(link_idle());
  EXPECT_FALSE(client.find("UIRegister.back.tips"));
}

}  // namespace
}  // namespace zerov::testing
