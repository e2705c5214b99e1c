/*
 * Shows the daily tasks, lets the player claim finished ones and leads to the screen where an
 * unfinished one is done. `updateTask` requests the list, `on_list` parses it into `dbsTask`, and
 * `getTask` sorts it and builds a row for each task; a row's button then runs `receive` or `go`.
 * Replies can arrive after the panel has closed or reopened, so `curTime` marks the list request
 * still awaited and `showing_` the opening a claim belongs to. The task id travels in the row's
 * tag and the button's name, which the handlers read back.
 */
#include "lobby/task_scene.h"

#include <fmt/format.h>

#include <algorithm>
#include <utility>

#include "account/user_info.h"
#include "core/node_helpers.h"
#include "core/services.h"
#include "core/text_util.h"
#include "core/texts.h"
#include "core/ui.h"
#include "core/ui_show_string.h"
#include "core/util.h"
#include "engine/button.h"
#include "engine/image.h"
#include "engine/label.h"
#include "engine/scroll_view.h"
#include "lobby/login_reward.h"
#include "lobby/menu_scene.h"
#include "lobby/play_info.h"
#include "lobby/ui_room_list.h"
#include "lobby/ui_sng_game_list.h"
#include "net/http_util.h"
#include "store/market_scene.h"

namespace zerov {
namespace {

constexpr char kClick[] = "res/sound/onclick.ogg";
constexpr char kCollectPicture[] = "res/btn/buy_in_button.png";
constexpr char kRefused[] = "You can not receive!";
constexpr std::size_t kRecordFields = 3;
/// The usage events number the tasks from 100.
constexpr int kEventIdBase = 100;

Seconds now() { return services().clock().now(); }

/// 0 first, then 1, then 2: the group of a task other than the sign-in task.
int group_of(const TaskState& task) {
  // Completion is tested first, so an unfinished task is in group 1 whatever its `has_get` says.
  if (!task.complete()) return 1;
  return task.has_get == 1 ? 2 : 0;
}

/// The go event of the button's task; read before the panel, and the button with it, goes.
std::string finish_event(const Node& button) {
  // A button named "103" gives "achievement_daily3_finishnum"; a name that is not a whole number
  // gives an empty event.
  const auto id = whole_number(button.name());
  return id ? fmt::format("achievement_daily{}_finishnum", *id - kEventIdBase) : "";
}

}  // namespace

std::optional<TaskState> parse_task_record(const std::string& record) {
  if (record.empty()) return std::nullopt;
  const auto fields = split(record, ",", AsNumbers{});
  // Fields past the third are ignored, so a longer record still reads. A shorter one, a non-number
  // among the first three, or an id without a row in the task table drops the record.
  if (fields.size() < kRecordFields) return std::nullopt;
  for (std::size_t i = 0; i < kRecordFields; ++i) {
    if (!fields[i]) return std::nullopt;
  }
  const Task* row = find_task(static_cast<int>(*fields[0]));
  if (!row) return std::nullopt;
  return TaskState{row, static_cast<int>(*fields[1]), static_cast<int>(*fields[2])};
}

void sort_tasks(std::vector<TaskState>& tasks, bool signed_in_today) {
  const auto rank = [signed_in_today](const TaskState& task) {
    // The sign-in task stands outside the groups: -1 puts it above them all until the player has
    // signed in, 3 below them all afterwards.
    if (task.row->id == kSignInTaskId) return signed_in_today ? 3 : -1;
    return group_of(task);
  };
  std::ranges::stable_sort(tasks, [&](const TaskState& a, const TaskState& b) {
    // The id breaks ties within a group. With 105 ready to claim, 101 unfinished and 102 claimed,
    // the order is 105, 101, 102.
    return std::pair(rank(a), a.row->id) < std::pair(rank(b), b.row->id);
  });
}

Chips task_reward(const Task& row, int vip, int sign_day) {
  if (row.id == kVipTaskId) {
    // The VIP task pays by the card held, not by its own row: the daily chips of that card, or 0
    // when the code is not a VIP card in the store's goods.
    const auto goods = MarketScene::get_Market_item(vip);
    return goods && goods->kind == GoodsKind::Vip && goods->vip ? goods->vip->get_day : 0;
  }
  if (row.id == kSignInTaskId) {
    // A record without a sign-in day shows the first day's chips.
    return LoginReward::bonus_of_day(std::max(sign_day, 1)).value_or(0);
  }
  return row.gold;
}

// Showing and closing

void TaskScene::show() {
  open();
  start_time = now();
}

void TaskScene::ctor(Node& panel) {
  bgb = panel;
  hiding_ = false;
  // A new number for each opening lets `on_claim` tell whether the rows on screen are the ones the
  // claim was made from.
  ++showing_;
  dbsTask.clear();
  bind_box(panel);
  if (!bg) return;
  if (Node* close = bg->get_child("goback")) close->on_tap([this](Node&) { hide(); });
  set_label_text(bg->get_child("title"), String_table(Text::Str_task_task));
  // The list is asked for once the box has grown.
  bg->after(kDialogPopIn, [this] { updateTask(); });
}

void TaskScene::hide() {
  // A second tap while the box shrinks closes nothing twice.
  if (!is_up() || std::exchange(hiding_, true)) return;
  play_sound_effect(kClick);
  closing();
  DialogPanel::hide();
}

// The way out when another screen follows at once: the same clean-up as `hide`, but without the
// click, and with `close` in place of `DialogPanel::hide`.
void TaskScene::close_now() {
  if (!is_up() || std::exchange(hiding_, true)) return;
  closing();
  close();
}

void TaskScene::closing() {
  // No request is awaited any more. If the panel is reopened, a late reply to the old request
  // fails the tag check in `on_list`, even before the new list is asked for.
  curTime = 0;
  dbsTask.clear();
  if (ListView* rows = list()) rows->remove_children();
  the<MenuScene>().httpGetNewTask();
  uMengUser_time("achievement_time", "achievement_scene_time", now() - start_time);
  uMengUser_time("achievement_time", "task_scene", now() - task_starttime);
}

ListView* TaskScene::list() const {
  return bg ? dynamic_cast<ListView*>(bg->get_child("tasklist")) : nullptr;
}

// The list

void TaskScene::updateTask() {
  if (!is_up()) return;
  uMengUser("achievement_num");
  task_starttime = now();
  // Each request gets a tag of its own, also within one instant of the clock.
  double tag = now();
  // Two requests at clock time 50 get the tags 50 and 50 + `kTimeSlack`, so only the reply to the
  // second one matches `curTime`.
  if (tag <= last_tag_) tag = last_tag_ + kTimeSlack;
  last_tag_ = curTime = tag;
  showLoading(bg.get());
  ApiQuery query("TaskList", "task");
  query.add("taskType", kDailyTaskType).add("id", UserInfo().userId);
  the<HttpUtil>().php_send(
      query, {.on_reply = [this, tag](const std::string& body) { on_list(tag, body); }});
}

void TaskScene::on_list(double tag, const std::string& body) {
  // Checked before anything is touched: a reply for a closed, closing or newer request must not
  // remove the loading sign or the rows of the current one.
  if (!is_up() || hiding_ || tag != curTime) return;
  deleteLoading(bg.get());
  dbsTask.clear();
  const auto reply = probufData(body);
  // A reply that does not read leaves `dbsTask` empty and still goes on to `getTask`, so the
  // player sees the empty text instead of an endless loading sign.
  if (reply) {
    for (const std::string& record : reply->arr()) {
      if (auto task = parse_task_record(record)) dbsTask.push_back(*task);
    }
  }
  getTask();
}

void TaskScene::getTask() {
  sort_tasks(dbsTask, UserInfo().sign_reward != 0);
  ListView* rows = list();
  if (!rows) return;
  // The old rows go before the new ones are added, as `add_row` only appends.
  rows->remove_children();
  for (const TaskState& task : dbsTask) add_row(*rows, task);
  rows->jump_to_start();
  update_empty_label();
}

void TaskScene::update_empty_label() {
  Node* empty = bg ? bg->get_child("empty") : nullptr;
  const ListView* rows = list();
  if (!empty || !rows) return;
  set_label_text(empty, String_table(Text::TasksEmpty));
  // Counts the rows on screen, so it has to be called after each change to them, as `getTask` and
  // `on_claim` do.
  empty->set_visible(rows->item_count() == 0);
}

void TaskScene::add_row(ListView& rows, const TaskState& task) {
  const Node* row_template = bgb ? bgb->get_child("taskrow") : nullptr;
  if (!row_template) return;
  // Each row is a copy of the layout's "taskrow" node. The list takes ownership of the copy, and
  // `row` refers to it from then on.
  std::unique_ptr<Node> made = row_template->clone();
  made->set_visible(true);
  // `on_claim` finds the row to remove by this tag.
  made->set_tag(task.row->id);
  Node& row = rows.add(std::move(made));
  const Task& t = *task.row;

  if (auto* icon = dynamic_cast<Image*>(row.get_child("icon")))
    icon->set_picture(std::string(t.icon));
  set_label_text(row.get_child("content"), String_table(t.content_id));
  if (auto* bar = dynamic_cast<Progress*>(row.get_child("bar"))) {
    // 3 of 4 gives 75 percent. A task with a total of 0 gets a full bar, which also avoids
    // dividing by zero.
    bar->set_percent(t.all_progress > 0 ? task.progress * 100.0 / t.all_progress : 100);
  }
  set_label_text(row.get_child("progress"), fmt::format("{}/{}", task.progress, t.all_progress));
  set_label_text(row.get_child("gold"),
                 std::to_string(task_reward(t, UserInfo().vip, UserInfo().sign_day)));

  auto* button = dynamic_cast<Button*>(row.get_child("btn"));
  Node* claimed = row.get_child("claimed");
  if (!button) return;
  // `receive`, `go` and `finish_event` get the task id from this name, so it must stay a plain
  // number.
  button->set_name(std::to_string(t.id));
  Label* caption = dynamic_cast<Label*>(button->get_child("label"));
  if (task.has_get == 1) {
    button->set_visible(false);
    if (claimed) claimed->set_visible(true);
    return;
  }
  // The sign-in task is kept out of direct claiming even when complete; its button looks like a
  // collect button but goes through `go` to the sign-in reward.
  if (task.complete() && t.id != kSignInTaskId) {
    button->set_picture(kCollectPicture);
    button->set_pressed_picture("");
    if (caption) caption->set_text(String_table(Text::Str_loginreward_btntext1));
    button->on_tap([this](Node& tapped) { receive(tapped); });
    return;
  }
  if (t.id == kSignInTaskId) {
    button->set_picture(kCollectPicture);
    button->set_pressed_picture("");
  }
  if (caption) {
    caption->set_text(
        String_table(t.id == kSignInTaskId ? Text::Str_setting_see : Text::Str_task_go));
  }
  button->on_tap([this](Node& tapped) { go(tapped); });
}

// Claiming

void TaskScene::receive(Node& button) {
  if (!receiveTask_flag()) return;
  const auto id = whole_number(button.name());
  if (!id) return;
  // However the request ends, unanswered too, the next claim may go out.
  const int ticket = claim_guard_.take();
  const int task_id = static_cast<int>(*id);
  const int showing = showing_;
  ApiQuery query("GetReward", "task");
  query.add("taskId", task_id).add("id", UserInfo().userId);
  the<HttpUtil>().php_send(query, {.on_reply =
                                       [this, task_id, ticket, showing](const std::string& body) {
                                         if (!claim_guard_.release(ticket)) return;
                                         on_claim(task_id, showing, body);
                                       },
                                   .on_end = [this, ticket] { claim_guard_.release(ticket); }});
}

void TaskScene::on_claim(int task_id, int showing, const std::string& body) {
  const auto reply = probufData(body);
  // An unreadable reply and a refusal by the server end alike: the text is shown, and the chips
  // and rows stay as they are.
  if (!reply || !reply->result()) {
    the<UIShowString>().show_only(std::string(kRefused));
    return;
  }
  auto& players = the<UserInfoUtil>();
  // The reply carries the new total, not the reward: 1500 against 1000 in the record is a gain of
  // 500. Taken before `updata_goldcoin`, while the record still has the old total.
  const std::int64_t gain = reply->goldcoin() - UserInfo().goldCoin;
  BonusAnimalScene(gain);
  players.updata_goldcoin(reply->goldcoin());
  // A panel opened since the claim keeps its rows as its own list gave them.
  if (!is_up() || hiding_ || showing != showing_) return;
  ListView* rows = list();
  if (!rows) return;
  for (std::size_t i = 0; i < rows->item_count(); ++i) {
    if (rows->item(i).tag() != task_id) continue;
    rows->item(i).remove();
    // Leaves the loop at once, since removing a row shifts the ones after it.
    break;
  }
  std::erase_if(dbsTask, [task_id](const TaskState& task) { return task.row->id == task_id; });
  uMengUser(fmt::format("achievement_daily{}_receivenum", task_id - kEventIdBase));
  update_empty_label();
}

// Going

void TaskScene::go(Node& button) {
  const auto id = whole_number(button.name());
  const Task* row = id ? find_task(static_cast<int>(*id)) : nullptr;
  // A name that is not a number, or an id the task table does not know, makes the tap do nothing.
  if (!row) return;
  switch (row->operation) {
    case TaskOperation::RoomPicker: return goPlayNormal(button);
    case TaskOperation::SngList: return goPlaySNG(button);
    case TaskOperation::Store: return goStore(button);
    case TaskOperation::OwnProfile: return goUcid(button);
    case TaskOperation::SignInReward: return goPlaySign(button);
    default: return;  // the VIP task's chips come with the card; its button leads nowhere
  }
}

void TaskScene::goPlayNormal(Node& button) {
  const std::string event = finish_event(button);
  // Closing removes the button, so the event name is built above, while `button` can still be
  // read.
  close_now();
  the<UIRoomList>().show();
  uMengUser(event);
}

void TaskScene::goPlaySNG(Node& button) {
  const std::string event = finish_event(button);
  close_now();
  the<UISNGGameList>().show();
  uMengUser(event);
}

void TaskScene::goStore(Node& button) {
  const std::string event = finish_event(button);
  close_now();
  the<MarketScene>().show();
  uMengUser(event);
}

void TaskScene::goUcid(Node& button) {
  const std::string event = finish_event(button);
  close_now();
  // Opens the player's own profile, hence the own id beside `MySelf`.
  the<PlayInfo>().show(PlayInfo::MySelf, UserInfo().userId);
  uMengUser(event);
}

void TaskScene::goPlaySign(Node& button) {
  (void)button;
  // Unlike the other ways out, this one reports no finish event, so nothing is read from the
  // button first.
  close_now();
  the<LoginReward>().show(UserInfo().sign_day);
}

}  // namespace zerov
