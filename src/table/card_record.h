#pragma once

namespace zerov {

/// One playing card as the table draws it. The three suit orders that meet at the table (the
/// codes' blocks, these numbers and the pictures' numbers) are never aligned with each other.
struct CardRecord {
  int num = 0;         ///< the rank, 2 to 14 (11 jack, 12 queen, 13 king, 14 ace)
  int suit = 0;        ///< 1 clubs, 2 diamonds, 3 hearts, 4 spades
  int origin_num = 0;  ///< the card code 0 to 51 that it stands for

  bool operator==(const CardRecord&) const = default;
};

}  // namespace zerov
