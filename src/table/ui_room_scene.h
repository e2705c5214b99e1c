#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "core/game_data.h"
#include "core/panel.h"
#include "engine/node.h"
#include "engine/timer.h"
#include "platform/audio.h"
#include "poker/cards.h"
#include "table/join_args.h"

class game;

namespace zerov {

class Label;
class Slider;
class UICard;
class UIChipPool;
class UIPlayer;
struct UserRecord;

/// A touch on a menu entry: the touched node, absent for the device back key, and the phase.
struct MenuEvent {
  Node* target = nullptr;
  Touch::Phase name = Touch::Phase::Ended;
};

/// A seat still in at the showdown: its best five cards and their pattern.
struct ShowdownRecord {
  int id = 0;                      ///< the seat
  std::vector<int> max_five_card;  ///< card codes
  int max_card_patterns = 0;       ///< 0 high card ... 9 royal flush
};

/// One share of the payout queue.
struct PayoutRecord {
  int id = 0;  ///< the winning seat
  Chips money = 0;
  int pool_id = 1;  ///< the pot, 1 the main pot
};

/// Hole cards turned face up at the hand's end.
struct ShownHand {
  int id = 0;              ///< the seat
  std::vector<int> cards;  ///< card codes
};

/// A board card waiting to be turned over.
struct BoardFlip {
  int num = 0;
  suit_type suit = suit_type::Clubs;
  int pos_id = 0;  ///< board slot 1 to 5
  int origin_num = 0;
};

/// One line of the table's chat history.
struct ChatEntry {
  std::string name;
  std::int64_t user_id = 0;
  std::string str;
};

/// The poker table: its screen and its one state record. Every operation of the table works on
/// these fields by name; the operations lie in several files by topic:
///
/// | file                          | topic                                                  |
/// |-------------------------------|--------------------------------------------------------|
/// | ui_room_scene.cpp             | life, defaults, entering (`init_room`), caption, total |
/// | ui_room_scene_seats.cpp       | seats, rotation, sit-down, leaving seats, `restart`    |
/// | ui_room_scene_pots.cpp        | the pot list and the landing point of collected bets   |
/// | ui_room_scene_dealing.cpp     | the hand's start, the deal and the turns               |
/// | ui_room_scene_betting.cpp     | the action bar and the betting arithmetic              |
/// | ui_room_scene_preaction.cpp   | pre-actions and showing the own cards                  |
/// | ui_room_scene_payout.cpp      | streets, showdown and payout                           |
/// | ui_room_scene_standup.cpp     | standing up, top-up results, buy-in limits, resume     |
/// | ui_room_scene_menu.cpp        | the menu, the chart, chat and settings buttons, leaving|
/// | ui_room_scene_sng.cpp         | sit-and-go results at the table                        |
/// | ui_room_scene_chat.cpp        | incoming chat lines                                    |
///
/// The table counts as shown while a panel named "UIRoomScene" is on the panel layer; every
/// handler and timer of the table tests `is_up()` and does nothing otherwise. Seats are numbered
/// 1 to 7 by the server; screen positions 1 to 7 run clockwise from the top right, 4 being the
/// bottom centre (see table/seats.h). All coordinates are those of the table background `back`,
/// 1280 by 960 units with the origin at its bottom left, centred on the screen.
class UIRoomScene : public Panel {
 public:
  UIRoomScene();
  ~UIRoomScene() override;

  // Constants

  /// The action codes, the same numbers as the server's `button_list`.
  enum speak_type : int { Raise = 1, Call = 2, Check = 3, AllIn = 4, Flod = 5 };
  /// The states of the action bar's raise slider.
  enum raise_type : int {
    None_multiple = 0,   ///< a bet or raise below the whole stack
    Allin_multiple = 5,  ///< the slider stands at the whole stack
  };
  /// The full think time of one turn, in seconds.
  static constexpr int speak_all_time = 12;
  /// The street number of a hand's last collection, which its end sets.
  static constexpr int kHandEndStreet = 5;
  /// The seats of a table.
  static constexpr int kSeats = 7;
  /// Board slots 1 to 5 (index 0 is slot 1): the flop, the turn, the river.
  static constexpr std::array<Vec2, 5> table_card_pos{
      {{428, 478}, {534, 478}, {640, 478}, {746, 478}, {852, 478}}};

  // ---------------------------------------------------------------------------------------------
  // Life of the table (ui_room_scene.cpp)

