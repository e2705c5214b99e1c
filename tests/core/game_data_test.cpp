/*
 * Checks the built-in tables of rooms, sit-and-go levels, tasks and achievements. Single rows are
 * looked up by id and compared with fixed numbers, then loops over whole tables check the ratios
 * and texts that all their rows must satisfy. A new row therefore has to keep these ratios, or the
 * loops fail and print its id.
 */
#include "core/game_data.h"

#include <gtest/gtest.h>

namespace zerov {
namespace {

TEST(GameData, RoomsAsGivenAndGroupedByTier) {
  const Room* first = find_room(111);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->small_blind, 5);
  EXPECT_EQ(first->big_blind, 10);
  EXPECT_EQ(first->small_bring, 200);
  EXPECT_EQ(first->big_bring, 2000);
  const Room* last = find_room(138);
  ASSERT_NE(last, nullptr);
  EXPECT_EQ(last->small_blind, 250000);
  EXPECT_EQ(last->big_bring, 100000000);
  // With blinds of 5 and 10, the smallest bring is 20 * 10 = 200 and the biggest 200 * 10 = 2000.
  for (const Room& room : dbs_room()) {
    EXPECT_EQ(room.small_blind * 2, room.big_blind) << room.room_type;
    EXPECT_EQ(room.small_bring, 20 * room.big_blind) << room.room_type;
    EXPECT_EQ(room.big_bring, 200 * room.big_blind) << room.room_type;
  }
  // Room numbers have gaps: 114 and 126 lie between the first and last room but have no row, so
  // the lookup gives null.
  EXPECT_EQ(find_room(114), nullptr);
  EXPECT_EQ(find_room(126), nullptr);
  EXPECT_EQ(rooms_of_tier(RoomTier::Beginner).size(), 3u);
  EXPECT_EQ(rooms_of_tier(RoomTier::Middle).size(), 5u);
  // Stops the test on a wrong size, since front() on an empty list is undefined.
  ASSERT_EQ(rooms_of_tier(RoomTier::High).size(), 8u);
  EXPECT_EQ(rooms_of_tier(RoomTier::High).front()->room_type, 131);
}

TEST(GameData, SitAndGoRegistrationIsEntryLessFee) {
  ASSERT_EQ(dbs_sng().size(), 9u);
  const SngLevel* first = find_sng(1);
  const SngLevel* last = find_sng(9);
  ASSERT_TRUE(first && last);
  EXPECT_EQ(first->room_id, 21);
  EXPECT_EQ(first->registration(), 500);
  EXPECT_EQ(last->registration(), 500000);
  EXPECT_EQ(last->champion_reward, 2000000);
  // Affordable means the whole entry, fee included: 500 registration plus a fee of 50 makes 550,
  // so 549 is one short.
  EXPECT_TRUE(first->affordable(550));
  EXPECT_FALSE(first->affordable(549));
  for (const SngLevel& level : dbs_sng()) {
    EXPECT_EQ(level.champion_reward, 4 * level.registration()) << level.id;
    EXPECT_EQ(level.second_reward, 2 * level.registration()) << level.id;
    EXPECT_EQ(level.room_fee * 10, level.registration()) << level.id;
  }
  EXPECT_EQ(find_sng(10), nullptr);
}

TEST(GameData, TasksAndAchievementsNameRealTexts) {
  const Task* all_in = find_task(104);
  ASSERT_NE(all_in, nullptr);
  // The task needs a count of three, and reaching it exactly is enough.
  EXPECT_FALSE(all_in->complete(2));
  EXPECT_TRUE(all_in->complete(3));
  EXPECT_EQ(find_task(100)->content_id, static_cast<Text>(524));
  EXPECT_EQ(find_task(97)->operation, TaskOperation::SignInReward);
  for (const Task& task : dbs_task()) {
    EXPECT_FALSE(String_table(task.content_id).empty()) << task.id;
  }
  const Achievement* owned = find_achievement(207);
  ASSERT_NE(owned, nullptr);
  EXPECT_EQ(owned->name_id(), static_cast<Text>(413));
  EXPECT_EQ(owned->content_id(), static_cast<Text>(414));
  EXPECT_EQ(owned->all_progress, 10000000);
  EXPECT_EQ(owned->next_id, 0);
  EXPECT_EQ(find_achievement(202)->next_id, 203);
  EXPECT_EQ(find_achievement(222)->icon, "res/achieve/achievement_22.png");
  for (const Achievement& achievement : dbs_chenjiu()) {
    EXPECT_FALSE(achievement.name().empty()) << achievement.id;
    EXPECT_FALSE(achievement.content().empty()) << achievement.id;
  }
}

}  // namespace
}  // namespace zerov
