#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/game_data.h"
#include "engine/geometry.h"
#include "engine/image.h"
#include "engine/label.h"
#include "engine/node.h"
#include "poker/cards.h"
#include "table/seats.h"

namespace zerov {

class UICard;

/// Where a seat's head stands, from the seat's place; the own seat's bigger head lower still.
inline constexpr Vec2 kHeadCentre{0, -88};

/// The icon of a bet of that size, a frame of the chip sheet: purple up to 10, then orange,
/// black, green1, green, red, and blue above a million.
std::string get_chip_tex(Chips amount);
/// The chips that a bet launches: one for every two big blinds, plus one, at most 7; 7 while the
/// big blind is 0.
int get_chip_num(Chips amount, Chips big_blind);
/// A status text as a seat shows it: past 12 bytes, cut after the character that the 12th byte
/// falls in, and "..." added.
std::string seat_status_text(std::string_view text);

/// The widget of one occupied seat. It stands at its screen position and hangs below that point:
/// the head, then the plate with the name and the stack. The table drives it; it sends nothing
/// and calls the table back through nothing but `SeatHost`, and the table polls its two
/// completion flags to wait for its chips.
class UIPlayer : public Node {
 public:
  /// The drawing order inside the seat body.
  enum ZOrder_list : int {
    WinEffect_order = 1,
    Headclip_order = 2,
    Border_order = 3,
    TimeProgress_order = 4,
    FlodImage_order = 4,
    Vip_order = 5,
    SNGOut_order = 6,
    Plate_order = 7,
    Opencard_order = 8,
    Card_order = 10,
    /// The hand-result plate reads whole over the seat's card backs.
    Patterns_order = 11,
    Mark_order = 12,
    ChipNode_order = 20,
    FaceNode_order = 200,
  };

  static std::unique_ptr<UIPlayer> create(std::int64_t user_id, int seat_id, int widget_pos_id,
                                          Chips chip, std::string name, Chips coins,
                                          std::optional<int> vip_level = {});
  ~UIPlayer() override;

  // Identity and texts (ui_player.cpp)

  const std::string& get_name() const { return name; }
  std::int64_t get_useid() const { return user_id; }
  int get_seat_id() const { return seat_id; }
  int get_pos_id() const { return widget_pos_id; }
  /// Re-lays the seat for a screen position 1 to 7.
  void set_pos_id(int position);
  void set_statu(int value) { statu = value; }
  /// 2 waiting for the next hand, 3 in the hand; nothing until the table sets it.
  std::optional<int> get_statu() const { return statu; }
  bool get_is_flod() const { return is_flod; }
  bool get_AllIn() const { return is_allin; }
  bool get_sng_out() const { return is_sng_out; }
  void set_coins(Chips value) { coins = value; }
  Chips get_coins() const { return coins; }
  /// The status line: the text, cut to 12 bytes, and the colour when given.
  void set_statu_text(std::optional<std::string> text, std::optional<Color> colour = {});
  /// The stack line in short form.
  void set_money_text(std::optional<Chips> amount);
  /// The own hand's running name over the own seat.
  void set_temp_text(const std::string& text, std::optional<Color> colour = {});
  /// The plate that names the hand at the showdown.
  void set_patters_text(const std::string& text);
  void set_Banker(bool on);
  void set_AllIn(bool on);
  /// The seat shows no blind mark.
  void set_Blind(bool on, int kind) { (void)on, (void)kind; }
  /// The head picture by the path that the user record carries, below the head-picture base.
  void set_head_image(const std::string& photo);
  const std::string& get_head_image() const { return photo; }
  /// Opens the player card of the head's user, but at the tutorial table.
  void head_touch_fun(Node& tapped);
  void set_half_Opacity(bool on);
  /// Whether this is the own seat now: its seat is the table's own.
  bool is_own() const;
  /// The head's centre on the screen, where won chips fly.
  Vec2 head_point() const;
  /// The seat body, where the table puts its turn ring ("progress").
  Node& seat() const { return *seat_node; }
  /// The head's size: 173 on the own seat, 131 on the others.
  double head_side() const;

  // Cards (ui_player_cards.cpp)

  /// Deals a hole card; a folded seat of another player takes none, and none past the second.
  void add_cards(std::unique_ptr<UICard> card, bool animate = true);
  int get_card_size() const { return static_cast<int>(card_list.size()); }
  const std::vector<Handle<UICard>>& get_cards() const { return card_list; }
  const std::vector<Handle<UICard>>& get_open_cards() const { return open_card_list; }
  /// Turns one of the seat's cards face up (index 1 or 2); the hole cards go in any case.
  void add_open_card(std::optional<int> num, std::optional<suit_type> suit, int index);
  /// The showdown: the cards of the winning five framed, the others dimmed.
  void add_open_card_effect(const std::vector<CardRecord>& cards);
  /// The own hole cards that make the running hand, framed.
  void add_open_card_temp_effect(const std::vector<CardRecord>& cards);

