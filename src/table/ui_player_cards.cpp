// The seat's cards: the hole cards, the cards shown at the showdown and their marks.

#include "core/logging.h"
#include "table/ui_card.h"
#include "table/ui_player.h"

namespace zerov {
namespace {

constexpr char kShade[] = "res/temp/cardback_shadow.png";
constexpr char kFrame[] = "res/temp/card_yellow_box.png";
constexpr std::size_t kMaxCards = 2;
constexpr double kOtherScale = 0.5;
constexpr double kOwnScale = 0.82;
constexpr double kTilt = 9.81;
constexpr double kShownTilt = 12;
constexpr double kShownScale = 0.62;
constexpr double kOwnRaise = 30;
constexpr Seconds kDealFlight = 0.2;
constexpr Seconds kNarrow = 0.02;
constexpr Seconds kWiden = 0.2;
constexpr Seconds kSecondWait = 0.2;
constexpr double kFlat = 0.0001;

// Hole-card places from the seat's place: beside the head, toward the middle, and above the
// name plate, whose first or last letters they would cover.
constexpr Vec2 kLeftCards[] = {{-64, -94}, {-42, -96}};
constexpr Vec2 kRightCards[] = {{42, -94}, {64, -96}};
constexpr Vec2 kOwnCards[] = {{116, -104}, {178, -112}};
// Shown cards over the head, clear of the name plate, their lower part under the hand-result
// plate; the reveal's face-down stand-ins at the same places.
constexpr Vec2 kShownCards[] = {{-26, -74}, {26, -78}};

}  // namespace

bool UIPlayer::own_cards_at_own_places() const { return is_own() && widget_pos_id == kOwnPosition; }

Vec2 UIPlayer::card_place(int index) const {
  const std::size_t at = index <= 1 ? 0 : 1;
  if (own_cards_at_own_places()) return kOwnCards[at];
  // Positions 1 to 3 keep their cards left of the head, 4 to 7 right of it.
  return widget_pos_id <= 3 ? kLeftCards[at] : kRightCards[at];
}

double UIPlayer::card_scale() const { return own_cards_at_own_places() ? kOwnScale : kOtherScale; }

double UIPlayer::card_tilt(int index) const {
  if (index <= 1) return 0;
  return own_cards_at_own_places() ? kTilt : -kTilt;
}

void UIPlayer::place_card(UICard& card, int index) const {
  card.set_position(card_place(index));
  card.set_scale(card_scale());
  card.set_rotation(card_tilt(index));
}

void UIPlayer::add_cards(std::unique_ptr<UICard> card, bool animate) {
  if (is_flod && !is_own()) return;
  if (card_list.size() >= kMaxCards) return;
  const int index = static_cast<int>(card_list.size()) + 1;
  UICard& dealt = seat_node->add(std::move(card), Card_order);
  card_list.emplace_back(dealt);
  place_card(dealt, index);
  // A fold that came before the card lands: the own seat's cards are shaded whenever they come.
  if (is_flod) dealt.addEffectSp(kShade);
  if (!animate) return;
  const Vec2 place = dealt.position();
  Node* root = &dealt;
  while (root->parent()) root = root->parent();
  dealt.set_position(seat_node->from_screen(root->size().centre()));
  dealt.run(act::sequence({act::move_to(kDealFlight, place), act::call([this, &dealt] {
                             if (is_flod && !is_own()) dealt.remove();
                           })}));
}

void UIPlayer::add_open_card(std::optional<int> num, std::optional<suit_type> suit, int index) {
  if (num && suit) {
    if (open_card_list.size() >= kMaxCards) {
      // Kept in the release log and the phone's log file: a third card means the server erred.
      cclogtojava1("seat %d shows two cards already; another is dropped", seat_id);
    } else {
      const std::size_t at = index <= 1 ? 0 : 1;
      UICard& back = temp_open_card_node->add(UICard::create());
      back.set_position(kShownCards[at]);
      back.set_scale(kShownScale);
      if (at == 1) back.set_rotation(kShownTilt);
      back.run(act::sequence({act::scale_to(kNarrow, {kFlat, kShownScale}), act::remove()}));

      const std::size_t shown_at = open_card_list.size();
      UICard& face = temp_open_card_node->add(UICard::create(num, suit));
      face.set_position(kShownCards[shown_at]);
      face.set_scale({kFlat, kShownScale});
      if (shown_at == 1) face.set_rotation(kShownTilt);
      const Seconds wait = kNarrow + (shown_at == 1 ? kSecondWait : 0);
      face.run(act::sequence({act::delay(wait), act::scale_to(kWiden, kShownScale)}));
      open_card_list.emplace_back(face);
    }
  }
  for (const Handle<UICard>& card : card_list) card.remove();
  card_list.clear();
}

void UIPlayer::add_open_card_effect(const std::vector<CardRecord>& cards) {
  const auto in_best = [&cards](const UICard& card) {
    return std::ranges::any_of(cards, [&card](const CardRecord& best) { return card.shows(best); });
  };
  for (std::size_t at = 0; at < open_card_list.size(); ++at) {
    UICard* card = open_card_list[at].get();
    if (!card) continue;
    card->removeEffectSp();
    card->stop_actions();
    card->set_scale(kShownScale);
    card->set_position(kShownCards[at]);
    card->addEffectSp(in_best(*card) ? kFrame : kShade);
  }
  if (!own_cards_at_own_places()) return;
  for (std::size_t at = 0; at < card_list.size(); ++at) {
    UICard* card = card_list[at].get();
    if (!card) continue;
    card->removeEffectSp();
    place_card(*card, static_cast<int>(at) + 1);
    const bool best = in_best(*card);
    card->addEffectSp(best ? kFrame : kShade);
    if (best) card->set_y(card->position().y + kOwnRaise);
  }
}

void UIPlayer::add_open_card_temp_effect(const std::vector<CardRecord>& cards) {
  if (!own_cards_at_own_places()) return;
  for (const Handle<UICard>& card : card_list) {
    if (!card) continue;
    card->removeEffectSp();
    if (std::ranges::any_of(cards, [&card](const CardRecord& best) { return card->shows(best); }))
      card->addEffectSp(kFrame);
  }
}

}  // namespace zerov
