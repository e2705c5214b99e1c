#include "table/betting.h"

#include <gtest/gtest.h>

#include <limits>

namespace zerov {
namespace {

TEST(Betting, CallAndMinimumRaise) {
  struct Case {
    Chips round_chip, own_bet, step, big_blind, stack;
    Chips label, least, opening;
  };
  const Case cases[] = {
      // Blinds 50/100 before the flop, nothing in: call 100, raise to 200.
      {100, 0, 100, 100, 5000, 100, 200, 200},
      // Another seat raised to 300 (step 200): 500 with nothing in, 450 for the small blind.
      {300, 0, 200, 100, 5000, 300, 500, 500},
      {300, 50, 200, 100, 5000, 250, 450, 450},
      // Nothing to call: the call label shows the big blind.
      {100, 100, 100, 100, 5000, 100, 100, 100},
      // The call above the stack is shown whole; the raise opens at the stack.
      {8000, 0, 4000, 100, 3000, 8000, 12000, 3000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.round_chip << " " << c.own_bet << " " << c.step);
    EXPECT_EQ(call_label_amount(c.round_chip, c.own_bet, c.big_blind), c.label);
    EXPECT_EQ(min_raise(c.round_chip, c.own_bet, c.step), c.least);
    EXPECT_EQ(opening_raise(c.least, c.stack), c.opening);
  }
  EXPECT_EQ(precall_label_amount(5000, 3000), 3000);
  EXPECT_EQ(precall_label_amount(200, 3000), 200);
}

TEST(Betting, SliderPositionsReachTheStack) {
  EXPECT_EQ(slider_positions(5000, 200, 100), 48);
  EXPECT_EQ(slider_positions(5050, 200, 100), 49);  // the last position is the stack
  EXPECT_EQ(slider_positions(3000, 3000, 100), 0);  // the least raise is the whole stack
  EXPECT_EQ(slider_positions(5000, 200, 0), 0);     // no big blind yet: no division by it
}

TEST(Betting, SliderAmountsAreRoundedAndHeldBetweenTheLeastRaiseAndTheStack) {
  struct Case {
    int position;
    Chips least, big_blind, stack;
    std::string text;
    Chips rounded, send;
    bool all_in;
  };
  const Case cases[] = {
      {0, 200, 100, 5000, "200", 200, 200, false},
      {3, 200, 100, 5000, "500", 500, 500, false},
      {48, 200, 100, 5000, "5000", 5000, 5000, true},
      {60, 200, 100, 5000, "5000", 5000, 5000, true},  // past the end: the stack
      {1, 12300, 100, 99999, "12.4K", 12400, 12400, false},
      // Rounding below the least raise: 12,345 shows as 12.34K and sends 12,345.
      {0, 12345, 100, 99999, "12.34K", 12340, 12345, false},
      // Rounding above the stack: 1,239,500 shows as 1.24M and sends the stack, 1,239,600.
      {0, 1239500, 1000, 1239600, "1.24M", 1240000, 1239600, false},
      {1, 1239500, 1000, 1239600, "1.24M", 1240000, 1239600, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.position << " " << c.least << " " << c.stack);
    const SliderAmount amount = slider_amount(c.position, c.least, c.big_blind, c.stack);
    EXPECT_EQ(amount.shown, (ShortAmount{c.text, c.rounded}));
    EXPECT_EQ(amount.send, c.send);
    EXPECT_EQ(amount.all_in, c.all_in);
  }
}

TEST(Betting, PotFractionsAreCutAtThePotsUnit) {
  struct Case {
    Chips pot;
    std::string unit;
    Chips half, two_thirds, whole;
  };
  const Case cases[] = {
      {9999, "", 4999, 6666, 9999},
      {10001, "K", 5000, 6660, 10000},
      {1234567, "M", 610000, 820000, 1230000},
      {999999, "K", 500000, 666660, 999990},
      {2500000000, "B", 1250000000, 1660000000, 2500000000},
      // Half of it, 1,069,500, is 1.069M as "%.3f" writes it, and so 1.06M.
      {2139000, "M", 1060000, 1420000, 2130000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pot);
    EXPECT_EQ(pot_unit(c.pot), c.unit);
    EXPECT_EQ(half_pot_bet(c.pot), c.half);
    EXPECT_EQ(two_third_pot_bet(c.pot), c.two_thirds);
    EXPECT_EQ(pot_bet(c.pot), c.whole);
  }
  EXPECT_EQ(cut_to_unit(617283, 1, "M"), (ShortAmount{"610K", 610000}));
  EXPECT_EQ(cut_to_unit(-5, 1, "K"), (ShortAmount{"0", 0}));
  EXPECT_EQ(blinds_bet(3, 4115), 12340);      // 12,345 in the short format
  EXPECT_EQ(blinds_bet(3, 356500), 1060000);  // 1,069,500: 1.06M
  EXPECT_EQ(blinds_bet(5, 100), 500);
}

TEST(Betting, TheLargestAmountsTheServerCanSendDoNotOverflow) {
  constexpr Chips kMost = std::numeric_limits<Chips>::max();
  struct Case {
    Chips pot;
    Chips half, two_thirds, whole;
  };
  const Case cases[] = {
      {Chips{1} << 62, 2305843009210000000, 3074457345610000000, 4611686018420000000},
      {(Chips{1} << 62) + 2, 2305843009210000000, 3074457345610000000, 4611686018420000000},
      {kMost, 4611686018420000000, 6148914691230000000, 9223372036850000000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pot);
    EXPECT_EQ(half_pot_bet(c.pot), c.half);
    EXPECT_EQ(two_third_pot_bet(c.pot), c.two_thirds);
    EXPECT_EQ(pot_bet(c.pot), c.whole);
  }
  // Blinds and the slider's steps are held at the largest amount, which no stack reaches.
  EXPECT_EQ(big_blind_of(kMost / 2 + 1), kMost);
  EXPECT_EQ(blinds_bet(5, kMost / 4), 9223372036850000000);
  EXPECT_TRUE(slider_amount(3, 100, kMost / 2, kMost - 1).all_in);
  EXPECT_EQ(slider_positions(kMost, 0, kMost / 2), 3);
  // A raise to 2^62 + 100 over nothing: the street's sums and the least raise stay at the
  // largest amount, and the panel opens at the stack.
  constexpr Chips kHuge = (Chips{1} << 62) + 100;
  const StreetBets raised = after_bet({100, 100}, 0, kHuge);
  EXPECT_EQ(raised, (StreetBets{kHuge, kHuge - 100}));
  EXPECT_EQ(after_bet(raised, kHuge, kHuge).round_chip, kMost);
  EXPECT_EQ(min_raise(raised.round_chip, 100, raised.round_raise_chip), kMost);
  EXPECT_EQ(opening_raise(kMost, 1900), 1900);
  EXPECT_EQ(call_amount(0, std::numeric_limits<Chips>::min()), kMost);
  EXPECT_EQ(opening_raise(-5, 1900), 0);
}

TEST(Betting, QuickBetsLieBetweenTheLeastRaiseAndTheStack) {
  // Blinds 50/100 and a raise to 300: 3 and 4 big blinds are short of the least raise of 500.
  EXPECT_FALSE(quick_bet_allowed(blinds_bet(3, 100), 500, 5000));
  EXPECT_FALSE(quick_bet_allowed(blinds_bet(4, 100), 500, 5000));
  EXPECT_TRUE(quick_bet_allowed(blinds_bet(5, 100), 500, 5000));
  EXPECT_FALSE(quick_bet_allowed(600, 500, 599));
}

TEST(Betting, StreetBookkeeping) {
  struct Case {
    Chips seat_bet, money;
    StreetBets after;
  };
  // `round_chip` 60, raise step 40; the acting seat has 20 in.
  const Case cases[] = {
      {20, 40, {60, 40}},     // a call
      {20, 150, {170, 110}},  // a raise of 110 beyond the call
      {20, 30, {60, 40}},     // an all-in short of the call
      {20, 0, {60, 40}},      // nothing moved
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.money);
    EXPECT_EQ(after_bet({60, 40}, c.seat_bet, c.money), c.after);
  }
}

}  // namespace
}  // namespace zerov
