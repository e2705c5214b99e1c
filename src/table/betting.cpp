#include "table/betting.h"

#include <algorithm>
#include <array>
#include <limits>

namespace zerov {
namespace {

/// The units of the short chip format, largest first: the chips in one, and the least amount
/// written in it.
struct Unit {
  std::string_view name;
  Chips size;
  Chips from;
};
constexpr std::array<Unit, 3> kUnits{{
    {"B", 1'000'000'000, 1'000'000'000},
    {"M", 1'000'000, 1'000'000},
    {"K", 1'000, 10'000},
}};
/// Amounts are written in thousandths of their unit and then cut to hundredths.
constexpr Chips kRoundedTo = 1000;
constexpr Chips kCutTo = 100;

}  // namespace

int slider_positions(Chips stack, Chips least, Chips big_blind) {
  if (big_blind <= 0 || stack <= least) return 0;
  const Chips above = stack - least;
  return static_cast<int>(above / big_blind + (above % big_blind != 0));
}

SliderAmount slider_amount(int position, Chips least, Chips big_blind, Chips stack) {
  const Chips steps = chips_times(big_blind, std::max(position, 0));
  const bool all_in = steps >= stack - least;
  Chips amount = all_in ? stack : steps + least;
  amount = std::max(amount, least);
  const ShortAmount rounded = conventNumToStingWith2(amount);
  return {rounded, std::clamp(rounded.number, std::min(least, stack), stack), all_in};
}

std::string pot_unit(Chips pot) {
  for (const Unit& unit : kUnits) {
    if (pot >= unit.from) return std::string(unit.name);
  }
  return "";
}

ShortAmount cut_to_unit(Chips numerator, Chips denominator, std::string_view unit) {
  if (denominator <= 0) denominator = 1;
  numerator = std::max<Chips>(numerator, 0);
  const auto* start = std::ranges::find(kUnits, unit, &Unit::name);
  for (const auto* it = start; it != kUnits.end(); ++it) {
    const Chips cut = short_thousandths(numerator, denominator, it->size) / (kRoundedTo / kCutTo) *
                      (it->size / kCutTo);
    if (numerator >= it->from * denominator) return {conventNumToStingWith2(cut).text, cut};
    // Below the unit's range the cut amount is taken again at the next unit.
    numerator = cut;
    denominator = 1;
  }
  const Chips whole = numerator / denominator;
  return {std::to_string(whole), whole};
}

Chips blinds_bet(int multiple, Chips big_blind) {
  return conventNumToStingWith2(chips_times(big_blind, multiple)).number;
}

Chips half_pot_bet(Chips pot) { return cut_to_unit(pot, 2, pot_unit(pot)).number; }

Chips two_third_pot_bet(Chips pot) {
  constexpr Chips kMost = std::numeric_limits<Chips>::max();
  if (pot <= kMost / 2) return cut_to_unit(2 * pot, 3, pot_unit(pot)).number;
  // 2 * pot would overflow. A pot so large is cut in "B", whose rounding steps lie on whole
  // chips, so the whole part of two thirds cuts as the exact fraction would.
  return cut_to_unit(pot / 3 * 2 + pot % 3 * 2 / 3, 1, pot_unit(pot)).number;
}

Chips pot_bet(Chips pot) { return conventNumToStingWith2(pot).number; }

StreetBets after_bet(StreetBets street, Chips seat_bet, Chips money) {
  if (money <= 0) return street;
  const Chips raise = chips_minus(money, call_amount(street.round_chip, seat_bet));
  street.round_raise_chip = std::max(street.round_raise_chip, raise);
  street.round_chip = std::max(street.round_chip, chips_plus(seat_bet, money));
  return street;
}

}  // namespace zerov
