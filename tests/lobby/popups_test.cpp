/*
 * Drives the lobby's sign-in calendar, first-purchase offer and task badge through a simulated
 * app: a test taps nodes by their path, lets time pass with client.wait() and answers the HTTP
 * requests still pending. The outcome is then read from the scene's nodes, the shared user record
 * and the URLs of those requests. Pop-ups open and boxes grow over time, so a wait has to come
 * between an action and the check of its effect. Scenes, the record and the dialogs' flags are
 * shared state that a test sets up before it shows anything.
 */
#include <gtest/gtest.h>

#include <string>

#include "RequestData.pb.h"
#include "account/user_info.h"
#include "core/scene.h"
#include "core/texts.h"
#include "engine/scroll_view.h"
#include "lobby/login_reward.h"
#include "lobby/menu_scene.h"
#include "store/ui_firstpay.h"
#include "support/found.h"
#include "support/test_app.h"

namespace zerov {
namespace {

/// A signed-in player who has taken the tutorial reward, on a fresh scene.
class Popups : public ::testing::Test {
 protected:
  // The member client is constructed before this body runs, so the app exists when the scene is
  // created. A score of 1 is needed for either pop-up: with 0 the lobby opens neither.
  Popups() {
    Scene::create();
    UserInfoTable& record = UserInfo();
    record.userId = 4711;
    record.sessionId = "t0ken";
    record.goldCoin = 5000;
    record.score = 1;
    record.sign_day = 2;
    the<UserInfoUtil>().new_session();
  }

  bool up(std::string_view name) { return MainScene().isChild(name) != nullptr; }
  // Showing the lobby does not open a pop-up by itself at once; the half second gives the ticks
  // time to do so.
  void open_lobby() {
    the<MenuScene>().show(false);
    client.wait(0.5);
  }
  // Counts unanswered requests only, since an answered one leaves the pending list. The trailing &
  // keeps a longer action name from matching.
  int sign_in_requests() {
    int count = 0;
    for (const auto& pending : client.http().pending()) {
      count += pending.request.url.find("action=GetSignIn&") != std::string::npos;
    }
    return count;
  }
  /// The newest request of that action.
  std::string url_of(std::string_view action) {
    // Walks backwards because new requests are added at the end. With no match the result is an
    // empty string, in which a later find() gives npos, so the caller's check fails cleanly.
    const auto& pending = client.http().pending();
    for (auto at = pending.rbegin(); at != pending.rend(); ++at) {
      if (at->request.url.find(action) != std::string::npos) return at->request.url;
    }
    return {};
  }

