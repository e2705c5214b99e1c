/*
 * Checks the tasks panel from one record up to claiming a reward and the lobby's badge. Plain
 * tests cover parsing, sorting and reward amounts; the `Tasks` fixture opens `TaskScene` in a
 * whole client and answers its requests by hand. Opening asks for the list, a row's button either
 * claims or leads to another screen, and closing asks whether a finished task is left.
 * `receiveTask_flag` is false while a claim is under way and blocks a second one, so each ending
 * of a claim must set it again.
 */
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "RequestData.pb.h"
#include "account/user_info.h"
#include "core/scene.h"
#include "engine/button.h"
#include "engine/image.h"
#include "engine/label.h"
#include "engine/scroll_view.h"
#include "lobby/menu_scene.h"
#include "lobby/play_info.h"
#include "lobby/task_scene.h"
#include "support/test_app.h"

namespace zerov {
namespace {

// The expected URLs below contain this id as plain text and must change with it.
constexpr std::int64_t kPlayer = 4711;

std::vector<int> ids_of(const std::vector<TaskState>& tasks) {
  std::vector<int> ids;
  for (const TaskState& task : tasks) ids.push_back(task.row->id);
  return ids;
}

// Use only ids the task table knows: `ids_of` reads through the `row` pointer without checking it.
TaskState state(int id, int progress, int has_get) { return {find_task(id), progress, has_get}; }

TEST(TaskList, RecordsAreReadOrSkippedAndSortedIntoTheirGroups) {
  struct RecordCase {
    const char* record;
    std::optional<int> id;
  };
  // A record is id, progress and claimed mark. 96 has the right form but is refused all the same,
  // as an id must also be found among the tasks.
  for (const RecordCase& test : std::vector<RecordCase>{{"101,3,0", 101},
                                                        {"97,1,1", 97},
                                                        {"", std::nullopt},
                                                        {"96,1,0", std::nullopt},
                                                        {"101,3", std::nullopt},
                                                        {"101,x,0", std::nullopt}}) {
    const auto task = parse_task_record(test.record);
    ASSERT_EQ(task.has_value(), test.id.has_value()) << test.record;
    if (task) {
      EXPECT_EQ(task->row->id, *test.id) << test.record;
    }
  }

  // Unclaimed complete 105 and 102, incomplete 101 (claimed or not), claimed 104.
  const std::vector<TaskState> listed{state(97, 0, 0), state(105, 5, 0), state(104, 3, 1),
                                      state(101, 2, 1), state(102, 7, 0)};
  // Each sort works on a fresh copy, so the second result does not depend on the order the first
  // one left.
  std::vector<TaskState> tasks = listed;
  sort_tasks(tasks, true);
  // Within a group the lower id goes first, so 102 passes 105. Task 97 stands outside the groups:
  // the flag puts it last, and without the flag it comes first.
  EXPECT_EQ(ids_of(tasks), (std::vector<int>{102, 105, 101, 104, 97}));
  tasks = listed;
  sort_tasks(tasks, false);
  EXPECT_EQ(ids_of(tasks), (std::vector<int>{97, 102, 105, 101, 104}));
}

TEST(TaskList, TheVipAndSignInTasksShowTheirOwnRewards) {
  const Task& vip = *find_task(kVipTaskId);
  const Task& sign = *find_task(kSignInTaskId);
  // The second argument decides the VIP reward, nothing at 0 and 10000 at 16, while the third is
  // the day for the sign-in reward. Days 0 and 9 still give an amount, 1000 and 3500.
  EXPECT_EQ(task_reward(vip, 0, 1), 0);
  EXPECT_EQ(task_reward(vip, 16, 1), 10000);
  EXPECT_EQ(task_reward(sign, 0, 2), 1500);
  EXPECT_EQ(task_reward(sign, 0, 9), 3500);
  EXPECT_EQ(task_reward(sign, 0, 0), 1000);
  EXPECT_EQ(task_reward(*find_task(108), 16, 9), 5000);
}

// Starts each test signed in with 1000 chips and the panel closed. Tests open the panel themselves
// and decide when, and with what, each request is answered.
class Tasks : public ::testing::Test {
 protected:
  Tasks() {
    Scene::create();
    UserInfo().userId = kPlayer;
    UserInfo().sessionId = "t0ken";
    UserInfo().goldCoin = 1000;
    UserInfo().sign_reward = 1;
    UserInfo().sign_day = 3;
    the<UserInfoUtil>().new_session();
  }