  /// Opens the table with the arguments of the joining screen; the tutorial passes only
  /// `is_guide`. Sends nothing; only logs while the table is shown.
  void show(const JoinArgs& args = {});
  /// Removes the panel and runs `remove_fun`; only logs while the table is not shown.
  void hide() override;
  /// The back key: leaving, as the menu's "back to the lobby" entry.
  void key_back() override;
  /// The tear-down at every scene change: seat widgets and the table's timers go.
  void remove_fun() override;

  /// Builds the table from the room state (cmd 14) when the player enters.
  void init_room(const game& msg);
  /// The room caption; nothing at the tutorial and tournament tables.
  void show_room_info();
  /// Shows the room and the blinds over the table; where the dealer's head reaches the caption
  /// (a short window), the two halves stand either side of the dealer.
  void set_room_caption(Label& caption, const std::string& room_part,
                        const std::string& blinds_part);
  /// Shows the hand's total in short form; 0 or less hides it.
  void set_total_chip_text(Chips num);
  /// After the own balance changed; the table shows no balance of its own.
  void updata_gold();
  /// Card codes to card records, in order; codes outside 0 to 51 are skipped with a log line.
  std::vector<CardRecord> revent_cards(std::span<const int> codes) const;
  /// The same for codes as decimal texts; a piece that is no code is skipped.
  std::vector<CardRecord> revent_cards(std::span<const std::string> codes) const;

  // ---------------------------------------------------------------------------------------------
  // Seats, rotation and sit-down (ui_room_scene_seats.cpp)

  /// Seats one player from a user record at a screen position. A record for a seat that already
  /// holds a widget replaces that widget; a bad record is skipped with a log line.
  void add_player(std::span<const std::string> record, int position, bool running = false);
  /// The sit-down result (cmd 22); the tutorial passes a successful one of its own.
  void sit_down(const game& msg);
  /// A player left the table (cmd 12).
  void exit(const game& msg);
  /// Turns every seat widget so that the own seat is at position 4, and keys the seats of the
  /// running hand anew by their new positions.
  void ajust_player_pos();
  /// Redraws the buttons on free seats; after every change of the seats.
  void updata_btn_sitdown();
  void updata_btn_invite();
  /// The lowest free seat, none when all seven are taken.
  std::optional<int> get_idle_seat() const;
  /// Clears the table for the next hand; nothing while a hand runs.
  void restart();
  /// The screen position of a seat in the current view (turned by `ajust_factor`).
  int position_of(int seat) const;
  /// The own seat's widget, when seated.
  UIPlayer* own_player() const;
  /// The tap on a free seat's sit-down button: the buy-in panel, or the quick shop when the
  /// balance is below the minimum buy-in.
  void btn_sitdown_touch(int seat);

  // ---------------------------------------------------------------------------------------------
  // The pot list (ui_room_scene_pots.cpp)

  /// Builds or grows the pots from a pot list, main pot first.
  void updata_chip_pool(std::span<const Chips> pool_list);
  /// Where a seat's collected bets fly, in scene coordinates.
  Vec2 get_chip_moveend();
  /// Stops every timed action on the pot layer, the total box and the table background.
  void remove_action();

  // ---------------------------------------------------------------------------------------------
  // Hand start, dealing and turns (ui_room_scene_dealing.cpp)

  /// A hand starts (cmd 3).
  void start_game(const game& info);
  /// Deals the hand's hole cards; `args` holds the own two codes or nothing.
  void catch_card(std::span<const int> args);
  /// The turn of seat `id` starts; `time` in milliseconds (20000 when absent); `button_list`
  /// absent when entering a running hand.
  void player_start_speak(int id, std::optional<int> time = std::nullopt,
                          std::optional<std::vector<int>> button_list = std::nullopt);
  /// Turns the spotlight towards a seat widget; its visibility stays as it is.
  void aim_light(const UIPlayer& player);
  /// The server reports the action `speak_type` of seat `id`; `money` is what it adds to the
  /// seat's street bet.
  void player_end_speak(int id, int speak_type, Chips money);
  /// The own seat's turn runs: from its start until the own action is reported, another seat's
  /// turn starts, the street or the hand ends, or a resume names another seat or none. Only then
  /// is the action bar up, taken back up, or a choice made in advance played.
  bool own_turn() const;
  /// Bet bookkeeping of cmds 4, 5 and 6, before `player_end_speak`.
  void updata_round_chip(Chips money, int id, int speak_type);
  void updata_round_num(int num);
  /// Whether the list holds the action code.
  bool btn_can_do(std::span<const int> button_list, int value) const;
  /// The own-hand hint.
  void updata_my_patterns();
  /// The pattern and the codes of the best hand of 2 to 7 card codes.
  std::pair<int, std::vector<int>> getPatterns(std::span<const int> list) const;
  /// Frames the board cards that are among `show_cards`; an empty list clears every frame.
  void table_card_temp_effect(std::span<const CardRecord> show_cards);

