/*
 * Checks the parts of the login that need no running client: copying a server reply into the
 * player's record, wrapping the password for the request, and choosing how to log in again from
 * the stored kind, account and host. The record tests start from one complete reply and spoil a
 * single aspect of it at a time.
 */
#include "account/login_reply.h"

#include <gtest/gtest.h>

#include "RequestData.pb.h"
#include "account/configuration.h"
#include "account/user_info.h"

namespace zerov {
namespace {

// Many reply fields carry a value their names do not suggest: randomfinish is the sex, gender the
// first-login flag, totalnum the kind of login, taskid the vip card and winnum the diamond card.
// The next test pins down each pairing, so a change to the mapping must be made in both places.
RequestData good_reply() {
  RequestData reply;
  reply.set_msg(kSuccess);
  reply.set_sessionid("token-1");
  reply.set_userid(42);
  reply.set_nickname("Ada");
  reply.set_goldcoin(5000);
  reply.set_randomfinish(female);
  reply.set_imagename("http://heads.test/42.png");
  reply.set_score(1);
  reply.set_taskfinish(2);
  reply.set_reconnect(true);
  reply.set_gender(0);
  reply.set_achievementfinish(1);
  reply.set_feedbackcontent("3,1");
  reply.set_phone("25,0");
  reply.set_totalnum(configuration::Account_login);
  reply.set_taskid(14);
  reply.set_winnum(13);
  reply.set_generalfinish(2);
  return reply;
}

TEST(LoginReply, FillsEveryFieldOfTheRecord) {
  UserInfoTable record;
  fill_login_record(record, good_reply());
  EXPECT_EQ(record.sessionId, "token-1");
  EXPECT_EQ(record.userId, 42);
  EXPECT_EQ(record.userName, "Ada");
  EXPECT_EQ(record.goldCoin, 5000);
  EXPECT_EQ(record.sex, female);
  EXPECT_EQ(record.headImageUrl, "http://heads.test/42.png");
  EXPECT_EQ(record.score, 1);
  EXPECT_EQ(record.binding_statu, 2);
  EXPECT_TRUE(record.show_adv);
  EXPECT_EQ(record.first_login, 0);
  EXPECT_EQ(record.first_pay, 1);
  // Two numbers share one text: 3,1 is split into the sign-in day 3 and its reward 1, and 25,0
  // into the two unread counts.
  EXPECT_EQ(record.sign_day, 3);
  EXPECT_EQ(record.sign_reward, 1);
  EXPECT_EQ(record.unread_actor_email, 25);
  EXPECT_EQ(record.unread_system_email, 0);
  EXPECT_EQ(record.login_type, configuration::Account_login);
  EXPECT_EQ(record.vip, 14);
  EXPECT_EQ(record.diamond, 13);
  EXPECT_EQ(record.broke_times, 2);
}

TEST(LoginReply, CardCodesThatNameNoCardGiveNone) {
  struct Case {
    int code, vip, diamond;
  };
  for (const auto& [code, vip, diamond] : {Case{13, 0, 13}, Case{18, 0, 0}, Case{14, 14, 0},
                                           Case{17, 17, 0}, Case{9, 0, 0}, Case{10, 0, 10}}) {
    RequestData reply = good_reply();
    reply.set_taskid(code);
    // The same code goes into both fields, so each card's range is tried against the other's. Vip
    // takes 14 and 17 but not 13 or 18; diamond takes 10 and 13 but not 9 or 14. A code outside
    // its range becomes 0.
    reply.set_winnum(code);
    UserInfoTable record;
    fill_login_record(record, reply);
    EXPECT_EQ(record.vip, vip) << code;
    EXPECT_EQ(record.diamond, diamond) << code;
  }
}

TEST(LoginReply, NumberPairsWithoutTwoPartsKeepTheFields) {
  for (const char* text : {"", "3", "3;1", "x,1"}) {
    RequestData reply = good_reply();
    reply.set_feedbackcontent(text);
    reply.set_phone(text);
    UserInfoTable record;
    // Values set beforehand show that a malformed pair leaves the record alone instead of zeroing
    // it. The pair is taken whole or not at all: for x,1 the reward stays 0 although its half is a
    // number.
    record.sign_day = 5;
    record.unread_actor_email = 7;
    fill_login_record(record, reply);
    EXPECT_EQ(record.sign_day, 5) << '"' << text << '"';
    EXPECT_EQ(record.sign_reward, 0) << '"' << text << '"';
    EXPECT_EQ(record.unread_actor_email, 7) << '"' << text << '"';
  }
}

TEST(LoginReply, AbsentUserIdIsNoPlayer) {
  RequestData reply = good_reply();
  // An unset number would read as 0 in the message, so absence has to be noticed and turned into
  // -1, the id a guest has.
  reply.clear_userid();
  UserInfoTable record;
  fill_login_record(record, reply);
  EXPECT_EQ(record.userId, -1);
}

TEST(LoginPassword, WrappedInBase64WithTheAffixes) {
  // Nine affix characters and secret make 15 bytes, which Base64 turns into 20 characters without
  // padding. One letter more makes 16 bytes, hence 24 characters ending in two equals signs.
  const PasswordAffixes affixes{.prefix = "abcd", .suffix = "EFGHI"};
  EXPECT_EQ(wrap_password("secret", affixes), "YWNvXFLdF2AycOAVW1zB");
  const std::string seven = wrap_password("secrets", affixes);
  EXPECT_EQ(seven.size(), 24u);
  EXPECT_EQ(seven.substr(22), "==");
  EXPECT_EQ(wrap_password("", affixes), "YWJjZEVGR0hJ");
}

TEST(LoginRelogin, TheKindOfTheLastLoginPicksTheRoad) {
  constexpr char kEmail[] = "ada@mail.test";
  struct Case {
    int kind;
    const char* email;
    const char* password;
    bool host;
    Relogin road;
  };
  // An account needs a full mail address and at least six password characters, but no host; the
  // social kind needs the host and nothing else. None and guest give no road even when everything
  // else is at hand.
  for (const auto& [kind, email, password, host, road] : {
           Case{configuration::None_login, kEmail, "123456", true, Relogin::None},
           Case{configuration::Guest_login, kEmail, "123456", true, Relogin::None},
           Case{configuration::Account_login, kEmail, "123456", false, Relogin::Account},
           Case{configuration::Account_login, kEmail, "12345", false, Relogin::None},
           Case{configuration::Account_login, "", "", false, Relogin::None},
           Case{configuration::Account_login, "ada@mail", "123456", false, Relogin::None},
           Case{configuration::FaceBook_login, "", "", true, Relogin::Social},
           Case{configuration::FaceBook_login, "", "", false, Relogin::None},
       }) {
    EXPECT_EQ(relogin_road(kind, email, password, host), road)
        << kind << " " << email << " " << password << " " << host;
  }
}

}  // namespace
}  // namespace zerov
