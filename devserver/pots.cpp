#include "devserver/pots.h"

#include <algorithm>

namespace zerov::devserver {

std::vector<Pot> build_pots(const std::map<int, Chips>& put_in, const std::set<int>& live) {
  // The pots' upper edges: each live seat's total, so that a seat can win from every other seat
  // as much as it put in itself.
  std::set<Chips> levels;
  for (const auto& [seat, chips] : put_in) {
    if (live.contains(seat) && chips > 0) levels.insert(chips);
  }
  Chips highest = 0;
  for (const auto& [seat, chips] : put_in) highest = std::max(highest, chips);
  if (highest > 0) levels.insert(highest);

  std::vector<Pot> pots;
  Chips below = 0;
  for (const Chips level : levels) {
    Pot pot;
    for (const auto& [seat, chips] : put_in) {
      pot.amount += std::clamp(chips, below, level) - below;
      if (chips >= level && live.contains(seat)) pot.seats.push_back(seat);
    }
    below = level;
    if (pot.seats.empty()) {
      // Chips above every live seat's total, put in by seats that folded later: they belong to
      // the pot below, which the live seats contest.
      if (!pots.empty()) {
        pots.back().amount += pot.amount;
        continue;
      }
      pot.seats.assign(live.begin(), live.end());
    }
    if (!pots.empty() && pots.back().seats == pot.seats) {
      pots.back().amount += pot.amount;
    } else if (pot.amount > 0) {
      pots.push_back(std::move(pot));
    }
  }
  return pots;
}

std::vector<std::vector<Share>> award(const std::vector<Pot>& pots,
                                      const std::map<int, std::uint32_t>& strength, int button) {
  std::vector<std::vector<Share>> shares;
  for (const Pot& pot : pots) {
    std::uint32_t best = 0;
    for (const int seat : pot.seats) best = std::max(best, strength.at(seat));
    // Winners in the order in which they sit after the button.
    std::vector<int> winners;
    for (int step = 1; step <= kSeatCount; ++step) {
      const int seat = seat_after(button, step);
      if (std::ranges::count(pot.seats, seat) && strength.at(seat) == best) {
        winners.push_back(seat);
      }
    }
    const Chips each = pot.amount / Chips(winners.size());
    Chips odd = pot.amount % Chips(winners.size());
    std::vector<Share> pot_shares;
    for (const int seat : winners) {
      pot_shares.push_back({seat, each + (odd > 0 ? 1 : 0)});
      if (odd > 0) --odd;
    }
    shares.push_back(std::move(pot_shares));
  }
  return shares;
}

}  // namespace zerov::devserver
