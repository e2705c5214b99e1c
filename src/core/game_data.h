#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "core/texts.h"

namespace zerov {

/// An amount of chips.
using Chips = std::int64_t;

/// The tiers of the cash rooms, as the room picker and the table caption number them.
enum class RoomTier : int { Beginner = 11, Middle = 12, High = 13 };

/// A cash-game room type. Buy-ins run from 20 to 200 big blinds.
struct Room {
  int room_type;  ///< 111-113, 121-125, 131-138; the second digit is the tier
  Chips small_blind;
  Chips big_blind;
  Chips small_bring;  ///< the least buy-in
  Chips big_bring;    ///< the largest buy-in
  int upper_limit;    ///< 7 in every row; read by nothing
  int list;           ///< the tier's digit again, 1 to 3; read by nothing
};

/// A sit-and-go level. The registration is not stored: see `registration`.
struct SngLevel {
  int id;       ///< the level, 1 to 9
  int room_id;  ///< the room that the sit-and-go join carries: 21 to 29
  std::string_view back_tex;
  std::string_view tex;
  Chips champion_reward;       ///< 4 times the registration
  Chips second_reward;         ///< 2 times the registration
  Chips entry_fee;             ///< registration plus room fee: what entering costs
  int game_num;                ///< the players that start a game
  Chips start_chip;            ///< the tournament chips each player starts with
  Chips blind;                 ///< read by nothing
  Chips room_fee;              ///< the service fee, a tenth of the registration
  std::string_view fee_color;  ///< "0xAARRGGBB"; read by nothing

  Chips registration() const { return entry_fee - room_fee; }
  /// A player may register with exactly the entry fee.
  bool affordable(Chips balance) const { return balance >= entry_fee; }
};

/// What a task's "go" button opens.
enum class TaskOperation : int {
  Nothing = 0,
  RoomPicker = 1,
  SngList = 2,
  Store = 3,
  Unused = 4,  ///< opens nothing; no row uses it
  OwnProfile = 5,
  SignInReward = 6,
};

/// A daily task. The server counts the progress and pays the reward; the task screen keeps the
/// progress that the server reports.
struct Task {
  int id;                ///< 97 to 108
  std::string_view des;  ///< what the task is, for the developer; never shown
  Text name_id;          ///< no screen shows it
  Text content_id;       ///< shown in the task list
  int all_progress;      ///< the target count
  Chips gold;            ///< the reward as the list shows it
  std::string_view icon;
  TaskOperation operation;

  bool complete(int progress) const { return progress >= all_progress; }
};

/// The sign-in task and the VIP task, which show another reward than `gold`.
inline constexpr int kSignInTaskId = 97;
inline constexpr int kVipTaskId = 98;

/// An achievement, link of a chain whose progress the server counts. The views keep the
/// progress and the count of finished achievements.
struct Achievement {
  int id;              ///< 201 to 222
  Chips all_progress;  ///< the target; chips for the chip chains
  std::string_view icon;
  int next_id;  ///< the next of the same chain; 0 for the last

  Text name_id() const { return text_at(Text::FirstAchievementName, 2 * (id - kFirstId)); }
  Text content_id() const { return text_at(name_id(), 1); }
  std::string_view name() const { return String_table(name_id()); }
  std::string_view content() const { return String_table(content_id()); }

  static constexpr int kFirstId = 201;
};

inline constexpr int kAchievementCount = 22;

/// The tables, each in ascending id order.
std::span<const Room> dbs_room();
std::span<const SngLevel> dbs_sng();
std::span<const Task> dbs_task();
std::span<const Achievement> dbs_chenjiu();

/// Rows by id; null when the table has none.
const Room* find_room(int room_type);
const SngLevel* find_sng(int level);
const Task* find_task(int id);
const Achievement* find_achievement(int id);

/// The room types of a tier, ascending.
std::vector<const Room*> rooms_of_tier(RoomTier tier);
/// The tier's name: beginner, middle or high.
Text tier_name(RoomTier tier);

}  // namespace zerov
