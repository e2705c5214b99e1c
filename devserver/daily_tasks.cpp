/*
 * Keeps one row of progress for each player, day and task, and decides when a reward may be
 * claimed. Counted events go through raise_to, which reads the row, lets its count only grow and
 * reports the step that completes the task. Claims and listings read through the same progress
 * method, where the two bindings take their count from the caller. The table of tasks says what
 * completes a task and what it pays.
 */
#include "devserver/daily_tasks.h"

#include <fmt/format.h>

namespace zerov::devserver {
namespace {

// These ids must match the table of tasks: raise_to and claim do nothing for an id that find_task
// does not know.
constexpr int kSocialBinding = 99;
constexpr int kEmailBinding = 100;
constexpr int kBeginnerHands = 101;
constexpr int kHandsWon = 102;
constexpr int kWonInARow = 103;
constexpr int kAllInWins = 104;
constexpr int kMiddleHands = 105;
constexpr int kHighHands = 106;
constexpr int kSngFinished = 107;
constexpr int kPurchase = 108;
/// The day of the tasks that count once ever.
constexpr std::int64_t kForever = 0;

// The streak of hands won in a row is kept beside the tasks, for the day it belongs to.
constexpr char kSchema[] = R"(
CREATE TABLE IF NOT EXISTS task_progress (
  user_id INTEGER NOT NULL,
  day INTEGER NOT NULL,
  task_id INTEGER NOT NULL,
  progress INTEGER NOT NULL DEFAULT 0,
  claimed INTEGER NOT NULL DEFAULT 0,
  PRIMARY KEY (user_id, day, task_id)
);
CREATE TABLE IF NOT EXISTS win_streaks (
  user_id INTEGER PRIMARY KEY,
  day INTEGER NOT NULL,
  streak INTEGER NOT NULL
);
)";

int played_task(RoomTier tier) {
  switch (tier) {
    case RoomTier::Beginner: return kBeginnerHands;
    case RoomTier::Middle: return kMiddleHands;
    case RoomTier::High: return kHighHands;
  }
  return 0;
}

/// The tasks whose reward is paid where the player collects it, never as a task's claim.
bool paid_elsewhere(int task_id) { return task_id == kSignInTaskId || task_id == kVipTaskId; }

}  // namespace

DailyTasks::DailyTasks(Database& db, DayClock today) : db_(db), today_(std::move(today)) {
  db_.exec(kSchema);
}

// The day is part of the row's key, so a daily task starts again from nothing when the day
// changes, while a claimed binding is still found as claimed.
std::int64_t DailyTasks::day_of(int task_id) const {
  return task_id == kSocialBinding || task_id == kEmailBinding ? kForever : today_();
}

// A task without a row has a count of 0 and is unclaimed.
DailyTasks::Progress DailyTasks::progress(std::int64_t user_id, int task_id, Bindings bindings) {
  Progress progress;
  const auto rows = db_.query(
      "SELECT progress, claimed FROM task_progress WHERE user_id = ? AND day = ? AND task_id = ?",
      {user_id, day_of(task_id), std::int64_t(task_id)});
  if (!rows.empty()) {
    progress.count = int(integer(rows.front()[0]));
    progress.claimed = integer(rows.front()[1]) != 0;
  }
  // A binding is the player's record, whenever it was made.
  if (task_id == kSocialBinding) progress.count = bindings.social ? 1 : 0;
  // Only the count is replaced. The claimed mark stays as stored, so unbinding and binding again
  // does not pay twice.
  if (task_id == kEmailBinding) progress.count = bindings.email ? 1 : 0;
  return progress;
}

void DailyTasks::store(std::int64_t user_id, int task_id, Progress progress) {
  const std::int64_t day = day_of(task_id);
  // Earlier days are over: their rows go as the player's next one is written.
  db_.query("DELETE FROM task_progress WHERE user_id = ? AND day NOT IN (?, ?)",
            {user_id, kForever, today_()});
  // Replaces the whole row, so `progress` must carry the claimed mark too; a caller that changes
  // only the count first reads the row, as raise_to does.
  db_.query(
      "INSERT OR REPLACE INTO task_progress (user_id, day, task_id, progress, claimed) "
      "VALUES (?, ?, ?, ?, ?)",
      {user_id, day, std::int64_t(task_id), std::int64_t(progress.count),
       std::int64_t(progress.claimed ? 1 : 0)});
}

