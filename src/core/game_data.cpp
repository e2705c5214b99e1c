/*
 * Keeps the fixed rows for cash rooms, sit-and-go levels, tasks and achievements, and looks them
 * up by id. The arrays are built at compile time and never change, so the spans and row pointers
 * handed out stay valid for the whole run and need no owner. Progress is kept elsewhere; a row
 * holds only the target to compare it with.
 */
#include "core/game_data.h"

#include <array>

#include "core/table_rows.h"

namespace zerov {
namespace {

using Op = TaskOperation;

// Lets the task rows name their texts by number. The cast checks nothing, so a wrong number
// compiles and shows another text.
constexpr Text text(int id) { return static_cast<Text>(id); }

// The type's first two digits must match a `RoomTier` value, because `rooms_of_tier` selects by
// them. Room 124 shows the buy-in rule: a big blind of 400 gives 20 * 400 = 8000 and 200 * 400 =
// 80000.
constexpr auto kRooms = std::to_array<Room>({
    // type, small blind, big blind, least buy-in, largest buy-in, upper limit, tier digit
    {111, 5, 10, 200, 2000, 7, 1},
    {112, 10, 20, 400, 4000, 7, 1},
    {113, 20, 40, 800, 8000, 7, 1},
    {121, 25, 50, 1000, 10000, 7, 2},
    {122, 50, 100, 2000, 20000, 7, 2},
    {123, 100, 200, 4000, 40000, 7, 2},
    {124, 200, 400, 8000, 80000, 7, 2},
    {125, 500, 1000, 20000, 200000, 7, 2},
    {131, 1000, 2000, 40000, 400000, 7, 3},
    {132, 2000, 4000, 80000, 800000, 7, 3},
    {133, 5000, 10000, 200000, 2000000, 7, 3},
    {134, 10000, 20000, 400000, 4000000, 7, 3},
    {135, 20000, 40000, 800000, 8000000, 7, 3},
    {136, 50000, 100000, 2000000, 20000000, 7, 3},
    {137, 100000, 200000, 4000000, 40000000, 7, 3},
    {138, 250000, 500000, 10000000, 100000000, 7, 3},
});

// The two prizes pay out exactly what the players register with. Level 1: 550 - 50 = 500
// registration, times 6 players is 3000, which is 2000 + 1000. Change the entry fee, the room fee,
// the prizes or the player count together to keep this.
constexpr auto kSngLevels = std::to_array<SngLevel>({
    // level, room, back_tex, tex, first prize, second prize, entry fee, players, start chips,
    // blind, room fee, fee colour
    {1, 21, "blue_sng_box.png", "sng_500.png", 2000, 1000, 550, 6, 2000, 10, 50, "0xff69bef9"},
    {2, 22, "blue_sng_box.png", "sng_1000.png", 4000, 2000, 1100, 6, 2000, 10, 100, "0xff69bef9"},
    {3, 23, "blue_sng_box.png", "sng_2500.png", 10000, 5000, 2750, 6, 2000, 10, 250, "0xff69bef9"},
    {4, 24, "green_sng_box.png", "sng_10K.png", 40000, 20000, 11000, 6, 2000, 10, 1000,
     "0xff8cfaa3"},
    {5, 25, "green_sng_box.png", "sng_25K.png", 100000, 50000, 27500, 6, 2000, 10, 2500,
     "0xff8cfaa3"},
    {6, 26, "purple_sng_box.png", "sng_50K.png", 200000, 100000, 55000, 6, 2000, 10, 5000,
     "0xffe28bf4"},
    {7, 27, "purple_sng_box.png", "sng_100K.png", 400000, 200000, 110000, 6, 2000, 10, 10000,
     "0xffe28bf4"},
    {8, 28, "yellow_sng_box.png", "sng_250K.png", 1000000, 500000, 275000, 6, 2000, 10, 25000,
     "0xfff6f780"},
    {9, 29, "yellow_sng_box.png", "sng_500K.png", 2000000, 1000000, 550000, 6, 2000, 10, 50000,
     "0xfff6f780"},
});

// In each row the description's text id follows the name's, as with 497 and 498. The target is
// inclusive: task 101 is complete at 15 hands, not at 14. Tasks 97 and 98 carry no chips here
// since their reward is shown from elsewhere.
constexpr auto kTasks = std::to_array<Task>({
    // id, what it is, name, description, target, reward, icon, go button
    {97, "sign in for the day", text(497), text(498), 1, 0, "res/task/login_box.png",
     Op::SignInReward},
    {98, "collect the VIP card's daily chips", text(499), text(500), 1, 0, "res/task/vip_box.png",
     Op::Nothing},
    {99, "bind the social-network account", text(519), text(520), 1, 2000, "res/task/facebook.png",
     Op::OwnProfile},
    {100, "bind an e-mail account", text(523), text(524), 1, 3000, "res/task/email.png",
     Op::OwnProfile},
    {101, "finish 15 hands in beginner rooms", text(501), text(502), 15, 800,
     "res/task/task_normal.png", Op::RoomPicker},
    {102, "win 5 hands", text(503), text(504), 5, 500, "res/task/task_normal.png", Op::RoomPicker},
    {103, "win 3 hands in a row", text(505), text(506), 3, 500, "res/task/task_normal.png",
     Op::RoomPicker},
    {104, "win 3 hands all-in", text(507), text(508), 3, 1000, "res/task/task_normal.png",
     Op::RoomPicker},
    {105, "finish 5 hands in middle rooms", text(509), text(510), 5, 500,
     "res/task/task_normal.png", Op::RoomPicker},
    {106, "finish 5 hands in high rooms", text(511), text(512), 5, 10000,
     "res/task/task_normal.png", Op::RoomPicker},
    {107, "finish a sit-and-go", text(513), text(514), 1, 300, "res/task/task_play.png",
     Op::SngList},
    {108, "make a purchase", text(515), text(516), 1, 5000, "res/task/task_store.png", Op::Store},
});

// A chain runs through neighbouring rows with rising targets until a next id of 0: 202 leads to
// 203, then 204, for 7, 15 and 30 days. Ids must stay without gaps, as the texts are found by
// arithmetic: 203 takes its name at 2 * (203 - 201) = 4 past the first name, and its description
// one further.
constexpr auto kAchievements = std::to_array<Achievement>({
    // id, target, icon, next of the chain
    {201, 1, "res/achieve/achievement_1.png", 0},    // a first win with a pair of aces
    {202, 7, "res/achieve/achievement_2.png", 203},  // days of logging in without a break
    {203, 15, "res/achieve/achievement_3.png", 204},
    {204, 30, "res/achieve/achievement_4.png", 0},
    {205, 10000, "res/achieve/achievement_5.png", 206},  // chips owned
    {206, 100000, "res/achieve/achievement_6.png", 207},
    {207, 10000000, "res/achieve/achievement_7.png", 0},
    {208, 5000, "res/achieve/achievement_8.png", 209},  // chips won in one hand
    {209, 50000, "res/achieve/achievement_9.png", 210},
    {210, 10000000, "res/achieve/achievement_10.png", 0},
    {211, 5000, "res/achieve/achievement_11.png", 212},  // chips won in total
    {212, 50000, "res/achieve/achievement_12.png", 213},
    {213, 10000000, "res/achieve/achievement_13.png", 0},
    {214, 3, "res/achieve/achievement_14.png", 215},  // wins in a row
    {215, 5, "res/achieve/achievement_15.png", 216},
    {216, 10, "res/achieve/achievement_16.png", 0},
    {217, 5, "res/achieve/achievement_17.png", 218},  // wins all-in
    {218, 10, "res/achieve/achievement_18.png", 219},
    {219, 50, "res/achieve/achievement_19.png", 0},
    {220, 3, "res/achieve/achievement_20.png", 221},  // losses in a row
    {221, 5, "res/achieve/achievement_21.png", 222},
    {222, 10, "res/achieve/achievement_22.png", 0},
});
// Stops the build when a row is added or removed without its count; it does not check the ids.
static_assert(kAchievements.size() == kAchievementCount);

}  // namespace

std::span<const Room> dbs_room() { return kRooms; }
std::span<const SngLevel> dbs_sng() { return kSngLevels; }
std::span<const Task> dbs_task() { return kTasks; }
std::span<const Achievement> dbs_chenjiu() { return kAchievements; }

const Room* find_room(int room_type) { return find_row(dbs_room(), &Room::room_type, room_type); }
const SngLevel* find_sng(int level) { return find_row(dbs_sng(), &SngLevel::id, level); }
const Task* find_task(int id) { return find_row(dbs_task(), &Task::id, id); }
const Achievement* find_achievement(int id) {
  return find_row(dbs_chenjiu(), &Achievement::id, id);
}

std::vector<const Room*> rooms_of_tier(RoomTier tier) {
  std::vector<const Room*> rooms;
  for (const Room& room : kRooms) {
    // Integer division drops the last digit: 137 / 10 is 13, the high tier. A tier without rooms
    // gives an empty list.
    if (room.room_type / 10 == static_cast<int>(tier)) rooms.push_back(&room);
  }
  return rooms;
}

Text tier_name(RoomTier tier) {
  switch (tier) {
    case RoomTier::Beginner: return Text::TierBeginner;
    case RoomTier::Middle: return Text::TierMiddle;
    case RoomTier::High: return Text::TierHigh;
  }
  // Reached only by a number cast to `RoomTier` that names no tier. With no default case above,
  // compilers can warn when a new tier lacks a name.
  return Text::None;
}

}  // namespace zerov
