#include "table/ui_player.h"

#include "core/text_util.h"
#include "engine/image.h"
#include "engine/label.h"
#include "table/seats.h"
#include "table/ui_card.h"

namespace zerov {
namespace {

constexpr double kNameSize = 22;
constexpr double kNameY = -60;
constexpr double kStackY = -86;
constexpr double kCardGap = 22;
constexpr double kCardScale = 0.45;
constexpr Vec2 kFirstCard{30, -10};
constexpr double kWaitingOpacity = 80;

Label& label(Node& seat, const char* name, double y) {
  auto& text = seat.emplace<Label>("", kNameSize);
  text.set_name(name);
  text.set_position({0, y});
  return text;
}

}  // namespace

std::unique_ptr<UIPlayer> UIPlayer::create(std::int64_t user_id, int seat_id, int widget_pos_id,
                                           Chips chip, std::string name, Chips coins,
                                           int vip_level) {
  (void)vip_level;
  std::unique_ptr<UIPlayer> player(new UIPlayer);
  player->user_id = user_id;
  player->seat_id = seat_id;
  player->chip = chip;
  player->name = std::move(name);
  player->coins = coins;
  auto& head = player->emplace<Image>("res/temp/men_oneself.png");
  head.set_name("head");
  label(*player, "name", kNameY);
  label(*player, "money", kStackY);
  player->set_pos_id(widget_pos_id);
  return player;
}

void UIPlayer::set_pos_id(int position) {
  widget_pos_id = position;
  set_position(seat_place(position));
}

void UIPlayer::set_statu_text(std::optional<std::string> text, std::optional<Color> colour) {
  auto* line = dynamic_cast<Label*>(get_child("name"));
  if (!line) return;
  if (text) line->set_text(*text);
  if (colour) line->set_color(*colour);
}

void UIPlayer::set_money_text(std::optional<Chips> amount) {
  if (auto* line = dynamic_cast<Label*>(get_child("money"))) {
    line->set_text(conventNumToStingWith2(amount.value_or(0)).text);
  }
}

void UIPlayer::set_Banker(bool on) { (void)on; }

void UIPlayer::set_AllIn(bool on) { is_allin = on; }

void UIPlayer::set_half_Opacity(bool on) {
  if (Node* head = get_child("head")) head->set_opacity(on ? kWaitingOpacity : 255);
}

void UIPlayer::add_cards(std::unique_ptr<UICard> card, bool animate) {
  (void)animate;
  card->set_scale(kCardScale);
  card->set_position({kFirstCard.x + kCardGap * cards, kFirstCard.y});
  add(std::move(card));
  ++cards;
}

void UIPlayer::set_all_chip(std::optional<Chips> value) {
  if (value) all_bet_chip = *value;
}

void UIPlayer::set_cur_chip(Chips amount) { round_chip = amount; }

void UIPlayer::flod_card(bool animate) {
  (void)animate;
  is_flod = true;
}

void UIPlayer::restart() {
  is_flod = false;
  is_allin = false;
  round_chip = 0;
  all_bet_chip = 0;
}

void UIPlayer::set_lose(bool on) {
  is_sng_out = on;
  if (on) restart();
}

}  // namespace zerov
