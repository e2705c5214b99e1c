/*
 * Exercises the poker table on two levels: first the functions that cut bets into pots and pots
 * into shares, called directly with literal inputs, then whole hands played on a table. The clock
 * is a plain number passed to each call, so no test waits in real time. A hand needs its players
 * seated and a tick past the first-hand pause before it starts; after that the tests act for
 * whichever seat to_act() names, and 0 means that no turn is open. Which cards win is mostly left
 * open: the checks lean on chip totals and on who was asked to act.
 */
#include "devserver/table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

namespace zerov::devserver {
namespace {

// Pots are layers cut at the live players' stakes. With 30, 80, 200 and 200 in, the first layer
// takes 30 from four seats (120), the next 50 from three (150), the last 120 from two (240).
TEST(PotsTest, AllInsOfDifferentSizesOpenSidePots) {
  struct Case {
    const char* what;
    // Chips put in by seat, folded seats included; their chips count towards the amounts.
    std::map<int, Chips> put_in;
    // Seats that have not folded. A folded stake opens no layer of its own: with seat 1 alone live
    // at 40, the folders' 100s still make a single pot of 240.
    std::set<int> live;
    std::vector<Pot> pots;
  };
  const Case cases[] = {
      {"all even", {{1, 100}, {2, 100}, {3, 100}}, {1, 2, 3}, {{300, {1, 2, 3}}}},
      {"one short all-in",
       {{1, 50}, {2, 200}, {3, 200}},
       {1, 2, 3},
       {{150, {1, 2, 3}}, {300, {2, 3}}}},
      {"three sizes",
       {{1, 30}, {2, 80}, {3, 200}, {4, 200}},
       {1, 2, 3, 4},
       {{120, {1, 2, 3, 4}}, {150, {2, 3, 4}}, {240, {3, 4}}}},
      {"a fold's chips stay in the pots", {{1, 100}, {2, 60}, {3, 100}}, {1, 3}, {{260, {1, 3}}}},
      {"uncalled chips go back to their owner",
       {{1, 300}, {2, 100}},
       {1, 2},
       {{200, {1, 2}}, {200, {1}}}},
      {"a folder put in more than the live all-in",
       {{1, 40}, {2, 100}, {3, 100}},
       {1},
       {{240, {1}}}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(build_pots(c.put_in, c.live), c.pots) << c.what;
    // The amounts are added up separately from the expected pots, so an expected value that itself
    // loses a chip fails here as well.
    Chips sum = 0;
    for (const Pot& pot : build_pots(c.put_in, c.live)) sum += pot.amount;
    Chips in = 0;
    for (const auto& [seat, chips] : c.put_in) in += chips;
    EXPECT_EQ(sum, in) << c.what << ": every chip is in a pot";
  }
}

// A pot that does not divide evenly gives its odd chip to the first winner clockwise from the
// button. With the button on 3, seats 2 and 5 split 301 as 151 for seat 5 and 150 for seat 2; with
// the button on 6 the count wraps round to seat 1.
TEST(PotsTest, TiesSplitAndOddChipsGoLeftOfTheButton) {
  struct Case {
    const char* what;
    std::vector<Pot> pots;
    // Hand strength by seat, where the higher number wins and equal numbers tie.
    std::map<int, std::uint32_t> strength;
    int button;
    // One list of shares for each pot, in pot order; within a list, the winners stand in seat
    // order from the button.
    std::vector<std::vector<Share>> shares;
  };
  const Case cases[] = {
      {"best hand takes it", {{300, {1, 2, 3}}}, {{1, 5}, {2, 9}, {3, 1}}, 1, {{{2, 300}}}},
      {"two way split, odd chip to the seat after the button",
       {{301, {2, 5}}},
       {{2, 7}, {5, 7}},
       3,
       {{{5, 151}, {2, 150}}}},
      {"three way split of 100",
       {{100, {1, 4, 6}}},
       {{1, 3}, {4, 3}, {6, 3}},
       6,
       {{{1, 34}, {4, 33}, {6, 33}}}},
      {"the short stack wins the main pot only",
       {{150, {1, 2, 3}}, {300, {2, 3}}},
       {{1, 9}, {2, 4}, {3, 6}},
       1,
       {{{1, 150}}, {{3, 300}}}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(award(c.pots, c.strength, c.button), c.shares) << c.what;
  }
}

/// A table with players of given stacks, ready to start its first hand.
class TableTest : public ::testing::Test {
 protected:
  static constexpr Ms kThink = Pace{}.think;

  // Seats the players and starts the first hand: the clock moves on by exactly the first-hand
  // pause, and the tick then deals. User ids are 100 plus the seat, which lets a result be traced
  // back to its seat.
  void seat(std::vector<std::pair<int, Chips>> stacks) {
    for (const auto& [seat, stack] : stacks) {
      table.sit(seat, {.user_id = 100 + seat, .nickname = "P", .stack = stack}, now);
    }
    now += Pace{}.first_hand;
    table.tick(now);
  }
  // Gives the messages of one command since the test began, oldest first. Taking the outbox
  // empties it, so everything is moved to the log before filtering; otherwise asking for one
  // command would lose the others. Hence front() is the first hand's message and back() the
  // latest.
  std::vector<game> sent(TableCmd cmd) {
    for (Outgoing& out : table.take_outbox()) log.push_back(out.message);
    std::vector<game> found;
    for (const game& message : log) {
      if (message.cmd() == int(cmd)) found.push_back(message);
    }
    return found;
  }
  Chips stack(int seat) const { return table.player(seat)->stack; }
  Chips street_bet(int seat) const { return table.player(seat)->street_bet; }

  Table table{11, 1, Rules{.small_blind = 5, .big_blind = 10, .min_buy_in = 100, .max_buy_in = 0},
              Pace{}, 7};
  // The test's clock, in the table's time unit. It only moves when a test adds to it.
  Ms now = 0;
  std::vector<game> log;
};

TEST_F(TableTest, HeadsUpTheButtonPostsTheSmallBlindAndActsFirstOnlyBeforeTheFlop) {
  seat({{2, 1000}, {5, 1000}});
  ASSERT_EQ(sent(TableCmd::StartGame).size(), 1u);
  const game start = sent(TableCmd::StartGame).front();
  EXPECT_EQ(start.banker(), start.small_blind());
  const int button = start.banker();
  const int other = button == 2 ? 5 : 2;
  EXPECT_EQ(start.big_blind(), other);
  EXPECT_EQ(start.next_user(), button);
  EXPECT_EQ(street_bet(button), 5);
  EXPECT_EQ(street_bet(other), 10);
  EXPECT_EQ(sent(TableCmd::SendCard).size(), 2u) << "each player's own cards";

  ASSERT_TRUE(table.act(button, Act::Call, 0, now));
  EXPECT_EQ(table.to_act(), other) << "the big blind has its option";
  ASSERT_TRUE(table.act(other, Act::Check, 0, now));
  const game flop = sent(TableCmd::SendCard).back();
  EXPECT_EQ(flop.round_num(), 2);
  EXPECT_EQ(flop.public_card_size(), 3);
  EXPECT_EQ(flop.next_user(), other) << "after the flop the big blind acts first";
  EXPECT_EQ(flop.amount_size(), 1);
  // Both players have 10 in, so one pot of 20 is announced with the flop.
  EXPECT_EQ(flop.amount(0), 20);

  // Fold the hand away; the button moves to the other seat for the next hand.
  ASSERT_TRUE(table.act(other, Act::Raise, 10, now));
  ASSERT_TRUE(table.act(button, Act::Fold, 0, now));
  // Well past the pause between hands, so that the one tick below starts the next hand.
  now += 60000;
  table.tick(now);
  const game second = sent(TableCmd::StartGame).back();
  EXPECT_EQ(second.banker(), other);
  EXPECT_EQ(second.small_blind(), other);
  // The second hand's blinds are already posted, so this total has to include bets as well as
  // stacks.
  EXPECT_EQ(table.chips(), 2000);
}

TEST_F(TableTest, BlindsAndButtonGoRoundAFullTable) {
  seat({{1, 1000}, {3, 1000}, {4, 1000}, {6, 1000}});
  const game start = sent(TableCmd::StartGame).front();
  EXPECT_EQ(start.banker(), 1);
  EXPECT_EQ(start.small_blind(), 3);
  EXPECT_EQ(start.big_blind(), 4);
  EXPECT_EQ(start.next_user(), 6);
  // The first to act sits after the big blind, and the ante list names the blinds.
  std::map<int, Chips> posted;
  // The two lists run in parallel: entry i of one is the seat, entry i of the other its posted
  // chips.
  for (int i = 0; i < start.indexs_size(); ++i) posted[start.indexs(i)] = start.ante_circle(i);
  EXPECT_EQ(posted[start.small_blind()], 5);
  EXPECT_EQ(posted[start.big_blind()], 10);
  EXPECT_EQ(posted[start.next_user()], 0);
  EXPECT_EQ(start.time(), kThink);
  EXPECT_EQ(start.button_list_size(), 4) << "raise, call, all-in, fold";
}

TEST_F(TableTest, ARaiseIsAtLeastTheLastRaiseAndAShortAllInReopensNothing) {
  // Seat 1 gets the button, seat 2 the small blind and seat 3 the big blind. Seat 3's 80 is below
  // the fixture's minimum buy-in, which sit() does not enforce here.
  seat({{1, 1000}, {2, 1000}, {3, 80}});
  const game start = sent(TableCmd::StartGame).front();
  const int first = start.next_user();
  EXPECT_EQ(table.min_raise(first), 20) << "call 10 and raise by the big blind";

  // A raise below the minimum is made the minimum.
  ASSERT_TRUE(table.act(first, Act::Raise, 12, now));
  EXPECT_EQ(sent(TableCmd::Raise).back().call_amount(), 20);
  // A raise to 60: the step is now 40.
  const int second = table.to_act();
  // The amount given to a raise is what the seat adds now, not the total it reaches: seat 2 has 5
  // in, so it adds 55 to stand at 60.
  ASSERT_TRUE(table.act(second, Act::Raise, 60 - street_bet(second), now));
  const int third = table.to_act();
  // Seat 3 has 10 in, so its minimum is 50 to call plus the step of 40, more than the 70 it has
  // left.
  EXPECT_EQ(table.min_raise(third), 60 - street_bet(third) + 40);
  // The big blind's all-in to 80 raises by less than 40. Seat 1 has yet to answer the full raise
  // and may raise; seat 2, whose raise it was, may only call or fold.
  ASSERT_EQ(third, 3);
  ASSERT_TRUE(table.act(third, Act::AllIn, 0, now));
  ASSERT_EQ(table.to_act(), 1);
  EXPECT_EQ(table.buttons(1), (std::vector<int>{1, 2, 4, 5}));
  ASSERT_TRUE(table.act(1, Act::Call, 0, now));
  ASSERT_EQ(table.to_act(), 2);
  EXPECT_EQ(table.buttons(2), (std::vector<int>{2, 5}));
  ASSERT_TRUE(table.act(2, Act::Raise, 500, now));
  EXPECT_EQ(sent(TableCmd::Call).back().call_amount(), 20) << "the raise became a call";
  // Checks the hand down to its end. The guard bounds the loop, so a hand that never ends fails
  // the checks below instead of hanging the test.
  for (int guard = 0; guard < 10 && table.to_act(); ++guard) {
    table.act(table.to_act(), Act::Check, 0, now);
  }
  EXPECT_EQ(sent(TableCmd::GameOver).size(), 1u);
  EXPECT_EQ(table.chips(), 2080);
}

TEST_F(TableTest, ATurnThatRunsOutChecksWhenFreeFoldsOtherwiseAndTwiceStandsUp) {
  seat({{1, 1000}, {2, 1000}});
  const int button = sent(TableCmd::StartGame).front().banker();
  const int other = button == 1 ? 2 : 1;
  // One unit short of the limit, to pin the boundary: the turn runs out at exactly kThink, not
  // before.
  now += kThink - 1;
  table.tick(now);
  EXPECT_TRUE(sent(TableCmd::Fold).empty()) << "not yet";
  now += 1;
  table.tick(now);
  ASSERT_EQ(sent(TableCmd::Fold).size(), 1u) << "the small blind faced a bet";
  EXPECT_EQ(sent(TableCmd::Fold).front().index(), button);
  // One missed turn is not enough to be listed as idle.
  EXPECT_TRUE(table.take_idle().empty());

  // Next hand: the other seat is the small blind, calls, and the first seat checks by time.
  now += 60000;
  table.tick(now);
  ASSERT_EQ(table.to_act(), other);
  ASSERT_TRUE(table.act(other, Act::Call, 0, now));
  now += kThink;
  table.tick(now);
  EXPECT_EQ(sent(TableCmd::Check).back().index(), button);
  // The missed turns count across hands: the fold in the first and the check in the second are
  // this seat's two turns in a row. The other seat acted by itself and is not listed.
  EXPECT_EQ(table.take_idle(), std::vector<int>{button}) << "two turns in a row ran out";
}

TEST_F(TableTest, AnAllInShowdownDealsTheBoardAndPaysEveryChip) {
  seat({{1, 300}, {2, 1000}, {3, 600}});
  for (int guard = 0; guard < 10 && table.to_act(); ++guard) {
    table.act(table.to_act(), Act::AllIn, 0, now);
  }
  ASSERT_EQ(sent(TableCmd::OpenCard).size(), 1u);
  const game open = sent(TableCmd::OpenCard).front();
  EXPECT_EQ(open.public_card_size(), 5);
  EXPECT_EQ(open.indexs_size(), 3);
  EXPECT_EQ(open.card_type_list_size(), 3);
  const game over = sent(TableCmd::GameOver).front();
  // Stakes of 300, 1000 and 600 give a main pot of 900, a side pot of 600 between seats 2 and 3,
  // and 400 that only seat 2 put in.
  EXPECT_EQ(over.user_list_size(), 3) << "main pot, a side pot, and seat 2's uncalled 400";
  Chips paid = 0;
  for (const std::string& pot : over.user_list()) {
    std::stringstream items(pot);
    std::string seat, chips;
    // Each entry is a flat list, "seat,chips,seat,chips", so a split pot yields several pairs; the
    // items are read two at a time.
    while (std::getline(items, seat, ',') && std::getline(items, chips, ',')) {
      paid += std::stoll(chips);
    }
  }
  EXPECT_EQ(paid, 1900);
  EXPECT_EQ(table.chips(), 1900);
  EXPECT_EQ(over.values_size(), 6) << "seat and chips for each seat";
}

TEST_F(TableTest, AHandsResultsCountOnlyTheChipsTakenFromOthers) {
  // Heads-up, the button raises and the big blind folds: the raise's unmatched 100 comes back.
  seat({{2, 1000}, {5, 1000}});
  const int button = sent(TableCmd::StartGame).front().banker();
  // The button has 5 in and adds 105, standing at 110 against the big blind's 10. That leaves 100
  // unmatched.
  ASSERT_TRUE(table.act(button, Act::Raise, 105, now));
  ASSERT_TRUE(table.act(table.to_act(), Act::Fold, 0, now));
  std::vector<SeatResult> results = table.take_results();
  ASSERT_EQ(results.size(), 2u);
  for (const SeatResult& result : results) {
    const bool raiser = result.user_id == 100 + button;
    // The matched pot is 10 from each player; the returned 100 is not counted as taken.
    EXPECT_EQ(result.taken, raiser ? 20 : 0);
    EXPECT_EQ(result.won, raiser);
    EXPECT_FALSE(result.best) << "no flop was dealt";
  }

  // Three all-ins: seat 2's uncalled 400 comes back to it, and nobody wins it.
  Table showdown{11, 2, Rules{.small_blind = 5, .big_blind = 10, .min_buy_in = 100}, Pace{}, 7};
  for (const auto& [at, stack] :
       std::vector<std::pair<int, Chips>>{{1, 300}, {2, 1000}, {3, 600}}) {
    showdown.sit(at, {.user_id = 100 + at, .stack = stack}, 0);
  }
  showdown.tick(Pace{}.first_hand);
  for (int guard = 0; guard < 10 && showdown.to_act(); ++guard) {
    showdown.act(showdown.to_act(), Act::AllIn, 0, Pace{}.first_hand);
  }
  results = showdown.take_results();
  ASSERT_EQ(results.size(), 3u);
  Chips taken = 0;
  for (const SeatResult& result : results) {
    taken += result.taken;
    // Getting back unmatched chips is no win: seat 2 can receive its 400 and still have taken
    // nothing.
    EXPECT_EQ(result.won, result.taken > 0);
    ASSERT_TRUE(result.best);
    EXPECT_EQ(result.best->cards.size(), 5u);
  }
  EXPECT_EQ(taken, 1500) << "the main pot and the side pot";
}

TEST(AllInTest, NobodyIsAskedToMatchChipsThatNoOneCanCallAndNobodyLosesMoreThanWasMatched) {
  // Each seat plays by its script until the hand ends; a turn past the script folds. The first
  // hand's button is seat 1, so heads-up seat 1 posts the small blind.
  struct Turn {
    int seat;
    // What the seat must add to match the bet, even beyond its own stack: seat 3 sits with 200,
    // has 10 in, and still faces 390 after a raise to 400.
    Chips to_call;
  };
  struct Case {
    const char* what;
    Chips small_blind, big_blind;
    std::vector<std::pair<int, Chips>> stacks;
    // A seat left out of the script folds at its first turn.
    std::map<int, std::vector<Act>> script;
    std::vector<Turn> asked;  ///< the seats asked to act, and what each faced
  };
  const Case cases[] = {
      {"heads-up: the big blind is all-in for 6 against a small blind of 300",
       300,
       600,
       {{1, 5000}, {2, 6}},
       {},
       {}},
      {"heads-up: the small blind is all-in for 100 below the big blind of 600",
       300,
       600,
       {{1, 100}, {2, 5000}},
       {},
       {}},
      {"three-handed: a short big blind leaves the small blind's 300 to call",
       300,
       600,
       {{1, 5000}, {2, 5000}, {3, 6}},
       {{2, {Act::Check, Act::Check, Act::Check, Act::Check}},
        {1, {Act::Call, Act::Check, Act::Check, Act::Check}}},
       {{1, 300}, {2, 0}, {2, 0}, {1, 0}, {2, 0}, {1, 0}, {2, 0}, {1, 0}}},
      {"three-handed: the button folds and the small blind faces only the short big blind",
       300,
       600,
       {{1, 5000}, {2, 5000}, {3, 6}},
       {{1, {Act::Fold}}},
       {{1, 300}}},
      {"a raise that a short all-in answers is not asked about again",
       5,
       10,
       {{1, 1000}, {2, 1000}, {3, 200}},
       {{1, {Act::Raise}}, {2, {Act::Fold}}, {3, {Act::AllIn}}},
       {{1, 10}, {2, 395}, {3, 390}}},
      {"an all-in for more than anyone else holds is matched only as far as the others go",
       5,
       10,
       {{1, 300}, {2, 5000}, {3, 800}},
       {{1, {Act::AllIn}}, {2, {Act::AllIn}}, {3, {Act::AllIn}}},
       {{1, 10}, {2, 295}, {3, 4990}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Table table{11, 1, Rules{.small_blind = c.small_blind, .big_blind = c.big_blind}, Pace{}, 3};
    std::map<int, Chips> began;
    for (const auto& [at, stack] : c.stacks) {
      table.sit(at, {.user_id = 100 + at, .stack = stack}, 0);
      began[at] = stack;
    }
    table.tick(Pace{}.first_hand);
    std::map<int, std::size_t> played;
    std::vector<Turn> asked;
    for (int guard = 0; guard < 40 && table.to_act(); ++guard) {
      const int at = table.to_act();
      asked.push_back({at, table.to_call(at)});
      // The conditional yields a temporary vector, which the const reference keeps alive for the
      // rest of the pass.
      const auto& mine = c.script.contains(at) ? c.script.at(at) : std::vector<Act>{};
      const Act act = played[at] < mine.size() ? mine[played[at]++] : Act::Fold;
      // A raise adds 400 each time; the other acts pass 0, as their size follows from the table.
      ASSERT_TRUE(table.act(at, act, act == Act::Raise ? 400 : 0, Pace{}.first_hand));
    }
    ASSERT_EQ(table.to_act(), 0) << "the hand ended";
    EXPECT_EQ(asked.size(), c.asked.size());
    // The lengths may differ when the check above fails, so the comparison stops at the shorter
    // list and still shows the first turn that went wrong.
    for (std::size_t i = 0; i < std::min(asked.size(), c.asked.size()); ++i) {
      EXPECT_EQ(asked[i].seat, c.asked[i].seat) << "turn " << i;
      EXPECT_EQ(asked[i].to_call, c.asked[i].to_call) << "turn " << i;
    }
    Chips before = 0, after = 0;
    for (const auto& [at, stack] : began) {
      before += stack;
      after += table.player(at)->stack;
      // The most a seat can lose is the largest starting stack among the others. Seat 1 with 5000
      // against a stack of 6 may lose 6 at most, although it posted 300.
      Chips deepest_other = 0;
      for (const auto& [other, other_stack] : began) {
        if (other != at) deepest_other = std::max(deepest_other, other_stack);
      }
      EXPECT_LE(stack - table.player(at)->stack, deepest_other)
          << "seat " << at << " lost chips that no other seat could have matched";
    }
    EXPECT_EQ(after, before) << "every chip is paid out";
  }
}

TEST_F(TableTest, StandingUpInAHandLeavesTheBetsInThePot) {
  seat({{1, 1000}, {2, 1000}, {3, 1000}});
  const int first = table.to_act();
  ASSERT_TRUE(table.act(first, Act::Raise, 100, now));
  // The seat leaves with the 900 it has not bet. The table keeps 2100: the two remaining stacks
  // and the leaver's 100.
  EXPECT_EQ(table.stand(first, now), 900);
  EXPECT_EQ(table.chips(), 2100);
  for (int guard = 0; guard < 20 && table.to_act(); ++guard) {
    // Call is passed on every turn, also on later streets where nobody has bet, so the hand runs
    // to its end without a fold.
    table.act(table.to_act(), Act::Call, 0, now);
  }
  EXPECT_FALSE(sent(TableCmd::GameOver).empty());
  EXPECT_EQ(table.chips(), 2100) << "the leaver's 100 went to the winner";
}

}  // namespace
}  // namespace zerov::devserver
