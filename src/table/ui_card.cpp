#include "table/ui_card.h"

#include <array>
#include <string_view>

#include "table/widget_layout.h"

namespace zerov {
namespace {

constexpr char kLayout[] = "res/ui/UICard/UICard_1";
constexpr char kEffectName[] = "effect";
constexpr int kJack = 11;
constexpr int kKing = 13;
constexpr int kTen = 10;
/// A court panel stands a little higher and to the right of where the big suit would.
constexpr Vec2 kCourtPlace{61, 43};
constexpr std::array<std::string_view, 4> kFaceLetters{"J", "Q", "K", "A"};

std::string rank_text(int num) {
  return num <= kTen ? std::to_string(num) : std::string(kFaceLetters[num - kJack]);
}

bool is_red(suit_type suit) { return suit == suit_type::Diamonds || suit == suit_type::Hearts; }

}  // namespace

int picture_number(suit_type suit) {
  switch (suit) {
    case suit_type::Spades: return 1;
    case suit_type::Hearts: return 2;
    case suit_type::Clubs: return 3;
    case suit_type::Diamonds: return 4;
  }
  return 1;
}

CardPictures card_pictures(int num, suit_type suit) {
  const std::string number = std::to_string(picture_number(suit));
  const std::string rank = rank_text(num);
  const bool court = num >= kJack && num <= kKing;
  return {.num = (is_red(suit) ? "red_" : "black_") + rank + ".png",
          .s_suit = "card_type_" + number + ".png",
          .b_suit =
              court ? "people_" + number + "_" + rank + ".png" : "card_type_big_" + number + ".png",
          .court = court};
}

std::unique_ptr<UICard> UICard::create(std::optional<int> num, std::optional<suit_type> suit,
                                       std::optional<int> origin_num) {
  auto card = std::make_unique<UICard>();
  adopt_layout(*card, kLayout);
  card->num = num;
  card->suit = suit;
  card->origin_num = origin_num;

  Node& root = *card;
  if (num && suit) {
    const CardPictures pictures = card_pictures(*num, *suit);
    Node& face = root.child("back");
    face.child<Image>("num").set_picture(pictures.num);
    face.child<Image>("s_suit").set_picture(pictures.s_suit);
    auto& big = face.child<Image>("b_suit");
    big.set_picture(pictures.b_suit);
    if (pictures.court) big.set_position(kCourtPlace);
    face.set_visible(true);
  } else {
    root.child("back_none").set_visible(true);
  }
  return card;
}

std::unique_ptr<UICard> UICard::create(const CardRecord& card) {
  return create(card.num, card.suit, card.origin_num);
}

void UICard::addEffectSp(const std::string& path) {
  removeEffectSp();
  auto overlay = std::make_unique<Image>(path);
  overlay->set_name(kEffectName);
  overlay->set_position(kSize.at({0.5, 0.5}));
  add(std::move(overlay), 1);
}

void UICard::removeEffectSp() { remove_child(kEffectName); }

std::string UICard::effect() const {
  Node* overlay = get_child(kEffectName);
  return overlay ? overlay->picture() : std::string();
}

}  // namespace zerov
