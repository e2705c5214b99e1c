#include "devserver/daily_tasks.h"

#include <fmt/format.h>

#include <chrono>

namespace zerov::devserver {
namespace {

// The hand tasks of the table.
constexpr int kBeginnerHands = 101;
constexpr int kHandsWon = 102;
constexpr int kWonInARow = 103;
constexpr int kAllInWins = 104;
constexpr int kMiddleHands = 105;
constexpr int kHighHands = 106;
constexpr int kSngFinished = 107;

std::int64_t days_since_epoch() {
  using namespace std::chrono;
  return duration_cast<days>(system_clock::now().time_since_epoch()).count();
}

int played_task(RoomTier tier) {
  switch (tier) {
    case RoomTier::Beginner: return kBeginnerHands;
    case RoomTier::Middle: return kMiddleHands;
    case RoomTier::High: return kHighHands;
  }
  return 0;
}

}  // namespace

DailyTasks::DailyTasks(DayClock today) : today_(today ? std::move(today) : days_since_epoch) {}

DailyTasks::Day& DailyTasks::day_of(std::int64_t user_id) {
  if (const std::int64_t now = today_(); now != day_) {
    day_ = now;
    days_.clear();
  }
  return days_[user_id];
}

bool DailyTasks::count_hand(const HandResult& hand) {
  const std::lock_guard lock(mutex_);
  Day& day = day_of(hand.user_id);
  bool completed = false;
  const auto raise_to = [&](int task_id, int count) {
    const Task* row = find_task(task_id);
    Progress& progress = day.tasks[task_id];
    if (!row || count <= progress.count) return;
    completed |= !row->complete(progress.count) && row->complete(count);
    progress.count = count;
  };
  const auto add_one = [&](int task_id) { raise_to(task_id, day.tasks[task_id].count + 1); };

  add_one(played_task(hand.tier));
  day.streak = hand.won ? day.streak + 1 : 0;
  if (hand.won) {
    add_one(kHandsWon);
    raise_to(kWonInARow, day.streak);
    if (hand.all_in) add_one(kAllInWins);
  }
  return completed;
}

bool DailyTasks::count_sng(std::int64_t user_id) {
  const std::lock_guard lock(mutex_);
  const Task* row = find_task(kSngFinished);
  Progress& progress = day_of(user_id).tasks[kSngFinished];
  const bool was_complete = row && row->complete(progress.count);
  ++progress.count;
  return row && !was_complete && row->complete(progress.count);
}

std::vector<std::string> DailyTasks::records(std::int64_t user_id) {
  const std::lock_guard lock(mutex_);
  Day& day = day_of(user_id);
  std::vector<std::string> out;
  for (const Task& row : dbs_task()) {
    const Progress& progress = day.tasks[row.id];
    out.push_back(fmt::format("{},{},{}", row.id, progress.count, progress.claimed ? 1 : 0));
  }
  return out;
}

std::optional<Chips> DailyTasks::claim(std::int64_t user_id, int task_id) {
  const std::lock_guard lock(mutex_);
  const Task* row = find_task(task_id);
  // The sign-in reward is collected on its own panel, never as a task.
  if (!row || task_id == kSignInTaskId) return std::nullopt;
  Progress& progress = day_of(user_id).tasks[task_id];
  if (progress.claimed || !row->complete(progress.count)) return std::nullopt;
  progress.claimed = true;
  return row->gold;
}

bool DailyTasks::has_unclaimed(std::int64_t user_id) {
  const std::lock_guard lock(mutex_);
  for (const auto& [id, progress] : day_of(user_id).tasks) {
    const Task* row = find_task(id);
    if (row && id != kSignInTaskId && !progress.claimed && row->complete(progress.count)) {
      return true;
    }
  }
  return false;
}

}  // namespace zerov::devserver