  testing::TestApp client;
};

TEST_F(Popups, TheTickOpensOnePopupAtATimeInItsOrder) {
  struct Case {
    const char* what;
    int score, sign_reward, first_pay;
    bool sign_in_closed;
    bool sign_in, offer;
  };
  // The offer waits for the sign-in to be out of the way, by a claim or by a close. In the fourth
  // row sign_reward is still 0, yet first_show is true, so the offer comes; in the fifth first_pay
  // is 1 and stops it.
  const Case cases[] = {
      {"tutorial reward not taken: neither", 0, 0, 0, false, false, false},
      {"today not taken: the sign-in first", 1, 0, 0, false, true, false},
      {"taken on an earlier login: the offer", 1, 1, 0, false, false, true},
      {"sign-in closed unclaimed: the offer", 1, 0, 0, true, false, true},
      {"bought: no offer ever", 1, 1, 1, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Scene::create();
    UserInfo().score = c.score;
    UserInfo().sign_reward = c.sign_reward;
    UserInfo().first_pay = c.first_pay;
    // Set before the lobby opens, because the ticks read both flags. A value left by the previous
    // row would change which pop-up comes.
    the<LoginReward>().first_show = c.sign_in_closed;
    the<UIFirstpay>().first_show = false;
    open_lobby();
    EXPECT_EQ(up("LoginReward"), c.sign_in);
    EXPECT_EQ(up("UIFirstpay"), c.offer);
  }
}

// No new session starts between the two lobby visits, so the flags set by the first visit must
// outlive the scene that is replaced.
TEST_F(Popups, ClosingTheSignInBringsTheOfferAndEachOnlyOnceALogin) {
  open_lobby();
  ASSERT_TRUE(up("LoginReward"));
  EXPECT_FALSE(up("UIFirstpay"));
  client.tap("LoginReward.bg.close");
  client.wait(0.5);
  EXPECT_TRUE(the<LoginReward>().first_show);
  EXPECT_FALSE(up("LoginReward"));
  ASSERT_TRUE(up("UIFirstpay"));
  client.tap("UIFirstpay.back.btn_close");
  client.wait(0.5);
  EXPECT_FALSE(up("UIFirstpay"));

  // Back in the lobby later in the same login: neither pops again.
  Scene::create();
  open_lobby();
  EXPECT_FALSE(up("LoginReward"));
  EXPECT_FALSE(up("UIFirstpay"));
}

TEST_F(Popups, TheCalendarMarksTheDaysAndScrollsTodayIntoView) {
  struct Case {
    int given, today;
    double scrolled;
  };
  // Day 4 is the first of these that scrolls, and a ninth day in a row counts as day 7, the last
  // row: rows 1 to 6 are then drawn as past and row 7 as today.
  for (const Case c : {Case{3, 3, 0}, Case{4, 4, 220}, Case{9, 7, 538}}) {
    SCOPED_TRACE(c.given);
    Scene::create();
    the<LoginReward>().show(c.given);
    // Stops at 0.25 s, just short of the 0.3 s at which the list is filled; the second wait passes
    // that moment.
    client.wait(0.25);
    auto* list = dynamic_cast<ListView*>(client.find("LoginReward.bg.ListDay"));
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(list->children().empty()) << "filled once the box has grown, in 0.3 s";
    client.wait(0.25);
    EXPECT_EQ(the<LoginReward>().day, c.today);
    ASSERT_EQ(list->children().size(), 7u);
    EXPECT_DOUBLE_EQ(list->offset(), c.scrolled);
    for (int day = 1; day <= 7; ++day) {
      Node& row = testing::found(list->get_child_by_tag(day), "day row");
      const char* box = day < c.today    ? "res/zavqres/days_press_box.png"
                        : day == c.today ? "res/zavqres/days_show_box.png"
                                         : "res/zavqres/days_box.png";
      EXPECT_EQ(row.child("daybg").picture(), box) << day;
      EXPECT_EQ(row.child("claimed").visible(), day < c.today) << day;
      EXPECT_EQ(row.child("today").visible(), day == c.today) << day;
    }
    client.tap("LoginReward.bg.btn_getbonus");
    // The request carries the capped day, so 9 days given are sent as 7. No round answers its
    // claim, hence the newest request is the one to read.
    EXPECT_NE(url_of("action=GetSignIn&").find("continue_login_days=" + std::to_string(c.today)),
              std::string::npos);
  }
}

// The claim may be answered while the box still grows and the calendar is not filled yet: the
// calendar drawn afterwards shows today claimed all the same.
TEST_F(Popups, TodayIsDrawnClaimedWheneverTheClaimIsAnswered) {
  for (const double answered_after : {0.05, 0.5}) {
    SCOPED_TRACE(answered_after);
    // The first round's successful claim sets this to 1, so it is cleared for the second.
    UserInfo().sign_reward = 0;
    Scene::create();
    the<LoginReward>().show(3);
    client.wait(0.05);
    client.tap("LoginReward.bg.btn_getbonus");
    ASSERT_EQ(sign_in_requests(), 1);
    // The 0.05 s before the tap are taken off: the first round answers at once, at 0.05 s, the
    // second after 0.45 s more, when the list is long filled.
    client.wait(answered_after - 0.05);
    RequestData reply;
    reply.set_msg("SUCCESS");
    reply.set_goldcoin(UserInfo().goldCoin + 2500);
    ASSERT_TRUE(client.http().answer("GetSignIn", {200, reply.SerializeAsString()}));
    client.wait(0.5);
    Node& today = testing::found(client.at("LoginReward.bg.ListDay").get_child_by_tag(3), "today");
    EXPECT_EQ(today.child("daybg").picture(), "res/zavqres/days_press_box.png");
    EXPECT_TRUE(today.child("claimed").visible());
    // A claimed today keeps its "today" mark, unlike the rows of earlier days, which show only as
    // claimed.
    EXPECT_TRUE(today.child("today").visible());
    EXPECT_NE(client.find("LoginReward.bg.claimed_text"), nullptr);
    if (answered_after < 0.3) client.driver().run("shot sign_in_claimed_while_growing.png");
  }
}

// The second tap comes while the first request is unanswered and must not send another. The
// reply's goldcoin is the new balance, not an amount to add: 5000 becomes 6500, not 11500.
TEST_F(Popups, AClaimSendsOnceCreditsTheServersAmountAndMarksToday) {
  the<LoginReward>().show(2);
  client.wait(0.5);
  client.tap("LoginReward.bg.btn_getbonus");
  client.tap("LoginReward.bg.btn_getbonus");
  EXPECT_EQ(sign_in_requests(), 1);

  RequestData reply;
  reply.set_msg("SUCCESS");
  reply.set_goldcoin(6500);
  ASSERT_TRUE(client.http().answer("GetSignIn", {200, reply.SerializeAsString()}));
  client.wait(0.1);
  EXPECT_EQ(UserInfo().goldCoin, 6500);
  EXPECT_EQ(UserInfo().sign_reward, 1);
  Node& today = testing::found(client.at("LoginReward.bg.ListDay").get_child_by_tag(2), "today");
  EXPECT_EQ(today.child("daybg").picture(), "res/zavqres/days_press_box.png");
  EXPECT_TRUE(today.child("claimed").visible());
  EXPECT_EQ(client.find("LoginReward.bg.btn_getbonus"), nullptr);
  EXPECT_EQ(client.at("LoginReward.bg.claimed_text").text(),
            String_table(Text::Str_loginreward_btntext));
}

TEST_F(Popups, ARefusedClaimLeavesTheButtonToTapAgain) {
  the<LoginReward>().show(2);
  client.wait(0.5);
  client.tap("LoginReward.bg.btn_getbonus");
  RequestData reply;
  reply.set_msg("Today's reward is already collected!");
  ASSERT_TRUE(client.http().answer("GetSignIn", {200, reply.SerializeAsString()}));
  client.wait(0.1);
  EXPECT_EQ(UserInfo().goldCoin, 5000);
  EXPECT_EQ(UserInfo().sign_reward, 0);
  client.tap("LoginReward.bg.btn_getbonus");
  // The refused request has left the pending list, so a count of one means that the second tap
  // sent a new claim.
  EXPECT_EQ(sign_in_requests(), 1);
}

TEST_F(Popups, TheTaskCheckFollowsTheServersAnswerOnly) {
  // With today claimed and the offer bought, neither pop-up opens over the lobby.
  UserInfo().sign_reward = 1;
  UserInfo().first_pay = 1;
  open_lobby();
  const auto badge = [&] { return client.find("MenuScene.Panel_btn.chengjiubtn.meirirengwu"); };
  struct Case {
    const char* msg;
    int gold;
    bool shown;
  };
  // The order matters: the failed reply carries 0 but must leave the badge that the first reply
  // switched on. Only a successful 0 takes it away.
  for (const Case c :
       {Case{"SUCCESS", 1, true}, Case{"FAIL", 0, true}, Case{"SUCCESS", 0, false}}) {
    SCOPED_TRACE(std::string(c.msg) + " " + std::to_string(c.gold));
    the<MenuScene>().httpGetNewTask();
    RequestData reply;
    reply.set_msg(c.msg);
    reply.set_gold(c.gold);
    ASSERT_TRUE(client.http().answer("If_Task", {200, reply.SerializeAsString()}));
    client.wait(0.1);
    EXPECT_EQ(badge() != nullptr, c.shown);
  }
}

// Day 0 has no bonus at all, while a day past the end gets the top amount: day 9 yields the same
// 3500 as day 6.
TEST(SignInBonus, DaysOutsideTheSeriesHaveNoAmountOfAnotherDay) {
  EXPECT_EQ(LoginReward::bonus_of_day(0), std::nullopt);
  EXPECT_EQ(LoginReward::bonus_of_day(1), 1000);
  EXPECT_EQ(LoginReward::bonus_of_day(6), 3500);
  EXPECT_EQ(LoginReward::bonus_of_day(9), 3500);
}

}  // namespace
}  // namespace zerov
