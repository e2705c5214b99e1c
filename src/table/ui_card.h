#pragma once

#include <memory>
#include <optional>

#include "engine/node.h"
#include "table/card_record.h"

namespace zerov {

/// One playing card, face up or its back. This is the table's minimal card; the card widget
/// proper replaces it.
class UICard : public Cloneable<UICard> {
 public:
  /// The face when both rank and suit are given, else the back.
  static std::unique_ptr<UICard> create(std::optional<int> num = {},
                                        std::optional<suit_type> suit = {},
                                        std::optional<int> origin_num = {});

  std::optional<int> getNum() const { return num; }
  std::optional<suit_type> getSuit() const { return suit; }
  std::optional<int> getOrigin_num() const { return origin_num; }

 private:
  UICard() = default;
  std::optional<int> num;
  std::optional<suit_type> suit;
  std::optional<int> origin_num;
};

}  // namespace zerov
