#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "poker/cards.h"

namespace zerov {

/// Cards written as rank and suit, "Ah Td 2c", for tables of cases: ranks 2-9, T, J, Q, K, A;
/// suits d, s, h, c.
inline std::vector<int> cards(std::string_view text) {
  constexpr std::string_view kRanks = "23456789TJQKA";
  constexpr std::string_view kSuits = "dshc";
  std::vector<int> codes;
  for (std::size_t i = 0; i + 1 < text.size(); i += 3) {
    const auto rank = kRanks.find(text[i]);
    const auto suit = kSuits.find(text[i + 1]);
    if (rank == kRanks.npos || suit == kSuits.npos) throw std::invalid_argument(std::string(text));
    codes.push_back(card_code(static_cast<int>(rank) + kTwo, static_cast<Suit>(suit)));
  }
  return codes;
}

}  // namespace zerov