  // Chips and effects (ui_player_chips.cpp)

  Chips get_chip() const { return chip; }
  void set_chip(Chips value) { chip = value; }
  /// The stack grows by the amount, never below 0, and the stack line shows it.
  void add_and_use_chip(Chips amount);
  /// A bet: chips fly onto the seat's stack; `from_stack` takes the amount off the stack too.
  void bet_chip(Chips amount, bool from_stack);
  void set_all_chip(std::optional<Chips> value);
  Chips get_all_chip() const { return all_bet_chip; }
  Chips get_round_chip() const { return round_chip; }
  /// The street's bet without animation.
  void set_cur_chip(Chips amount);
  bool bet_chip_complete() const { return is_bet_complete; }
  /// Sends the chips of the street that has just ended into the pot, and starts the next street's
  /// bet at 0; a bet that comes before they have flown stays in front of the seat.
  void collect_chip();
  bool collect_complete() const { return is_collect_complete; }
  void flod_card(bool animate = true);
  void set_lose(bool out);
  /// The winner's glow, the stack grown, and the amount rising over the seat.
  void win_chip(Chips amount);
  /// The speech bubble.
  void talk(const std::string& text);
  /// The emoticon "res/face/fN.png"; false when there is none.
  bool show_face(int number);
  /// Clears the seat for the next hand, keeping the player, the stack and the marks.
  void restart();
  /// Cancels the seat's two timers, before the table detaches it.
  void remove();

 private:
  UIPlayer() = default;
  void find_nodes();
  void place_parts();
  void place_bet_label();
  void place_vip();
  void place_bubble();
  /// The bubble at its place, moved down as far as the window's top edge asks.
  void place_bubble_in_window();
  void place_card(UICard& card, int index) const;
  Vec2 card_place(int index) const;
  double card_scale() const;
  double card_tilt(int index) const;
  bool own_cards_at_own_places() const;
  Vec2 stack_place(std::size_t height) const;
  void show_chip(Chips amount, bool animated);
  void put_bet_label_up(bool fade);
  void launch_bet_chip();
  void collect_step();
  void clear_chips();
  void set_Flod_statu();
  /// The hole cards that a fold sends to the middle of the table go at once.
  void end_fold_flights();
  void win_effect();

  std::int64_t user_id = 0;
  int seat_id = 0;
  int widget_pos_id = 0;
  std::string name;
  Chips chip = 0;
  Chips coins = 0;
  int vip_level = 0;
  std::optional<int> statu;
  Chips round_chip = 0;
  Chips all_bet_chip = 0;
  bool is_allin = false;
  bool is_flod = false;
  bool is_sng_out = false;
  std::string photo;
  std::vector<Handle<UICard>> card_list;
  std::vector<Handle<UICard>> open_card_list;
  std::vector<Handle<Image>> chip_list;
  /// The chips of a street that has ended, on their way to the pot; a bet of the next street
  /// starts a stack of its own beside them.
  std::vector<Handle<Image>> collect_list;
  int flying_collected = 0;
  /// Bet chips launched and not yet landed.
  int flying_bets = 0;
  bool is_chipwidget_show = false;
  int need_show_chip = 0;
  int cur_show_chip = 0;
  bool is_bet_complete = true;
  bool is_collect_complete = true;
  Timer schedule_effect_chip;
  Timer schedule_collect_chip;

  Handle<Node> seat_node;
  Handle<Image> head;
  Handle<Image> head_widget;
  Handle<Label> text;
  Handle<Label> money;
  Handle<Image> plate;
  Handle<Image> bet;
  Handle<Image> bet_icon;
  Handle<Label> bet_num;
  Handle<Node> chip_node;
  Handle<Image> patterns;
  Handle<Label> patterns_text;
  Handle<Label> temp_patterns;
  Handle<Image> temp_back;
  Handle<Image> flod;
  Handle<Image> vip;
  Handle<Image> banker;
  Handle<Image> all_in;
  Handle<Node> blind;
  Handle<Image> out;
  Handle<Image> chat;
  Handle<Node> chat_clip;
  Handle<Node> temp_open_card_node;
  Handle<Node> glow;
};

}  // namespace zerov
