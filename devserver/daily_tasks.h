#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/game_data.h"
#include "devserver/database.h"
#include "poker/hand_evaluator.h"

// The daily tasks' progress and claims, kept in the database: the hands that players finish at
// the cash tables, the sit-and-gos that they finish, their purchases, the sign-in and the VIP
// card's daily chips count for the day; the two bindings count once ever. Not locked: the
// caller holds one lock over this and the rest of the database.

namespace zerov::devserver {

/// One player's part in a finished hand at a cash table.
struct HandResult {
  std::int64_t user_id = 0;
  RoomTier tier = RoomTier::Beginner;
  bool won = false;     ///< took chips that another player put in
  bool all_in = false;  ///< was all-in when the hand ended
  /// The chips taken from the pots, without the player's own chips that nobody matched.
  Chips taken = 0;
  /// The best five cards of a player who saw the flop and did not fold.
  std::optional<BestHand> best;
};

/// The accounts that a player has bound, which complete the two binding tasks.
struct Bindings {
  bool social = false;
  bool email = false;
};

class DailyTasks {
 public:
  /// The number of the current day.
  using DayClock = std::function<std::int64_t()>;

  /// Creates its tables in `db` when they are missing.
  DailyTasks(Database& db, DayClock today);

  /// Counts the hand; true when it completed a task that was not complete before.
  bool count_hand(const HandResult& hand);
  /// Counts a sit-and-go that the player finished with a place; true as for a hand.
  bool count_sng(std::int64_t user_id);
  /// Counts a purchase credited; true as for a hand.
  bool count_purchase(std::int64_t user_id);
  /// Today's sign-in reward, or a VIP card's daily chips, was collected where it is paid: the
  /// task is complete and claimed.
  void collected_sign_in(std::int64_t user_id);
  void collected_vip_chips(std::int64_t user_id);

  /// Every daily task of the player as "id,progress,claimed", in id order.
  std::vector<std::string> records(std::int64_t user_id, Bindings bindings);
  /// Marks a complete, unclaimed task claimed and gives its reward; nothing otherwise, and
  /// nothing for the tasks whose reward is paid elsewhere.
  std::optional<Chips> claim(std::int64_t user_id, int task_id, Bindings bindings);
  /// Whether a complete task waits to be claimed.
  bool has_unclaimed(std::int64_t user_id, Bindings bindings);

 private:
  struct Progress {
    int count = 0;
    bool claimed = false;
  };
  /// The day a task's progress belongs to: today, or 0 for a task done once ever.
  std::int64_t day_of(int task_id) const;
  Progress progress(std::int64_t user_id, int task_id, Bindings bindings);
  void store(std::int64_t user_id, int task_id, Progress progress);
  /// Raises a task's count, and tells whether that completed it.
  bool raise_to(std::int64_t user_id, int task_id, int count);
  bool add_one(std::int64_t user_id, int task_id);

  Database& db_;
  DayClock today_;
};

}  // namespace zerov::devserver