  // ---------------------------------------------------------------------------------------------
  // Action bar and betting (ui_room_scene_betting.cpp)

  void show_speakstatu_btn(std::span<const int> button_list);
  void hide_speakstatu_btn();
  void btn_flod_touch();
  void btn_call_touch();
  void btn_check_touch();
  void btn_allin_touch();
  void btn_raise_touch();
  /// The amount to call plus `round_raise_chip`, not capped.
  Chips get_min_raise() const;
  void updata_slider_widget(raise_type state);
  void slider_event(Slider& slider);
  /// The quick bets before and from the flop.
  void updata_shortcut1();
  void updata_shortcut2();
  void x3_blind_touch();
  void x4_blind_touch();
  void x5_blind_touch();
  void half_pot_touch();
  void two_third_touch();
  void double_pot_touch();

  // ---------------------------------------------------------------------------------------------
  // Pre-actions and showing cards (ui_room_scene_preaction.cpp)

  void show_prespeakstatu_btn();
  void hide_prespeakstatu_btn();
  void updata_prespeakstatu_btn();
  /// Clears the choice and the toggles.
  void reset_prespeakstatu();
  /// Unselects every toggle only.
  void reset_btn_prespeakstatu();
  void precheckflod_event(bool selected);
  void precheck_event(bool selected);
  void preanyrasie_event(bool selected);
  void precallnum_event(bool selected);
  void preflod_event(bool selected);
  /// The per-frame tick of the pre-action timer.
  void schedule_pre_speakstatu(Seconds dt);
  void show_btn_pre_showcard(bool visible);
  void show_btn_showcard(bool visible);
  void preshowcard_event(bool selected);
  void btn_show_card_touch();
  void reset_showcard();
  /// A seat shows its hole cards (cmd 30).
  void show_card(const game& msg);

  // ---------------------------------------------------------------------------------------------
  // Streets, showdown and payout (ui_room_scene_payout.cpp)

  /// A street ends: the bets fly into the pots. Street 5 is the hand's end.
  void round_over(int round_num, std::span<const Chips> pool_list);
  void add_Flop(std::span<const int> list);
  void add_Rurn(std::span<const int> list);
  void add_River(std::span<const int> list);
  /// The showdown (cmd 9).
  void open_Card(const game& args);
  /// The hand's end (cmd 10).
  void game_over(const game& info);
  /// At the hand's end: keeps the shown hole cards for the show list and turns them up on the
  /// other players' seats.
  void open_hole_cards(const game& info);
  /// Every seat of the hand has finished its bet animation, or its collect animation.
  bool player_bet_complete() const;
  bool player_chip_complete() const;
  void table_card_effect(std::span<const CardRecord> best_five_cards);
  void schedule_open_desk_card();
  void schedule_allocation_chip();

  // ---------------------------------------------------------------------------------------------
  // Standing up, top-up results, buy-in limits and reconnection (ui_room_scene_standup.cpp)

  /// A seat stood up (cmd 23).
  void player_stand_up(int seat, int return_code, Chips value);
  void myself_stand_up();
  /// The top-up result (cmd 24).
  void add_chip(const game& message);
  /// The quick-start reply (cmd 17): removes the wait indicator.
  void quick_start_return(const game& message);
  /// The watch reply (cmd 25): nothing.
  void change_room(const game& message);
  /// The buy-in limits for the buy-in panel: minimum and maximum.
  std::pair<Chips, Chips> get_setting_args() const;
  /// The minimum buy-in of the table shown last; none before the first table of the run.
  std::optional<Chips> shown_min_chip() const;
  /// After a purchase, while the table is shown: with a balance of at least the minimum buy-in,
  /// sits down at the lowest free seat with the minimum (cmd 22 with `value` 0; the server adds
  /// the minimum), or sends nothing when every seat is taken. False when the balance is short.
  bool sit_after_purchase();
  /// Asks the server for the table's state after a reconnection (cmd 18).
  void send_resume();
  /// The resume reply (cmd 18).
  void resume(const game& message);

  // ---------------------------------------------------------------------------------------------
  // Menu and leaving (ui_room_scene_menu.cpp)

