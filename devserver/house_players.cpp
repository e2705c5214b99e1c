#include "devserver/house_players.h"

#include <algorithm>

#include "poker/hand_evaluator.h"

namespace zerov::devserver {
namespace {

constexpr Ms kShortestThought = 700;
constexpr Ms kLongestThought = 2600;
constexpr double kNoise = 0.12;
constexpr double kBluff = 0.06;
/// Above this worth a house player bets or raises for value.
constexpr double kStrong = 0.72;

/// Before the flop: pairs, high cards, suits and closeness.
double starting_worth(int a, int b) {
  const int high = std::max(rank_of(a), rank_of(b));
  const int low = std::min(rank_of(a), rank_of(b));
  double worth = (high + low - 4) / 48.0;  // 0 for 2-2 before the bonuses, 0.5 for A-K
  if (high == low) worth += 0.35 + low / 60.0;
  if (suit_of(a) == suit_of(b)) worth += 0.06;
  if (high - low == 1) worth += 0.04;
  return std::clamp(worth, 0.0, 1.0);
}

/// What each pattern is worth when the hole cards help make it.
constexpr double kPatternWorth[kHandPatternCount] = {0.2,  0.5,  0.7,  0.8,  0.86,
                                                     0.88, 0.94, 0.98, 0.99, 1.0};

bool flush_draw(const std::vector<int>& cards) {
  int counts[kSuitCount] = {};
  for (const int card : cards) ++counts[int(suit_of(card))];
  return std::ranges::any_of(counts, [](int count) { return count == 4; });
}

bool allows(const TurnView& view, Act act) {
  return std::ranges::count(view.buttons, int(act)) > 0;
}

/// A bet of about the given share of the pot, kept to the rules and the stack.
Move bet(const TurnView& view, double share) {
  const Chips want = view.to_call + Chips(share * double(view.pot + view.to_call));
  if (allows(view, Act::Raise)) {
    const Chips amount = std::max(want, view.min_raise);
    if (amount < view.stack) return {Act::Raise, amount};
  }
  if (allows(view, Act::AllIn)) return {Act::AllIn, view.stack};
  return {allows(view, Act::Check) ? Act::Check : Act::Call, 0};
}

}  // namespace

double hand_worth(const std::vector<int>& hole, const std::vector<int>& board) {
  if (hole.size() != 2) return 0;
  if (board.empty()) return starting_worth(hole[0], hole[1]);
  std::vector<int> cards = hole;
  cards.insert(cards.end(), board.begin(), board.end());
  const auto own = int(best_hand(cards).strength.pattern());
  const auto shared = int(best_hand(board).strength.pattern());
  // A pattern that lies on the board helps everyone alike.
  double worth = own > shared ? kPatternWorth[own] : kPatternWorth[0];
  if (own == int(HandPattern::Pair) && own > shared) {
    // A pair with an ace or king in hand is worth more than one with a small card.
    worth += (std::max(rank_of(hole[0]), rank_of(hole[1])) - kTen) / 40.0;
  }
  if (board.size() < 5 && flush_draw(cards)) worth = std::max(worth, 0.45);
  return std::clamp(worth, 0.0, 1.0);
}

Move house_move(const TurnView& view, std::mt19937_64& random) {
  std::uniform_real_distribution<double> chance(0, 1);
  const double worth = hand_worth(view.hole, view.board) + (chance(random) - 0.5) * 2 * kNoise;
  const bool bluff = chance(random) < kBluff;
  const double price = double(view.to_call) / double(view.pot + view.to_call + 1);

  if (worth > kStrong || bluff) {
    const Move move = bet(view, 0.5 + chance(random) * 0.5);
    // Now and then a strong hand only calls, so that the betting runs on.
    if (chance(random) < 0.7 || view.to_call == 0) return move;
  }
  if (view.to_call == 0) return {allows(view, Act::Check) ? Act::Check : Act::Fold, 0};
  if (worth > price + 0.15 || view.to_call <= view.big_blind / 2) {
    if (allows(view, Act::Call)) return {Act::Call, 0};
    // The call takes the whole stack: only a good hand goes all-in.
    if (worth > 0.55 && allows(view, Act::AllIn)) return {Act::AllIn, view.stack};
  }
  return {Act::Fold, 0};
}

Ms think_time(std::mt19937_64& random) {
  return std::uniform_int_distribution<Ms>(kShortestThought, kLongestThought)(random);
}

}  // namespace zerov::devserver