  void open() {
    panel.show();
    client.wait(0.2);
  }
  static RequestData list(const std::vector<std::string>& records) {
    RequestData reply;
    for (const std::string& record : records) reply.add_arr(record);
    return reply;
  }
  // Tells whether a waiting request matched, which the tests assert, so a request that was never
  // sent shows up at once. The wait lets the client take in the reply.
  bool answer(std::string_view part, const RequestData& reply) {
    const bool answered = client.http().answer(part, {200, reply.SerializeAsString()});
    client.wait(0.05);
    return answered;
  }
  // The amount is the player's whole balance after the claim, not the reward alone.
  static RequestData reward(bool result, std::int32_t balance) {
    RequestData reply;
    reply.set_result(result);
    reply.set_goldcoin(balance);
    return reply;
  }
  int waiting(std::string_view part) {
    int count = 0;
    for (const auto& pending : client.http().pending()) {
      count += pending.request.url.find(part) != std::string::npos;
    }
    return count;
  }
  ListView* rows() { return dynamic_cast<ListView*>(client.find("TaskScene.tasklist")); }
  std::vector<int> row_ids() {
    std::vector<int> ids;
    // The view is looked up again at each step, and a missing one ends the loop. A closed panel
    // and an empty list therefore both give no ids.
    for (std::size_t i = 0; ListView* view = rows(); ++i) {
      if (i >= view->item_count()) break;
      ids.push_back(view->item(i).tag());
    }
    return ids;
  }
  std::string text(std::string_view path) {
    const Node* node = client.find(path);
    // A missing node reads as a text no label has, so a comparison fails with a message and does
    // not crash.
    return node ? node->text() : "<none>";
  }
  bool empty_shown() { return client.find("TaskScene.empty") != nullptr; }

