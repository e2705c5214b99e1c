#pragma once

#include <map>
#include <optional>
#include <span>
#include <vector>

#include "poker/hand_evaluator.h"

namespace zerov {

/// The hand evaluator in the shape that the table calls it: an evaluation is made, read through
/// its handle and released, always all four steps in this order.
///
///     const auto handle = logic.New_patterns(codes);
///     const auto pattern = logic.GetPattterns(handle);
///     const auto best = logic.Get_show_card(handle);
///     logic.Delete_patterns(handle);
class GameLogic {
 public:
  using Handle = int;

  /// Evaluates 2 to 7 distinct card codes, the own hole cards first, then the board. Any other
  /// list (too short or long, a number that is no card code, a card twice) makes an evaluation
  /// with no pattern and no cards, so that the table shows no hint rather than a wrong one.
  Handle New_patterns(std::span<const int> codes);
  /// The pattern of the best hand; nothing for a bad list or an unknown handle.
  std::optional<HandPattern> GetPattterns(Handle handle) const;
  /// The codes of the best hand's cards, at most five, each one of the input codes, in the order
  /// of `BestHand::cards`; empty for a bad list or an unknown handle.
  std::vector<int> Get_show_card(Handle handle) const;
  /// Releases the handle; one that is unknown or already released is ignored.
  void Delete_patterns(Handle handle);

 private:
  std::map<Handle, std::optional<BestHand>> evaluations_;
  Handle next_ = 1;
};

/// Whether `codes` are 2 to 7 distinct card codes, as `GameLogic` takes them.
bool is_hand_input(std::span<const int> codes);

}  // namespace zerov
