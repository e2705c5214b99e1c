/*
 * Follows daily tasks from the events that count toward them to the claim that pays, first on
 * DailyTasks alone, then with hands played at a lobby table, and last over the HTTP interface. A
 * task is read as a record of id, progress and claimed flag: "104,3,0" is task 104 at three, not
 * yet claimed. Each test has its own scratch database. Where the change of day matters, the day is
 * a variable that the test raises itself.
 */
#include "devserver/daily_tasks.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <algorithm>
#include <string>
#include <vector>

#include "devserver/api.h"
#include "devserver/lobby_rooms.h"
#include "platform/scratch_folder.h"

namespace zerov::devserver {
namespace {

constexpr std::int64_t kPlayer = 7;

std::string record_of(DailyTasks& tasks, int id, Bindings bindings = {}) {
  // The comma belongs to the prefix so that an id matches whole: "10," does not find "101,4,0".
  const std::string prefix = std::to_string(id) + ",";
  for (const std::string& record : tasks.records(kPlayer, bindings)) {
    if (record.starts_with(prefix)) return record;
  }
  return "";
}

TEST(DailyTasksTest, HandsCountTowardTheirTasksAndEachCompletesOnceForOneClaim) {
  ScratchFolder folder;
  Database db(folder / "tasks.sqlite");
  std::int64_t day = 100;
  // The lambda refers to `day`, so raising the variable later moves the tasks to the next day.
  DailyTasks tasks(db, [&] { return day; });
  const HandResult lost{kPlayer, RoomTier::Beginner, false, false};
  const HandResult won_all_in{kPlayer, RoomTier::Beginner, true, true};
  const HandResult won_high{kPlayer, RoomTier::High, true, false};

  // The results run win, win, loss, win, win, win. count_hand() reports true for the hand that
  // completes a task, so 104 gives it once, at the third all-in win, although its progress still
  // goes on to 4.
  EXPECT_FALSE(tasks.count_hand(won_all_in));
  EXPECT_FALSE(tasks.count_hand(won_all_in));
  EXPECT_FALSE(tasks.count_hand(lost));
  // The streak begins again after a lost hand; the best one stays.
  EXPECT_EQ(record_of(tasks, 103), "103,2,0");
  EXPECT_TRUE(tasks.count_hand(won_all_in)) << "the third all-in win";
  EXPECT_EQ(record_of(tasks, 104), "104,3,0");
  EXPECT_EQ(record_of(tasks, 101), "101,4,0");
  EXPECT_FALSE(tasks.count_hand(won_all_in)) << "complete already";
  EXPECT_EQ(record_of(tasks, 104), "104,4,0");
  EXPECT_EQ(record_of(tasks, 106), "106,0,0");
  // The fifth win of the day, which completes 102 as well. That task stays unclaimed and keeps
  // has_unclaimed() true after 104 is paid.
  tasks.count_hand(won_high);
  EXPECT_EQ(record_of(tasks, 106), "106,1,0");
  EXPECT_EQ(tasks.records(kPlayer, {}).size(), dbs_task().size());

  EXPECT_TRUE(tasks.has_unclaimed(kPlayer, {}));
  EXPECT_EQ(tasks.claim(kPlayer, 101, {}), std::nullopt) << "incomplete";
  EXPECT_EQ(tasks.claim(kPlayer, 104, {}), find_task(104)->gold);
  EXPECT_EQ(tasks.claim(kPlayer, 104, {}), std::nullopt) << "claimed";
  EXPECT_EQ(record_of(tasks, 104), "104,4,1");
  EXPECT_EQ(tasks.claim(kPlayer, 55, {}), std::nullopt);
  EXPECT_TRUE(tasks.has_unclaimed(kPlayer, {})) << "102 wins 5";

  ++day;
  EXPECT_EQ(record_of(tasks, 104), "104,0,0") << "a new day begins afresh";
  EXPECT_FALSE(tasks.has_unclaimed(kPlayer, {}));
  // The day before ended with three wins in a row, so a streak carried over would read 4 here.
  tasks.count_hand(won_high);
  EXPECT_EQ(record_of(tasks, 103), "103,1,0") << "yesterday's streak is over";
}

TEST(DailyTasksTest, EveryKindCountsWhereItHappensAndOutlivesARestart) {
  ScratchFolder folder;
  std::int64_t day = 100;
  const auto clock = [&] { return day; };
  const Bindings email{.email = true};
  {
    Database db(folder / "tasks.sqlite");
    DailyTasks tasks(db, clock);
    EXPECT_EQ(record_of(tasks, 97), "97,0,0");
    EXPECT_EQ(record_of(tasks, 100), "100,0,0");
    EXPECT_TRUE(tasks.count_purchase(kPlayer));
    tasks.count_sng(kPlayer);
    tasks.collected_sign_in(kPlayer);
    tasks.collected_vip_chips(kPlayer);
    tasks.count_hand({kPlayer, RoomTier::Middle, true, false});
    tasks.count_hand({kPlayer, RoomTier::Middle, true, false});
    // The e-mail binding passed in is what completes task 100; no event was counted for it.
    EXPECT_EQ(tasks.claim(kPlayer, 100, email), find_task(100)->gold);
  }
  Database db(folder / "tasks.sqlite");
  DailyTasks tasks(db, clock);
  struct Case {
    int id;
    const char* record;
    std::optional<Chips> claim;
  };
  const Case cases[] = {
      {97, "97,1,1", std::nullopt},  // the sign-in and the VIP chips are paid where collected
      {98, "98,1,1", std::nullopt},
      {99, "99,0,0", std::nullopt},
      {100, "100,1,1", std::nullopt},
      {103, "103,2,0", std::nullopt},  // the streak goes on after the restart
      {107, "107,1,0", find_task(107)->gold},
      {108, "108,1,0", find_task(108)->gold},
  };
  // A third win after the restart makes 3, which shows that the running streak was stored and not
  // only the best one.
  tasks.count_hand({kPlayer, RoomTier::Middle, true, false});
  EXPECT_EQ(record_of(tasks, 103, email), "103,3,0");
  for (const Case& c : cases) {
    if (c.id == 103) continue;
    // The record is read before the claim, because a successful claim changes its last figure to
    // 1.
    EXPECT_EQ(record_of(tasks, c.id, email), c.record) << c.id;
    EXPECT_EQ(tasks.claim(kPlayer, c.id, email), c.claim) << c.id;
  }
  // The same task gave nothing in the loop, where only the e-mail was bound.
  EXPECT_EQ(tasks.claim(kPlayer, 99, {.social = true}), find_task(99)->gold) << "bound now";

  ++day;
  EXPECT_EQ(record_of(tasks, 97, email), "97,0,0");
  EXPECT_EQ(record_of(tasks, 100, email), "100,1,1") << "a binding pays once ever";
  EXPECT_EQ(record_of(tasks, 99, {.social = true}), "99,1,1");
  EXPECT_FALSE(tasks.has_unclaimed(kPlayer, {.social = true, .email = true}));
}

TEST(DailyTasksTest, HandsPlayedAtATableCountAndTheCompletingOneIsNoticed) {
  ScratchFolder folder;
  Accounts accounts(folder / "tasks.sqlite", {});
  Lobby lobby(accounts, 3);
  const std::int64_t guest = accounts.guest_login("machine").user.id;
  const Task& beginner_hands = *find_task(101);
  // Records one hand fewer than the task needs, so the first hand finished at the table completes
  // it.
  for (int i = 1; i < beginner_hands.all_progress; ++i) {
    accounts.record_hand({guest, RoomTier::Beginner, false, false});
  }

  game join;
  join.set_cmd(int(TableCmd::JoinByLevel));
  join.set_room(111);
  lobby.handle(guest, join, 0);
  const Table& table = *lobby.table_of(guest);
  game sit;
  sit.set_cmd(int(TableCmd::SitDown));
  sit.set_index(table.free_seats().front());
  lobby.handle(guest, sit, 0);
  const int seat = *table.seat_of(guest);

  int notices = 0;
  // `now` is made-up time in steps of 100 ms. The bound of five minutes ends the loop if no hands
  // are dealt; normally it ends when the third hand starts. The guest folds at each turn, so no
  // hand waits for it.
  for (Ms now = 0; now < 5 * 60 * 1000 && table.hands() < 3; now += 100) {
    lobby.tick(now);
    if (table.hand_running() && table.to_act() == seat) {
      game fold;
      fold.set_cmd(int(TableCmd::Fold));
      lobby.handle(guest, fold, now);
    }
    for (const Delivery& delivery : lobby.take_outbox()) {
      const auto& indexs = delivery.message.indexs();
      // Adds up every matching notice to the guest, so a repeat after a later hand would make the
      // count 2.
      notices += delivery.to == guest && delivery.message.cmd() == 19 &&
                 std::ranges::find(indexs, 13) != indexs.end();
    }
  }
  ASSERT_GE(table.hands(), 2);
  EXPECT_EQ(notices, 1) << "the fifteenth hand completes the task, once";
  EXPECT_TRUE(accounts.has_unclaimed_task(guest));
  // hands() includes the hand in progress, while the statistics count finished hands only.
  const int finished = table.hands() - (table.hand_running() ? 1 : 0);
  EXPECT_EQ(accounts.user(guest)->hands_played, beginner_hands.all_progress - 1 + finished);
  // House players keep statistics and no tasks.
  for (int other = 1; other <= kSeatCount; ++other) {
    const Player* p = table.player(other);
    if (!p || !p->house) continue;
    EXPECT_GT(accounts.user(p->user_id)->hands_played, 0);
    const std::vector<std::string> records = accounts.task_records(p->user_id);
    EXPECT_EQ(std::ranges::count(records, "101,0,0"), 1);
  }
}

TEST(DailyTasksTest, TheApiListsClaimsOnceAndTellsOfAWaitingTask) {
  ScratchFolder folder;
  Accounts accounts(folder / "api.sqlite", {});
  // Port 0 lets the system choose a free port, which api.port() then tells.
  Api api(accounts, {.port = 0}, [](std::int64_t, const std::string&) {});
  const Login login = accounts.guest_login("machine");
  const std::int64_t id = login.user.id;
  // `query` starts with the action's name and may carry more parameters; the id and token of the
  // login are added to each request. If the request fails, the test is marked failed and the reply
  // stays empty.
  const auto ask = [&](const std::string& query) {
    httplib::Client http("127.0.0.1", api.port());
    const auto result = http.Get("/Qelva/api.php?action=" + query + "&id=" + std::to_string(id) +
                                 "&token=" + login.token);
    RequestData reply;
    EXPECT_TRUE(result && reply.ParseFromString(result->body));
    return reply;
  };

  RequestData list = ask("TaskList&ver=task&taskType=4");
  ASSERT_EQ(list.arr_size(), int(dbs_task().size()));
  EXPECT_EQ(list.arr(0), "97,0,0");
  EXPECT_EQ(ask("TaskList&ver=task&taskType=2").arr_size(), 0);
  // In this reply `gold` is a flag: 1 while a completed task waits to be claimed, 0 otherwise.
  EXPECT_EQ(ask("If_Task&ver=var").gold(), 0);
  EXPECT_FALSE(ask("GetReward&ver=task&taskId=102").result()) << "incomplete";

  for (int i = 0; i < find_task(102)->all_progress; ++i) {
    accounts.record_hand({id, RoomTier::Middle, true, false});
  }
  EXPECT_EQ(ask("If_Task&ver=var").gold(), 1);
  const RequestData claimed = ask("GetReward&ver=task&taskId=102");
  EXPECT_TRUE(claimed.result());
  // `goldcoin` is the balance after the claim and not the reward alone; the next check compares
  // the stored account with the same sum.
  EXPECT_EQ(claimed.goldcoin(), kStartingChips + find_task(102)->gold);
  EXPECT_EQ(accounts.user(id)->chips, kStartingChips + find_task(102)->gold);
  EXPECT_FALSE(ask("GetReward&ver=task&taskId=102").result()) << "claimed";
  EXPECT_EQ(ask("If_Task&ver=var").gold(), 1) << "105, five hands at the middle tier";
}

}  // namespace
}  // namespace zerov::devserver
