#include "table/card_record.h"

#include <array>

namespace zerov {
namespace {

constexpr int kRanksPerSuit = 13;
constexpr int kCardCount = 52;
constexpr int kTwo = 2;
/// The suits of the code blocks, in block order: diamonds, spades, hearts, clubs.
constexpr std::array kBlockSuits{suit_type::Diamonds, suit_type::Spades, suit_type::Hearts,
                                 suit_type::Clubs};

}  // namespace

std::optional<CardRecord> card_record(std::int64_t code) {
  if (code < 0 || code >= kCardCount) return std::nullopt;
  const int card = static_cast<int>(code);
  return CardRecord{.num = card % kRanksPerSuit + kTwo,
                    .suit = kBlockSuits[card / kRanksPerSuit],
                    .origin_num = card};
}

}  // namespace zerov