  /// Closes the open overlays: chart, menu, chat, invitations, raise controls.
  void back_touch();
  void btn_unfold_touch();
  void btn_backmain_touch(const MenuEvent& event);
  /// Leaves the table: cmd 12, the lobby (and the room picker when entered from it).
  void click_back(bool need_updata = true);
  void btn_change_touch(const MenuEvent& event);
  void click_change();
  void btn_downandup_touch(const MenuEvent& event);
  void btn_cardtype_touch();
  void btn_chat_touch();
  void btn_set_touch();

  // ---------------------------------------------------------------------------------------------
  // Sit-and-go at the table (ui_room_scene_sng.cpp)

  /// A player is knocked out (cmd 101).
  void sng_lose(const game& message);
  /// The result (cmd 102).
  void game_over_knockout(const game& message);
  /// The blinds rise (cmd 103).
  void sng_add_blind(const game& message);
  void schedule_sng_other_lose();
  void schedule_sng_lose();
  void schedule_sng_win();
  void schedule_sng_observe_over();

  // ---------------------------------------------------------------------------------------------
  // Chat (ui_room_scene_chat.cpp)

  /// An accepted chat line of seat `index`.
  void chat(int index, const std::string& msg);

  // =============================================================================================
  // The state record. Defaults are set when the panel is built, at every entry into a table;
  // a field marked "kept" keeps its value from earlier visits. "Reset" fields are cleared by
  // `restart` before each hand.

  // The room
  bool is_guide = false;                 ///< the tutorial table
  bool is_sng = false;                   ///< a sit-and-go table
  int sng_room = 0;                      ///< kept; the sit-and-go level, a `dbs_sng` row
  bool is_mtt = false;                   ///< kept; a tournament table
  int mtt_room = 0;                      ///< kept
  bool retrun_room_list = false;         ///< kept; leaving reopens the room picker
  std::optional<int> retrun_room_level;  ///< kept; the picker's tier, 11 to 13
  int room = 0;                          ///< kept; as the server reported it
  int desk = 0;                          ///< kept; the table within the room
  Chips min_chip = 0;                    ///< the minimum buy-in
  Chips max_chip = 0;                    ///< the maximum buy-in; 0 no limit
  Chips s_blind_chip = 0;                ///< the small blind
  Chips b_blind_chip = 0;                ///< the big blind, twice the small

  // The hand
  bool is_game = false;                ///< a hand is running
  int round_num = 0;                   ///< reset; 1 pre-flop, 2 flop, 3 turn, 4 river, 5 collecting
  Chips all_chip = 0;                  ///< reset; the pots plus the street's bets
  Chips round_chip = 0;                ///< reset; the highest bet of the street
  Chips round_raise_chip = 0;          ///< reset; the largest bet or raise step of the street
  Chips min_rasie_chip = 0;            ///< reset; the own minimum raise
  std::optional<Chips> cur_raise_num;  ///< kept; the raise chosen on the slider
  int speak_id = 0;                    ///< reset; the seat whose turn it is, 0 none
  std::vector<int> button_list;        ///< reset; the actions allowed in this turn
  /// Reset; screen position to seat number, for the seats dealt into the hand.
  std::map<int, int> bein_player_list;
  std::map<int, ShowdownRecord> unfold_player_list;  ///< reset; by seat
  std::vector<PayoutRecord> win_player_list;         ///< reset; the payout queue
  std::map<int, ShownHand> open_show_list;           ///< reset; by seat
  std::map<int, Handle<UICard>> desk_cards;          ///< reset; board slot 1 to 5 to card
  std::deque<BoardFlip> schedule_desk_cards;         ///< board cards waiting to turn
  std::map<int, Handle<UIChipPool>> chip_pool_list;  ///< reset; pot number to pot
  std::vector<CardRecord> card_list;                 ///< the own hole cards

  // The seats
  std::map<int, Handle<UIPlayer>> sit_player_list;  ///< seat to widget, every seated player
  std::map<int, bool> idle_seat_list;               ///< seats 1 to 7: true while free
  std::vector<Handle<>> btn_sitdown_list;
  std::vector<Handle<>> btn_invite_list;
  int ajust_factor = 0;        ///< the seat the view is turned around; 0 not turned
  std::optional<int> seat_id;  ///< the own seat; none while watching
  bool is_stand = true;        ///< watching

  // Pre-actions; at most one flag is true
  bool is_pre_checkflod = false;
  bool is_pre_check = false;
  bool is_pre_callany = false;
  bool is_pre_flod = false;
  bool is_pre_callnum = false;
  Chips cur_precall_num = 0;        ///< the call amount on the call-amount toggle
  Seconds pre_speakstatu_time = 0;  ///< time counted by the pre-action timer
  bool is_pre_showcard = false;     ///< reset; the show-cards checkbox is ticked

