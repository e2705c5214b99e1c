/*
 * Builds a card as a coloured rectangle, with the rank as a number in its middle when the card is
 * known.
 */
#include "table/ui_card.h"

#include <string>

#include "engine/label.h"

namespace zerov {
namespace {

constexpr Size kCardSize{88, 120};
constexpr Color kFace{250, 250, 245};
constexpr Color kBack{40, 70, 160};
constexpr double kRankSize = 40;

}  // namespace

std::unique_ptr<UICard> UICard::create(std::optional<int> num, std::optional<suit_type> suit,
                                       std::optional<int> origin_num) {
  // The constructor is private, so `std::make_unique` could not reach it.
  std::unique_ptr<UICard> card(new UICard);
  card->num = num;
  card->suit = suit;
  card->origin_num = origin_num;
  card->set_size(kCardSize);
  // A rank without a suit, or a suit without a rank, shows the back, yet the card still keeps the
  // value it was given.
  const bool face = num && suit;
  card->set_background(face ? kFace : kBack);
  if (face) {
    // The suit is stored but not drawn.
    auto& rank = card->emplace<Label>(std::to_string(*num), kRankSize);
    rank.set_color(kBlack);
    rank.set_position({kCardSize.width / 2, kCardSize.height / 2});
  }
  return card;
}

}  // namespace zerov
