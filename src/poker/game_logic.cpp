/*
 * Evaluates hands of cards and keeps each result under a handle, which the getters read until
 * `Delete_patterns` drops it.
 */
#include "poker/game_logic.h"

namespace zerov {
namespace {

constexpr int kLeastCards = 2;

}  // namespace

bool is_hand_input(std::span<const int> codes) {
  if (codes.size() < kLeastCards || codes.size() > kMaxCards) return false;
  CardSet seen;
  for (int code : codes) {
    // A repeated card is refused as well as a number outside 0 to 51.
    if (!is_card_code(code) || seen.contains(code)) return false;
    seen.add(code);
  }
  return true;
}

GameLogic::Handle GameLogic::New_patterns(std::span<const int> codes) {
  const Handle handle = next_++;
  auto& evaluation = evaluations_[handle];
  // Refused input still gets a handle, with an empty evaluation, so the caller has one to delete
  // either way.
  if (is_hand_input(codes)) evaluation = best_hand(codes);
  return handle;
}

std::optional<HandPattern> GameLogic::GetPattterns(Handle handle) const {
  const auto found = evaluations_.find(handle);
  // An unknown handle and a refused hand look the same to the caller.
  if (found == evaluations_.end() || !found->second) return std::nullopt;
  return found->second->strength.pattern();
}

std::vector<int> GameLogic::Get_show_card(Handle handle) const {
  const auto found = evaluations_.find(handle);
  if (found == evaluations_.end() || !found->second) return {};
  return found->second->cards;
}

void GameLogic::Delete_patterns(Handle handle) { evaluations_.erase(handle); }

}  // namespace zerov
