/*
 * Checks how a pot is turned into chips, given a place on the table and paid out. Pure functions
 * set the chip count and the slot; UIChipPool uses time to grow its chips, slide to its slot and
 * report completion, so its tests wait before they look. The fixture puts each pot at the common
 * starting point, and the counts in its tests rest on a big blind of 20.
 */
#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "support/log_lines.h"
#include "table/ui_chip_pool.h"
#include "tests/table/widget_fixture.h"

namespace zerov {
namespace {

TEST(PotChips, OnePerTwoBigBlindsRoundedUpAtMostSeven) {
  struct Case {
    Chips amount, big_blind;
    int chips;
  };
  // The count is the amount over twice the big blind, rounded up: 201 / 200 gives 2. It stops at
  // 7, a zero blind gives 7 instead of a division by zero, and an empty pot gives 0.
  for (const Case& c : {Case{200, 100, 1}, Case{201, 100, 2}, Case{1400, 100, 7},
                        Case{100000, 100, 7}, Case{5, 0, 7}, Case{0, 100, 0}})
    EXPECT_EQ(pot_chip_count(c.amount, c.big_blind), c.chips) << c.amount << "/" << c.big_blind;
  constexpr Chips kMost = std::numeric_limits<Chips>::max();
  EXPECT_EQ(pot_chip_count(kMost, kMost), 1);  // twice the big blind would overflow
}

TEST(PotList, PotsPastTheSeventhAreSkippedWithALogLine) {
  testing::LogLines log;
  const std::vector<Chips> nine{900, 800, 700, 600, 500, 400, 300, 200, 100};
  EXPECT_EQ(pots_with_slots(nine).size(), 7u);
  // One line for each pot dropped: nine pots, seven slots, two lines.
  EXPECT_EQ(log.count("has no slot on the table; skipped"), 2u);
  const std::vector<Chips> three{300, 200, 100};
  EXPECT_EQ(pots_with_slots(three).size(), 3u);
  EXPECT_FALSE(pot_slot(8));
  EXPECT_TRUE(pot_slot(7));
}

class Pot : public testing::WidgetTable {
 protected:
  UIChipPool& pot(int id, Chips amount, bool delay = false) {
    auto made = UIChipPool::create(id, amount, delay);
    made->set_position(pot_start());
    // The layer takes ownership and the test keeps a reference. kMaxPots - id falls as the id
    // rises, so pot 1 gets the highest value.
    return layer->add(std::move(made), kMaxPots - id);
  }
};

TEST_F(Pot, GrowsChipByChipThenSlidesToItsSlotAndIsComplete) {
  UIChipPool& side = pot(2, 120, true);  // three chips at blinds 10/20
  EXPECT_FALSE(side.get_complete_show());
  client.wait(0.5);
  // 120 / 40 = 3 chips. They are drawn before the slide is over, so completion comes later than
  // the full count.
  EXPECT_EQ(side.drawn_chips(), 3);
  EXPECT_FALSE(side.get_complete_show());
  client.wait(0.5);
  EXPECT_TRUE(side.get_complete_show());
  EXPECT_EQ(side.position(), *pot_slot(2));
  EXPECT_EQ(side.child("chip_item.back.chip_num").text(), "120");

  testing::LogLines log;
  // updata_chip takes the new total, not an addition. 100 is below the present 120, so it is
  // logged and the pot stays complete.
  side.updata_chip(100);
  EXPECT_TRUE(log.has("new chip is less than pre chip in 'updata_chip' in function 'UIChipPool'!"));
  EXPECT_TRUE(side.get_complete_show());
  // 400 / 40 would be 10 chips, held at 7. Growing makes the pot incomplete again until the new
  // chips are in place.
  side.updata_chip(400);
  EXPECT_FALSE(side.get_complete_show());
  client.wait(1.2);
  EXPECT_EQ(side.drawn_chips(), 7);
  EXPECT_TRUE(side.get_complete_show());
}

TEST_F(Pot, APotWithoutASlotNeverCompletes) {
  UIChipPool& eighth = pot(8, 100);
  // Longer than the 1.2 seconds other pots get here, so anything waiting for this pot to complete
  // would wait forever.
  client.wait(2);
  EXPECT_FALSE(eighth.get_complete_show());
}

TEST_F(Pot, PaysTheSeatItsShareAndEmptiesWithTheLastOne) {
  UIPlayer& winner = seat(7, 3, 3, 1000);
  UIChipPool& main = pot(1, 240);  // six chips
  client.wait(1.2);
  ASSERT_EQ(main.drawn_chips(), 6);
  main.remove_chip(120, 3);
  client.wait(0.1);
  // 240 - 120 leaves 120, again three chips at 40 each.
  EXPECT_EQ(main.drawn_chips(), 3);
  EXPECT_EQ(winner.get_chip(), 1120);
  main.remove_chip(200, 3);  // more than it holds: it empties
  client.wait(1.5);
  EXPECT_EQ(main.get_chip(), 0);
  EXPECT_EQ(main.drawn_chips(), 0);
  // The seat is credited the full 200, 1120 + 200, though the pot held only 120; the pot itself
  // stops at 0 and does not go negative.
  EXPECT_EQ(winner.get_chip(), 1320);
  main.remove_chip(50, 6);  // a free seat: nothing flies
  EXPECT_EQ(main.get_chip(), 0);
}

}  // namespace
}  // namespace zerov
