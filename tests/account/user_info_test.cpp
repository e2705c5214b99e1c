/*
 * Checks how replies become a player's record and how the own record is saved and read again. The
 * plain tests call userData and gameData on a local record; the fixture's tests go through
 * UserInfoUtil with a running client, answer the pending request and then check both the record
 * and which callbacks ran. They share the global UserInfo(), which the fixture sets to player 42.
 */
#include "account/user_info.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "RequestData.pb.h"
#include "net/socket_server.h"
#include "support/test_app.h"

namespace zerov {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

// The best-win figures start at 1, not 0, and the id of -1 marks that nobody is signed in.
TEST(PlayerRecord, GuestAfterLogout) {
  const UserInfoTable guest = UserInfoTable::guest();
  EXPECT_EQ(guest.userName, "guest");
  EXPECT_EQ(guest.userId, -1);
  EXPECT_EQ(guest.sex, male);
  EXPECT_EQ(guest.headImageUrl, "");
  EXPECT_EQ(guest.goldCoin, 0);
  EXPECT_EQ(guest.maxWinGold, 1);
  EXPECT_EQ(guest.tt_bestWin, 1);
}

TEST(PlayerRecord, ProfileReplyKeepsOnlyKnownCards) {
  struct Case {
    int taskId, winNum, vip, diamond;
  };
  // Each field accepts its own cards: 14 and 17 pass as vip, 10 and 13 as diamond. The first case
  // has the two swapped, 13 as vip and 14 as diamond, and both read 0.
  for (const Case& c : {Case{13, 14, 0, 0}, Case{14, 10, 14, 10}, Case{17, 13, 17, 13},
                        Case{18, 9, 0, 0}, Case{0, 0, 0, 0}}) {
    RequestData reply;
    reply.set_nickname("Ann");
    reply.set_goldcoin(1200);
    // In this reply gender really is the sex, whereas the login reply carries it in randomfinish.
    // The online state comes from gold and the friend mark from imgflag.
    reply.set_gender(female);
    reply.set_imagename("http://h/a.png");
    reply.set_gold(1);
    reply.set_score(1);
    reply.set_taskid(c.taskId);
    reply.set_winnum(c.winNum);
    reply.set_generalfinish(2);
    reply.set_imgflag(1);
    UserInfoTable record;
    userData(record, reply);
    EXPECT_EQ(record.vip, c.vip) << c.taskId;
    EXPECT_EQ(record.diamond, c.diamond) << c.winNum;
    EXPECT_EQ(record.userName, "Ann");
    EXPECT_EQ(record.goldCoin, 1200);
    EXPECT_EQ(record.sex, female);
    EXPECT_EQ(record.headImageUrl, "http://h/a.png");
    EXPECT_EQ(record.online, 1);
    EXPECT_EQ(record.score, 1);
    EXPECT_EQ(record.broke_times, 2);
    EXPECT_EQ(record.isfriend, 1);
  }
}

TEST(PlayerRecord, StatisticsItemsMissingOrNotNumbersReadTheirDefaults) {
  struct Stats {
    std::int64_t maxWin;
    std::string cards;
    std::int64_t played, won, ttBest, ttWin, ttPlayed, first, second, third, jbWin, jbPlayed;
  };
  struct Case {
    std::string msg;
    Stats want;
  };
  // Items are separated by bars and counted from 0. In the first case items 10, 11 and 13 are the
  // places 4, 5 and 6, whose sum gives the 15 wins, and item 12 is the 20 games played. A missing
  // or unreadable number gives 0, or 1 for the two best wins.
  const Case cases[] = {
      {"x|500|3,16,29|40|12|a|b|2|3|9|4|5|20|6",
       {500, "3,16,29", 40, 12, 2, 3, 9, 4, 5, 6, 15, 20}},
      {"x|500|3,16|40|12", {500, "3,16", 40, 12, 1, 0, 0, 0, 0, 0, 0, 0}},
      {"x|lots||40|12|a|b|two|3|9|4|5|20|6", {1, "", 40, 12, 1, 3, 9, 4, 5, 6, 15, 20}},
      {"", {1, "", 0, 0, 1, 0, 0, 0, 0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    UserInfoTable record;  // an earlier profile's statistics, which every item replaces
    RequestData earlier;
    earlier.set_msg("x|9|1,2|9|9|a|b|9|9|9|9|9|9|9");
    gameData(record, earlier);
    RequestData reply;
    if (!c.msg.empty()) reply.set_msg(c.msg);
    gameData(record, reply);
    const Stats got{record.maxWinGold,  record.bestCards,      record.totalPlayNum,
                    record.winGameNum,  record.tt_bestWin,     record.tt_winNum,
                    record.tt_playNum,  record.jb_championNum, record.jb_secondNum,
                    record.jb_thirdNum, record.jb_winNum,      record.jb_playNum};
    // Stats has no comparison of its own, so its fields are compared as tuples.
    const auto fields = [](const Stats& s) {
      return std::tuple(s.maxWin, s.cards, s.played, s.won, s.ttBest, s.ttWin, s.ttPlayed, s.first,
                        s.second, s.third, s.jbWin, s.jbPlayed);
    };
    EXPECT_EQ(fields(got), fields(c.want)) << c.msg;
  }
}

class OwnRecord : public ::testing::Test {
 protected:
  testing::TestApp client;
  UserInfoUtil& util = the<UserInfoUtil>();

  OwnRecord() {
    UserInfo().userId = 42;
    UserInfo().sessionId = "t0ken";
  }

  static HttpResponse reply(const RequestData& message) {
    return {200, message.SerializeAsString()};
  }
  // The pointer leads into the client's pending list, so it is to be used before the request is
  // answered. It is null if no address matches.
  const HttpRequest* request(std::string_view part) {
    for (const auto& pending : client.http().pending()) {
      if (pending.request.url.find(part) != std::string::npos) return &pending.request;
    }
    return nullptr;
  }
};

TEST_F(OwnRecord, BalanceNeverGoesBelowZero) {
  // A negative balance is stored as 0, not rejected.
  util.updata_goldcoin(-5);
  EXPECT_EQ(UserInfo().goldCoin, 0);
  util.updata_goldcoin(700);
  EXPECT_EQ(UserInfo().goldCoin, 700);
}

TEST_F(OwnRecord, SavingSendsTheTypedValuesSafely) {
  UserInfo().userName = "Ann Lee&x";
  UserInfo().sex = female;
  UserInfo().headImageUrl = "http://h/a.png&id=7";
  int succeeded = 0, failed = 0;
  const auto save = [&] { util.saveMyInfo([&] { ++succeeded; }, [&] { ++failed; }); };

  save();
  const HttpRequest* sent = request("action=ChangeUserinfo");
  ASSERT_NE(sent, nullptr);
  // In the name the space becomes a plus and the ampersand %26, so it stays one value. Female goes
  // out as gender 0.
  EXPECT_THAT(sent->url, HasSubstr("&nickName=Ann+Lee%26x&gender=0&id=42&photo=http://h/a.png"));
  // The photo address brings its own &id=7; passed on as it is, it would be a second id beside the
  // real 42.
  EXPECT_THAT(sent->url, Not(HasSubstr("&id=7")));
  RequestData yes;
  yes.set_result(true);
  client.http().answer("ChangeUserinfo", reply(yes));
  client.wait(0.05);

  // Each request is answered before the next save, so that the answer can't go to the wrong one.
  // The empty reply has result false and counts as a refusal; the callbacks are counted together
  // at the end.
  save();
  client.http().answer("ChangeUserinfo", reply(RequestData()));
  save();
  client.http().answer("ChangeUserinfo", {500, ""});
  save();
  EXPECT_TRUE(the<SocketServer>().waiting());
  client.http().answer("ChangeUserinfo", {200, "\xff\x01not a message"});
  client.wait(0.05);
  EXPECT_FALSE(the<SocketServer>().waiting()) << "any reply ends the wait, one unread too";
  EXPECT_EQ(succeeded, 1);
  EXPECT_EQ(failed, 2) << "a refusal and a transport failure; an undecodable reply does nothing";
}

TEST_F(OwnRecord, ReReadingCopiesTheRecordOfThisPlayerOnly) {
  int called = 0;
  util.updateMyInfo([&] { ++called; });
  const HttpRequest* sent = request("action=Knockout");
  ASSERT_NE(sent, nullptr);
  EXPECT_THAT(sent->url, HasSubstr("&id=42&type=1&search_id=42"));
  RequestData profile;
  profile.set_nickname("Bo");
  profile.set_goldcoin(900);
  client.http().answer("Knockout", reply(profile));
  client.wait(0.05);
  EXPECT_EQ(UserInfo().userName, "Bo");
  EXPECT_EQ(called, 1);

  // The next player signs in before the reply to the earlier one's request arrives.
  util.updateMyInfo([&] { ++called; });
  // The player changes while the request is still open. Its late reply must neither overwrite the
  // new record nor run the callback, so the count stays at 1.
  UserInfo() = UserInfoTable::guest();
  util.new_session();
  client.http().answer("Knockout", reply(profile));
  client.wait(0.05);
  EXPECT_EQ(UserInfo().userName, "guest");
  EXPECT_EQ(called, 1);
}

}  // namespace
}  // namespace zerov