  testing::TestApp client;
  // One object for the whole test: it is used again after the panel has closed and after the scene
  // was replaced.
  TaskScene& panel = the<TaskScene>();
};

TEST_F(Tasks, TheListIsAskedAtEachOpeningAndShowsEachTaskWithItsControl) {
  open();
  EXPECT_EQ(waiting("?action=TaskList&ver=task&taskType=4&id=4711&"), 1);
  EXPECT_TRUE(client.find("TaskScene.loading"));
  ASSERT_TRUE(
      answer("action=TaskList", list({"97,1,0", "102,7,0", "", "55,1,0", "98,0,0", "104,3,1"})));
  EXPECT_FALSE(client.find("TaskScene.loading"));
  // Six records give four rows, as the empty one and the unknown 55 are skipped. The order is
  // complete, incomplete, claimed, and then the sign-in task.
  EXPECT_EQ(row_ids(), (std::vector<int>{102, 98, 104, 97}));

  // Beyond the target: complete, a full bar, both numbers as they are.
  EXPECT_EQ(text("TaskScene.taskrow#102.progress"), "7/5");
  const auto* bar = dynamic_cast<const Progress*>(client.find("TaskScene.taskrow#102.bar"));
  ASSERT_TRUE(bar);
  EXPECT_EQ(bar->percent(), 100);
  EXPECT_EQ(text("TaskScene.taskrow#102.gold"), "500");
  EXPECT_EQ(text("TaskScene.taskrow#98.gold"), "0");
  // A row's button is named after its task id, hence 98 twice in the path.
  EXPECT_EQ(text("TaskScene.taskrow#98.98.label"), "Go");
  // The sign-in task is collected on its own panel, never here.
  EXPECT_EQ(text("TaskScene.taskrow#97.97.label"), "View");
  EXPECT_EQ(text("TaskScene.taskrow#97.gold"), "2500");
  EXPECT_FALSE(client.find("TaskScene.taskrow#104.104"));
  EXPECT_TRUE(client.find("TaskScene.taskrow#104.claimed"));
  EXPECT_FALSE(client.find("TaskScene.taskrow#102.claimed"));
  EXPECT_FALSE(empty_shown());

  // The VIP task's go button leads nowhere: the panel stays.
  client.tap("TaskScene.98");
  EXPECT_TRUE(panel.is_up());
}

TEST_F(Tasks, ACompleteTaskIsClaimedOnceAndItsRowGoes) {
  open();
  ASSERT_TRUE(answer("action=TaskList", list({"102,5,0"})));
  const auto* button = dynamic_cast<const Button*>(client.find("TaskScene.102"));
  ASSERT_TRUE(button);
  EXPECT_EQ(button->picture(), "res/btn/buy_in_button.png");
  EXPECT_EQ(text("TaskScene.102.label"), "Collect");

  client.tap("TaskScene.102");
  // The second tap comes while the first claim is unanswered, so just one request may be waiting.
  client.tap("TaskScene.102");
  EXPECT_EQ(waiting("?action=GetReward&ver=task&taskId=102&id=4711&"), 1);
  EXPECT_FALSE(panel.receiveTask_flag());
  ASSERT_TRUE(answer("action=GetReward", reward(true, 1500)));
  EXPECT_TRUE(panel.receiveTask_flag());
  EXPECT_EQ(UserInfo().goldCoin, 1500);
  // The claimed row goes without a new list being asked, and as it was the only one, the notice
  // for an empty list appears.
  EXPECT_TRUE(row_ids().empty());
  EXPECT_TRUE(empty_shown());
  EXPECT_EQ(text("TaskScene.empty"), std::string(String_table(Text::TasksEmpty)));
}

TEST_F(Tasks, ARefusedFailedOrUnansweredClaimFreesTheGuard) {
  open();
  ASSERT_TRUE(answer("action=TaskList", list({"102,5,0", "105,5,0"})));
  client.tap("TaskScene.102");
  ASSERT_TRUE(answer("action=GetReward", reward(false, 0)));
  EXPECT_TRUE(panel.receiveTask_flag());
  EXPECT_TRUE(client.find("show_only"));
  EXPECT_EQ(row_ids(), (std::vector<int>{102, 105}));
  // A refused claim changes no money: the 0 in its reply must not become the balance.
  EXPECT_EQ(UserInfo().goldCoin, 1000);

  // This tap can send a claim only because the refusal freed the guard.
  client.tap("TaskScene.102");
  // Answered directly, since the helper always replies with status 200 and a serialized body.
  ASSERT_TRUE(client.http().answer("action=GetReward", {500, ""}));
  client.wait(0.05);
  EXPECT_TRUE(panel.receiveTask_flag());
  EXPECT_EQ(row_ids(), (std::vector<int>{102, 105}));

  // An answer dropped unread (the body that signs the player out) ends the claim too.
  client.tap("TaskScene.105");
  EXPECT_FALSE(panel.receiveTask_flag());
  ASSERT_TRUE(client.http().answer("action=GetReward", {200, "logout"}));
  client.wait(0.05);
  EXPECT_TRUE(panel.receiveTask_flag());
}

TEST_F(Tasks, AClaimInFlightOutlivesThePanelAndChangesNoLaterRow) {
  open();
  ASSERT_TRUE(answer("action=TaskList", list({"102,5,0", "105,5,0"})));
  client.tap("TaskScene.102");
  // The panel closes with the claim for 102 still unanswered. Closing also asks `If_Task`.
  client.tap("TaskScene.goback");
  client.wait(0.3);
  EXPECT_FALSE(panel.is_up());
  EXPECT_EQ(waiting("?action=If_Task&ver=var&id=4711&"), 1);

  open();
  ASSERT_TRUE(answer("action=TaskList", list({"102,5,0", "105,5,0"})));
  // The guard is still held by the claim for 102, so this tap sends nothing and the one waiting
  // request is the old one.
  client.tap("TaskScene.105");
  EXPECT_EQ(waiting("action=GetReward"), 1);
  // The reply to the old claim arrives during a later showing: its balance counts and the guard is
  // freed, but the rows belong to a newer list and stay.
  ASSERT_TRUE(answer("action=GetReward", reward(true, 1500)));
  EXPECT_EQ(UserInfo().goldCoin, 1500);
  EXPECT_EQ(row_ids(), (std::vector<int>{102, 105}));
  EXPECT_TRUE(panel.receiveTask_flag());
}

TEST_F(Tasks, AListReplyOfAnEarlierRequestOrAfterClosingChangesNothing) {
  open();
  panel.key_back();
  EXPECT_FALSE(panel.is_up());
  ASSERT_TRUE(answer("action=TaskList", list({"102,5,0"})));
  EXPECT_TRUE(panel.dbsTask.empty());

  open();
  // Asks a second time while the first request still waits. The first answer then belongs to the
  // outdated request and is ignored; only the second fills the rows.
  panel.updateTask();
  ASSERT_TRUE(answer("action=TaskList", list({"102,5,0"})));
  EXPECT_TRUE(row_ids().empty());
  ASSERT_TRUE(answer("action=TaskList", list({"105,5,0"})));
  EXPECT_EQ(row_ids(), (std::vector<int>{105}));

  // A scene change takes the panel; the next opening shows nothing of the earlier list.
  Scene::create();
  open();
  EXPECT_TRUE(row_ids().empty());
  // Nothing waits from before, so this one request was made by the new opening.
  EXPECT_EQ(waiting("action=TaskList"), 1);
  ASSERT_TRUE(answer("action=TaskList", list({"102,5,0"})));
  EXPECT_EQ(row_ids(), (std::vector<int>{102}));
}

TEST_F(Tasks, AGoButtonClosesThePanelAndOpensTheTaskScreen) {
  struct GoCase {
    int task;
    const char* screen;
  };
  UserInfo().sign_reward = 0;
  for (const GoCase& test : std::vector<GoCase>{{101, "UIRoomList"},
                                                {107, "UISNGGameList"},
                                                {108, "MarketScene"},
                                                {100, "PlayInfo"},
                                                {97, "LoginReward"}}) {
    // A new scene for each case, so that a screen opened by the case before cannot be found by
    // mistake.
    Scene::create();
    open();
    // No progress and not claimed, which gives the row its go button.
    ASSERT_TRUE(answer("action=TaskList", list({fmt::format("{},0,0", test.task)})));
    client.tap(fmt::format("TaskScene.{}", test.task));
    client.wait(0.5);
    EXPECT_FALSE(panel.is_up()) << test.task;
    EXPECT_TRUE(client.find(test.screen)) << test.task;
  }
  // The profile is the player's own, where the bindings are offered.
  EXPECT_EQ(the<PlayInfo>().showWho, PlayInfo::MySelf);
  EXPECT_EQ(the<PlayInfo>().userId, kPlayer);
}

TEST_F(Tasks, TheTaskCheckSetsTheBadgeFlag) {
  auto& lobby = the<MenuScene>();
  // Starts at 1 so that the first answer, 0, has to change it and the second has to change it
  // back.
  lobby.newTaskFinish_data = 1;
  for (const std::int64_t gold : {0, 1}) {
    lobby.httpGetNewTask();
    RequestData reply;
    reply.set_msg("SUCCESS");
    reply.set_gold(gold);
    ASSERT_TRUE(answer("action=If_Task", reply));
    EXPECT_EQ(lobby.newTaskFinish_data, gold);
    EXPECT_EQ(lobby.newTask_flag, gold == 1);
  }
  lobby.httpGetNewTask();
  // An empty reply has no success message, and its gold reads as 0. Were it taken, the number
  // would fall to 0; staying at 1 shows that it is ignored.
  ASSERT_TRUE(answer("action=If_Task", RequestData()));
  EXPECT_EQ(lobby.newTaskFinish_data, 1);
}

}  // namespace
}  // namespace zerov
