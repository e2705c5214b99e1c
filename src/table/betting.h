#pragma once

#include <limits>
#include <string>
#include <string_view>

#include "core/game_data.h"
#include "core/text_util.h"

// The action bar's arithmetic, on values. Every amount is whole chips; "to add" is what one action
// puts on the own bet of the current street, the amount to call included, as the server counts
// `call_amount`. Raise amounts are sent at the precision of the short chip format.

namespace zerov {

/// `amount` times `times` (both 0 or more), held at the largest amount instead of overflowing:
/// the server may send any 64-bit amount, and a bet so large is above every stack anyway.
constexpr Chips chips_times(Chips amount, Chips times) {
  constexpr Chips kMost = std::numeric_limits<Chips>::max();
  if (times > 0 && amount > kMost / times) return kMost;
  return amount * times;
}

/// `a + b` and `a - b`, held at the largest or the lowest amount instead of overflowing: a street's
/// bets add up what the server sends.
constexpr Chips chips_plus(Chips a, Chips b) {
  Chips sum = 0;
  if (__builtin_add_overflow(a, b, &sum))
    return b > 0 ? std::numeric_limits<Chips>::max() : std::numeric_limits<Chips>::min();
  return sum;
}
constexpr Chips chips_minus(Chips a, Chips b) {
  Chips difference = 0;
  if (__builtin_sub_overflow(a, b, &difference))
    return b < 0 ? std::numeric_limits<Chips>::max() : std::numeric_limits<Chips>::min();
  return difference;
}

/// The big blind of a small blind.
constexpr Chips big_blind_of(Chips small_blind) { return chips_times(small_blind, 2); }

/// What a call would have to add: the street's highest bet less the own; 0 or less for nothing.
constexpr Chips call_amount(Chips round_chip, Chips own_bet) {
  return chips_minus(round_chip, own_bet);
}

/// The amount on the call button: the amount to call, not held to the stack, or the big blind
/// when there is nothing to call.
constexpr Chips call_label_amount(Chips round_chip, Chips own_bet, Chips big_blind) {
  const Chips owed = call_amount(round_chip, own_bet);
  return owed > 0 ? owed : big_blind;
}

/// The amount on the pre-action call toggle: the amount to call, or the stack when it is less.
constexpr Chips precall_label_amount(Chips to_call, Chips stack) {
  return to_call > stack ? stack : to_call;
}

/// The least raise, to add: the call and then the street's raise step; not held to the stack.
constexpr Chips min_raise(Chips round_chip, Chips own_bet, Chips raise_step) {
  return chips_plus(call_amount(round_chip, own_bet), raise_step);
}

/// The least raise that the raise panel opens at: `min_raise`, lowered to the stack, and never
/// below 0, which is what it sends.
constexpr Chips opening_raise(Chips least, Chips stack) {
  const Chips opening = least > stack ? stack : least;
  return opening > 0 ? opening : 0;
}

/// The slider's last position; one position is one big blind above the least raise, and the last
/// reaches the stack. 0 without a big blind, or when the least raise takes the whole stack.
int slider_positions(Chips stack, Chips least, Chips big_blind);

/// A slider position as the bar shows and sends it.
struct SliderAmount {
  ShortAmount shown;    ///< the label's text, and the rounded number
  Chips send = 0;       ///< what the second raise tap sends
  bool all_in = false;  ///< the position reaches the stack: the all-in button shows

  bool operator==(const SliderAmount&) const = default;
};

/// The amount of a slider position: a big blind a position above the least raise, the stack at
/// most, in the short chip format. Its rounding may cross the stack or the least raise (12,345
/// rounds to 12,340; 1,239,500 to 1,240,000), so the number sent is then held between the two.
SliderAmount slider_amount(int position, Chips least, Chips big_blind, Chips stack);

/// Whether a quick bet may be tapped: at least the least raise, at most the stack.
constexpr bool quick_bet_allowed(Chips amount, Chips least, Chips stack) {
  return amount >= least && amount <= stack;
}

/// The unit of a pot: "" below 10,000, "K" below a million, "M" below a billion, else "B".
std::string pot_unit(Chips pot);

/// `numerator / denominator` chips cut to the precision of a unit: in thousandths of it, as
/// `short_thousandths` writes them, then cut to hundredths; below the unit's range it passes to the
/// next smaller unit, and without a unit it is the whole part. So a multiple of 10 for "K", 10,000
/// for "M", 10,000,000 for "B". The text is the short form of the number. Negative counts as 0.
ShortAmount cut_to_unit(Chips numerator, Chips denominator, std::string_view unit);

/// The quick bets, to add. Before the flop, a multiple of the big blind in the short format.
Chips blinds_bet(int multiple, Chips big_blind);
/// From the flop: half and two thirds of the pot at the pot's unit, and one pot.
Chips half_pot_bet(Chips pot);
Chips two_third_pot_bet(Chips pot);
Chips pot_bet(Chips pot);

/// The street's highest bet and raise step.
struct StreetBets {
  Chips round_chip = 0;
  Chips round_raise_chip = 0;

  bool operator==(const StreetBets&) const = default;
};

/// The street after a seat that had `seat_bet` in added `money`: a raise beyond the call that is
/// larger than the step becomes the step, and a bet above the highest becomes the highest. A
/// call, or an all-in short of the call, changes neither; nothing for `money` of 0 or less.
StreetBets after_bet(StreetBets street, Chips seat_bet, Chips money);

}  // namespace zerov
