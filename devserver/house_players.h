#pragma once

#include <cstdint>
#include <random>
#include <vector>

#include "devserver/table.h"

// The moves of the house players: plausible rather than strong. A hand's worth is guessed from
// its cards, weighed against the price of the call, and shaken by a little chance, so that the
// house plays loose and tight, bluffs now and then and never stalls a table.

namespace zerov::devserver {

/// What a house player sees of its turn.
struct TurnView {
  std::vector<int> hole;   ///< two card codes
  std::vector<int> board;  ///< zero to five
  Chips stack = 0;
  Chips to_call = 0;
  Chips min_raise = 0;  ///< chips to add for the smallest raise
  Chips pot = 0;        ///< every chip bet in the hand so far
  Chips big_blind = 0;
  std::vector<int> buttons;  ///< the allowed action codes
};

struct Move {
  Act act = Act::Fold;
  Chips amount = 0;  ///< chips to add, for a raise

  bool operator==(const Move&) const = default;
};

/// How good the hand is, from 0 (hopeless) to 1 (the nuts, or near it).
double hand_worth(const std::vector<int>& hole, const std::vector<int>& board);

/// Always one of the allowed actions.
Move house_move(const TurnView& view, std::mt19937_64& random);

/// How long a house player thinks, in game time.
Ms think_time(std::mt19937_64& random);

}  // namespace zerov::devserver