  // Progress
  int play_count = 0;  ///< hands started while seated
  int ranking = 1;     ///< the own place in a sit-and-go
  bool is_sng_game = false;
  bool is_sng_over = false;
  std::vector<Handle<UIPlayer>> wait_sng_out_list;  ///< seats to mark out after the payout
  std::vector<ChatEntry> chat_list;                 ///< the chat of this visit

  // The deal; kept
  int need_times = 0;
  int cur_times = 0;
  int pos_id = 0;
  /// The seat the view was turned around when the deal started: its steps walk the positions of
  /// that view, so that a sit-down during the deal, which turns the seats, skips none of them.
  int deal_turn = 0;
  std::optional<SoundId> cut_time_sound_id;  ///< kept; the countdown sound

  // Timers; each false while not running
  Timer _schedule_pre_speakstatu;
  Timer schedule_open_desk_card_;
  Timer allocation_chip;  ///< present exactly while a payout runs
  Timer schedule_takehandlercards;
  Timer schedule_sng_lose_;
  Timer schedule_sng_win_;
  Timer schedule_sng_other_lose_;
  Timer schedule_sng_observe_over_;

  // Widgets of the panel
  Handle<> back;  ///< the table's 1280 by 720 frame on the felt, parent of everything on the table
  Handle<> heguan;
  /// The caption's place in the layout before it was split: its anchor, and its position from
  /// the point of its parent that it is pinned to, which holds at every window size.
  std::optional<std::pair<Vec2, Vec2>> caption_home_;
  Handle<> light;
  Handle<> wait_panel;
  Handle<> menu;
  Handle<> patterns;
  Handle<> all_chip_widget;
  Handle<> speak_statu_widget;
  Handle<> pre_speak_statu_widget;
  Handle<> chip_pool_item;
  Handle<> chip_pool_node;

  /// The table background's size: the design width, and the tallest window height.
  static constexpr Size kBackSize{1280, 960};

 protected:
  void ctor(Node& panel) override;

 private:
  /// Drawing orders on the table background: board cards, seats, then the pots.
  static constexpr int kBoardOrder = 1;
  static constexpr int kSeatOrder = 2;
  static constexpr int kPotLayerOrder = 3;

  /// Gives every state field its default.
  void reset_state();
  /// The own turn is over or has moved on: the action bar goes, and a choice made in advance
  /// that has not been played yet is not played in it.
  void leave_own_turn();
  /// Whatever turn runs is over, though no action was reported for it: its ring goes too.
  void end_turn();
  void bind_widgets(Node& panel);
  /// The chart of the hands, hidden, with its texts.
  void bind_hand_chart(Node& panel);
  /// The action bar, hidden, with its texts and buttons.
  void bind_action_bar(Node& panel);
  void set_return_choice(const JoinArgs& args);
  void show_full_table_dialog();
  void mark_blinds(const game& msg);
  /// Every board card goes, also those still to turn and one turning.
  void clear_board();
  void lay_board(const game& msg);
  /// Takes one seat's widget off the table.
  void remove_player(int seat);
  /// Stands the player up once the payout is over, and offers chips then.
  void defer_stand_up(int return_code);
  /// The quick shop (`shop`), else the relief chips.
  void offer_chips(bool shop);
  /// The player is leaving the own seat: the hand's count, the pre-action choice and both bars
  /// go.
  void leave_own_hand();
  /// Whether a resume reply still has the player at the own seat.
  bool lists_own_seat(const game& message) const;
  /// The resume's seats: the seats it names, with the hand's bookkeeping rebuilt.
  std::set<int> resume_seats(const game& message);
  void resume_player(UIPlayer& player, const UserRecord& record, const game& message);
  void resume_board(const game& message);
  /// The stake test: seated in the running hand, not folded, with chips put in.
  bool has_stake() const;
  /// The two-button confirmation; the second button carries out the action.
  void confirm(Text message, Text keep, Text act, std::function<void()> action);
  /// Claims the tutorial's reward, then leaves when its reply comes.
  void take_tutorial_reward();
  void refresh_sng_wait();
  Node* template_button(std::string_view name) const;
  /// Replaces `buttons` by a copy of the template button `name` on each free seat, when
  /// `wanted`; a tap on one calls `on_tap` with its seat.
  void place_seat_buttons(std::vector<Handle<>>& buttons, std::string_view name, bool wanted,
                          const std::function<void(int seat)>& on_tap);
};

}  // namespace zerov
