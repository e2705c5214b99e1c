#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "core/game_data.h"
#include "engine/geometry.h"
#include "engine/node.h"

namespace zerov {

class UICard;

/// The widget of one occupied seat. This is the table's minimal seat: the name, the stack and
/// the hole cards at the seat's place, with the operations that the table calls; the seat widget
/// proper replaces it.
class UIPlayer : public Cloneable<UIPlayer> {
 public:
  static std::unique_ptr<UIPlayer> create(std::int64_t user_id, int seat_id, int widget_pos_id,
                                          Chips chip, std::string name, Chips coins, int vip_level);

  const std::string& get_name() const { return name; }
  std::int64_t get_useid() const { return user_id; }
  int get_seat_id() const { return seat_id; }
  int get_pos_id() const { return widget_pos_id; }
  void set_pos_id(int position);
  void set_statu(int value) { statu = value; }
  int get_statu() const { return statu; }
  bool get_is_flod() const { return is_flod; }
  bool get_AllIn() const { return is_allin; }
  bool get_sng_out() const { return is_sng_out; }
  void set_coins(Chips value) { coins = value; }
  void set_statu_text(std::optional<std::string> text, std::optional<Color> colour = {});
  void set_money_text(std::optional<Chips> amount);
  void set_Banker(bool on);
  void set_AllIn(bool on);
  void set_Blind(bool on, int kind) { (void)on, (void)kind; }
  void set_head_image(const std::string& photo) { this->photo = photo; }
  const std::string& get_head_image() const { return photo; }
  void set_half_Opacity(bool on);
  void add_cards(std::unique_ptr<UICard> card, bool animate = true);
  int get_card_size() const { return cards; }

  Chips get_chip() const { return chip; }
  void set_chip(Chips value) { chip = value; }
  void set_all_chip(std::optional<Chips> value);
  Chips get_all_chip() const { return all_bet_chip; }
  Chips get_round_chip() const { return round_chip; }
  void set_cur_chip(Chips amount);
  void flod_card(bool animate = true);
  void restart();
  /// Marks the seat out of the sit-and-go, which resets it: an out seat keeps no cards.
  void set_lose(bool on);
  void remove() {}

 private:
  UIPlayer() = default;

  std::int64_t user_id = 0;
  int seat_id = 0;
  int widget_pos_id = 0;
  Chips chip = 0;
  Chips coins = 0;
  Chips all_bet_chip = 0;
  Chips round_chip = 0;
  std::string name;
  std::string photo;
  int statu = 2;
  int cards = 0;
  bool is_flod = false;
  bool is_allin = false;
  bool is_sng_out = false;
};

}  // namespace zerov
