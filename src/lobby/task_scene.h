#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/game_data.h"
#include "core/panel.h"
#include "net/request_guard.h"

namespace zerov {

class ListView;

/// A daily task as the server's list reports it: the table's row with the player's progress and
/// claim. The table itself stays as it is; the reported values live here.
struct TaskState {
  const Task* row = nullptr;
  int progress = 0;
  int has_get = 0;  ///< 1 once the reward is taken

  bool complete() const { return row->complete(progress); }
};

/// A list record "id,progress,claimed"; nothing for an empty record, one of fewer fields or
/// of fields that are not numbers, and one whose id has no task row.
std::optional<TaskState> parse_task_record(const std::string& record);

/// The list's order: the sign-in task first while today's sign-in reward is open, last once it
/// is taken; the others complete and unclaimed, then incomplete, then claimed, each by id.
void sort_tasks(std::vector<TaskState>& tasks, bool signed_in_today);

/// The chips a task row shows: the VIP card's daily chips for the VIP task, the sign-in
/// calendar's day for the sign-in task, else the row's reward.
Chips task_reward(const Task& row, int vip, int sign_day);

/// The daily tasks, over the lobby: each task with its description, progress and reward, a
/// collect button once it is done and a go button to where it is done until then. The list is
/// asked for at every opening; the server keeps the progress and the claims.
class TaskScene : public DialogPanel {
 public:
  TaskScene() : DialogPanel({.ui_name = "TaskScene", .layout = "res/ui/Task/Task"}) {}

  /// Opens the panel unless it is open; either way starts the count of the time spent.
  void show();
  /// The close button: the click, then the box shrinks away.
  void hide() override;
  /// The back key and the go buttons: gone at once, without a sound.
  void key_back() override { close_now(); }

  /// Asks the server for the list, once the box has grown.
  void updateTask();
  /// Sorts `dbsTask` and builds the rows.
  void getTask();
  /// Claims the reward of the button's task, unless a claim is in flight.
  void receive(Node& button);

  // Where an unfinished task is done; each closes the panel first.
  void goPlayNormal(Node& button);
  void goPlaySNG(Node& button);
  void goStore(Node& button);
  void goUcid(Node& button);
  void goPlaySign(Node& button);

  /// The tasks of the latest list reply of this showing, in the list's order.
  std::vector<TaskState> dbsTask;
  /// The tag of the latest list request; 0 while closed.
  double curTime = 0;
  /// False while a claim is in flight, across showings.
  bool receiveTask_flag() const { return !claim_guard_.held(); }

  /// The list's task type: the daily tasks.
  static constexpr int kDailyTaskType = 4;

 protected:
  void ctor(Node& panel) override;

 private:
  void on_list(double tag, const std::string& body);
  void on_claim(int task_id, int showing, const std::string& body);
  void add_row(ListView& list, const TaskState& task);
  void go(Node& button);
  void close_now();
  /// What every way of closing does before the panel goes.
  void closing();
  void update_empty_label();
  ListView* list() const;

  Handle<> bgb;
  Seconds start_time = 0;
  Seconds task_starttime = 0;
  double last_tag_ = 0;
  /// Counts the showings: a claim changes the rows of its own showing only.
  int showing_ = 0;
  /// The claim in flight; it outlives the panel.
  RequestGuard claim_guard_;
  bool hiding_ = false;
};

}  // namespace zerov
