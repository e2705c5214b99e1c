#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <vector>

// The arithmetic of the pots: who may win which chips, and who wins them.

namespace zerov::devserver {

using Chips = std::int64_t;

/// The seats of a table are 1 to 7, clockwise.
inline constexpr int kSeatCount = 7;

/// The seat that comes `steps` places clockwise after `seat`.
constexpr int seat_after(int seat, int steps = 1) {
  return (seat - 1 + steps % kSeatCount + kSeatCount) % kSeatCount + 1;
}

struct Pot {
  Chips amount = 0;
  /// The seats still in the hand that have put in enough to win it.
  std::vector<int> seats;

  bool operator==(const Pot&) const = default;
};

/// The main pot first, then the side pots. `put_in` is what each seat put in during the hand,
/// folded seats too; `live` are the seats that have not folded. Each all-in below the top opens
/// a side pot; chips that no live seat has matched form a last pot for the seat that put them
/// in, so that every chip has a winner.
std::vector<Pot> build_pots(const std::map<int, Chips>& put_in, const std::set<int>& live);

struct Share {
  int seat = 0;
  Chips chips = 0;

  bool operator==(const Share&) const = default;
};

/// For each pot, in order, its winners and their chips: the seats of the pot with the greatest
/// strength split it, and the odd chips go one each to the winners nearest the button's left.
/// `strength` holds every seat of every pot; a greater value is a better hand.
std::vector<std::vector<Share>> award(const std::vector<Pot>& pots,
                                      const std::map<int, std::uint32_t>& strength, int button);

}  // namespace zerov::devserver