// For a task complete at 5, going from 4 to 5 gives true; from 5 to 6 stores the count but gives
// false. A count that is not higher writes nothing.
bool DailyTasks::raise_to(std::int64_t user_id, int task_id, int count) {
  const Task* row = find_task(task_id);
  Progress now = progress(user_id, task_id, {});
  if (!row || count <= now.count) return false;
  const bool completed = !row->complete(now.count) && row->complete(count);
  now.count = count;
  store(user_id, task_id, now);
  return completed;
}

bool DailyTasks::add_one(std::int64_t user_id, int task_id) {
  return raise_to(user_id, task_id, progress(user_id, task_id, {}).count + 1);
}

bool DailyTasks::count_hand(const HandResult& hand) {
  const std::int64_t user = hand.user_id;
  bool completed = add_one(user, played_task(hand.tier));
  const auto held =
      db_.query("SELECT streak FROM win_streaks WHERE user_id = ? AND day = ?", {user, today_()});
  // A streak held from an earlier day is not found, so a first win today gives 1. After a streak
  // of 2, a win gives 3 and a loss 0.
  const std::int64_t streak = hand.won ? (held.empty() ? 0 : integer(held.front()[0])) + 1 : 0;
  // One row for each player: today's streak overwrites that of an earlier day.
  db_.query("INSERT OR REPLACE INTO win_streaks (user_id, day, streak) VALUES (?, ?, ?)",
            {user, today_(), streak});
  if (hand.won) {
    // `|=` evaluates its right side even when a task has completed already; a short-circuiting
    // `||` would skip the later counts.
    completed |= add_one(user, kHandsWon);
    // The task keeps the day's longest streak: 3 wins, a loss and 1 win leave it at 3.
    completed |= raise_to(user, kWonInARow, int(streak));
    if (hand.all_in) completed |= add_one(user, kAllInWins);
  }
  return completed;
}

bool DailyTasks::count_sng(std::int64_t user_id) { return add_one(user_id, kSngFinished); }

bool DailyTasks::count_purchase(std::int64_t user_id) { return add_one(user_id, kPurchase); }

void DailyTasks::collected_sign_in(std::int64_t user_id) {
  // Written without reading the row first, so a repeated call changes nothing more.
  store(user_id, kSignInTaskId, {.count = 1, .claimed = true});
}

void DailyTasks::collected_vip_chips(std::int64_t user_id) {
  store(user_id, kVipTaskId, {.count = 1, .claimed = true});
}

std::vector<std::string> DailyTasks::records(std::int64_t user_id, Bindings bindings) {
  std::vector<std::string> out;
  for (const Task& row : dbs_task()) {
    const Progress now = progress(user_id, row.id, bindings);
    // Task 102 with three hands won and no claim gives "102,3,0".
    out.push_back(fmt::format("{},{},{}", row.id, now.count, now.claimed ? 1 : 0));
  }
  return out;
}

// Only marks the task and returns the amount; adding the chips to a balance is left to the caller.
std::optional<Chips> DailyTasks::claim(std::int64_t user_id, int task_id, Bindings bindings) {
  const Task* row = find_task(task_id);
  if (!row || paid_elsewhere(task_id)) return std::nullopt;
  Progress now = progress(user_id, task_id, bindings);
  if (now.claimed || !row->complete(now.count)) return std::nullopt;
  now.claimed = true;
  store(user_id, task_id, now);
  return row->gold;
}

// Tests the same conditions as claim, so true means that a claim for one of the tasks would
// succeed.
bool DailyTasks::has_unclaimed(std::int64_t user_id, Bindings bindings) {
  for (const Task& row : dbs_task()) {
    if (paid_elsewhere(row.id)) continue;
    const Progress now = progress(user_id, row.id, bindings);
    if (!now.claimed && row.complete(now.count)) return true;
  }
  return false;
}

}  // namespace zerov::devserver
