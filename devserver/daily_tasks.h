#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "core/game_data.h"

// The daily tasks' progress and claims, counted from the hands that players finish at the cash
// tables and from the sit-and-gos that they finish. Kept in memory and begun afresh each day.
// Thread-safe: the game server counts, the HTTP API lists and claims.

namespace zerov::devserver {

/// One player's part in a finished hand.
struct HandResult {
  std::int64_t user_id = 0;
  RoomTier tier = RoomTier::Beginner;
  bool won = false;     ///< took a share of a pot
  bool all_in = false;  ///< was all-in when the hand ended
};

class DailyTasks {
 public:
  /// The number of the current day.
  using DayClock = std::function<std::int64_t()>;

  /// `today` defaults to the days since the epoch, in UTC.
  explicit DailyTasks(DayClock today = {});

  /// Counts the hand; true when it completed a task that was not complete before.
  bool count_hand(const HandResult& hand);
  /// Counts a sit-and-go that the player finished with a place; true as for a hand.
  bool count_sng(std::int64_t user_id);
  /// Every daily task of the player as "id,progress,claimed", in id order.
  std::vector<std::string> records(std::int64_t user_id);
  /// Marks a complete, unclaimed task claimed and gives its reward; nothing otherwise.
  std::optional<Chips> claim(std::int64_t user_id, int task_id);
  /// Whether a complete task waits to be claimed.
  bool has_unclaimed(std::int64_t user_id);

 private:
  struct Progress {
    int count = 0;
    bool claimed = false;
  };
  struct Day {
    std::map<int, Progress> tasks;  ///< by task id
    int streak = 0;                 ///< hands won in a row
  };
  /// The player's record of today, begun afresh when the day has changed.
  Day& day_of(std::int64_t user_id);

  DayClock today_;
  std::mutex mutex_;
  std::int64_t day_ = 0;
  std::map<std::int64_t, Day> days_;
};

}  // namespace zerov::devserver
