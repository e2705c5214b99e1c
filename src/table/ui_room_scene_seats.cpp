// Seats, the turning of the view, sit-down, players leaving, and the reset between hands.

#include <fmt/core.h>

#include <array>
#include <string_view>

#include "account/user_info.h"
#include "core/logging.h"
#include "core/node_helpers.h"
#include "core/scene.h"
#include "core/text_util.h"
#include "core/texts.h"
#include "core/ui_show_string.h"
#include "engine/label.h"
#include "engine/log.h"
#include "game.pb.h"
#include "lobby/menu_scene.h"
#include "table/seats.h"
#include "table/ui_card.h"
#include "table/ui_invite.h"
#include "table/ui_player.h"
#include "table/ui_room_scene.h"
#include "table/ui_setting.h"
#include "table/ui_sigle_shop.h"

namespace zerov {

namespace {

// The leave kinds that cmd 12 carries; only the log reads them.
std::string exit_kind_name(int kind) {
  // Kinds count from 1, so kind 3 reads names[2], "playing". Anything outside 1 to 8 is logged as
  // its number.
  static constexpr std::array<std::string_view, 8> names = {
      "look", "wait_start", "playing", "break", "abort", "gold_short", "return", "seat_exit"};
  if (kind < 1 || kind > int(names.size())) return std::to_string(kind);
  return std::string(names[std::size_t(kind - 1)]);
}

/// A sit-and-go starts with six players.
constexpr int kSngPlayers = 6;

}  // namespace

// Seats are the table's fixed numbers, positions are places in the turned view. sit_player_list is
// keyed by seat and bein_player_list by position, so the latter depends on ajust_factor.
int UIRoomScene::position_of(int seat) const { return seat_position(seat, ajust_factor); }

// Null while nobody is seated here, and also when the seat has no living widget, so a set seat_id
// alone does not promise a result.
UIPlayer* UIRoomScene::own_player() const {
  if (!seat_id) return nullptr;
  const auto found = sit_player_list.find(*seat_id);
  return found == sit_player_list.end() ? nullptr : found->second.get();
}

void UIRoomScene::add_player(std::span<const std::string> fields, int position, bool running) {
  const std::optional<UserRecord> parsed = parse_user_record(fields);
  if (!parsed || !back) return;
  if (position < 1 || position > kSeats) {
    return log_warning(fmt::format("seat {} at position {} skipped", parsed->seat, position));
  }
  const UserRecord& record = *parsed;
  const bool own = record.user_id == UserInfo().userId;
  // A second record for a seat replaces the widget there.
  remove_player(record.seat);

  auto widget =
      UIPlayer::create(record.user_id, record.seat, position, record.table_chips,
                       own ? UserInfo().userName : record.nickname, record.coins, record.vip_level);
  UIPlayer& player = back->add(std::move(widget), kSeatOrder);
  // Only a seat playing the hand joins this list, which decides whose chips are collected and who
  // is counted as able to act.
  if (record.status == kStatusPlaying) bein_player_list[position] = record.seat;
  player.set_statu(record.status);
  player.set_tag(record.seat);
  player.set_statu_text(record.status == kStatusWaiting
                            ? std::string(String_table(Text::SeatWaiting))
                            : player.get_name());
  player.set_money_text(record.table_chips);
  player.set_all_chip(record.hand_bet);
  player.set_head_image(record.head_image);
  if (record.street_bet.value_or(0) > 0) player.set_cur_chip(*record.street_bet);
  // For a hand already under way, the other players get two face-down cards; the own seat is left
  // out.
  if (running && record.status == kStatusPlaying && record.seat != seat_id) {
    player.add_cards(UICard::create(), false);
    player.add_cards(UICard::create(), false);
  }
  // Comes after the cards have been added, so that a folded player's cards are there to be folded.
  if (record.folded) player.flod_card(false);
  if (record.all_in) player.set_AllIn(true);
  sit_player_list[record.seat] = player;
  // Someone who sits down while a hand runs is shown half transparent, as that player only waits.
  if (is_game && record.status == kStatusWaiting) player.set_half_Opacity(true);
  // remove_player marks the seat free when it held a widget, so the seat is marked taken only
  // here, after the new widget is in place.
  idle_seat_list[record.seat] = false;
}

// Keeps sit_player_list and idle_seat_list in step, but leaves bein_player_list alone; exit erases
// that entry itself.
void UIRoomScene::remove_player(int seat) {
  const auto found = sit_player_list.find(seat);
  if (found == sit_player_list.end()) return;
  if (UIPlayer* player = found->second.get()) {
    player->remove();
    player->Node::remove();
  }
  sit_player_list.erase(found);
  idle_seat_list[seat] = true;
}

void UIRoomScene::sit_down(const game& msg) {
  if (!msg.is_success()) {
    updata_btn_sitdown();
    updata_btn_invite();
    return;
  }
  std::vector<std::vector<std::string>> records;
  for (const std::string& text : msg.user_list()) {
    std::optional<std::vector<std::string>> fields = user_record_fields(text);
    // Only records that parse are kept, and the two loops below rely on that when they dereference
    // the result without a test.
    if (fields && parse_user_record(*fields)) records.push_back(std::move(*fields));
  }
  // The own record is looked for first because it sets ajust_factor, from which position_of places
  // the seats in the second loop. In a single pass, players listed before the own record would be
  // placed by the old view.
  for (const auto& fields : records) {
    const UserRecord record = *parse_user_record(fields);
    if (record.user_id != UserInfo().userId) continue;
    is_stand = false;
    seat_id = record.seat;
    ajust_factor = record.seat;
    // The tutorial's chips are not written to the account balance.
    if (!is_guide) {
      UserInfo().goldCoin = record.coins;
      the<UserInfoUtil>().updata_goldcoin(record.coins);
      updata_gold();
    }
    break;
  }
  for (const auto& fields : records) {
    const UserRecord record = *parse_user_record(fields);
    add_player(fields, position_of(record.seat));
    if (record.seat != seat_id) {
      the<UIShowString>().show_game_tip(
          format_text(Text::PlayerSatDown, banner_name(record.nickname)));
    }
  }
  if (is_sng) refresh_sng_wait();
  updata_btn_sitdown();
  updata_btn_invite();
  // Players who sat here before this message still stand where the old view put them, so the whole
  // table is turned at the end.
  ajust_player_pos();
}

void UIRoomScene::ajust_player_pos() {
  if (!seat_id || is_stand) return;
  // The seats of the running hand follow their widgets to the new positions.
  std::map<int, int> turned;
  // Built as a new map because the positions are its keys: rewriting them in place could overwrite
  // a seat not yet moved.
  for (const auto& [position, seat] : bein_player_list) {
    turned[seat_position(seat, *seat_id)] = seat;
  }
  bein_player_list = std::move(turned);
  for (const auto& [seat, player] : sit_player_list) {
    if (player) player->set_pos_id(seat_position(seat, *seat_id));
  }
  // Only the spotlight follows the seat whose turn it is; its ring and think time run on.
  if (const auto found = sit_player_list.find(speak_id);
      speak_id != 0 && found != sit_player_list.end() && found->second) {
    aim_light(*found->second);
  }
}

Node* UIRoomScene::template_button(std::string_view name) const {
  return _panel ? _panel->get_child(name) : nullptr;
}

void UIRoomScene::updata_btn_sitdown() {
  if (!is_up()) return;
  if (Node* settings = _panel->get_child("btn_set")) {
    settings->set_visible(!is_stand && !is_guide && !is_sng);
  }
  place_seat_buttons(btn_sitdown_list, "btn_down", is_stand,
                     [this](int seat) { btn_sitdown_touch(seat); });
  // An open buy-in panel buys only for the seat it was opened for: a top-up while the player
  // sits, a sit-down while the player stands and its seat is free.
  UISetting& buying = the<UISetting>();
  if (buying.is_up() && buying.can_do) {
    const auto free = buying.seat_id ? idle_seat_list.find(*buying.seat_id) : idle_seat_list.end();
    // A panel with a seat was opened to sit down there, one without a seat to top up; it is closed
    // as soon as its case no longer holds.
    const bool meant = buying.seat_id ? is_stand && free != idle_seat_list.end() && free->second
                                      : !is_stand && seat_id.has_value();
    if (!meant) buying.hide();
  }
}

void UIRoomScene::btn_sitdown_touch(int seat) {
  const auto [minimum, maximum] = get_setting_args();
  const Chips balance = UserInfo().goldCoin;
  // A balance below the smallest buy-in leads to the shop; one exactly equal to it is enough to
  // open the buy-in panel.
  if (balance < minimum) return the<UISigleShop>().show(min_chip);
  the<UISetting>().show(true, minimum, maximum, balance, seat);
}

void UIRoomScene::updata_btn_invite() {
  if (!is_up()) return;
  place_seat_buttons(btn_invite_list, "btn_invite", seat_id && !is_stand && !is_guide && !is_sng,
                     [this](int) {
                       back_touch();
                       the<UIInvite>().show();
                     });
}

void UIRoomScene::place_seat_buttons(std::vector<Handle<>>& buttons, std::string_view name,
                                     bool wanted, const std::function<void(int seat)>& on_tap) {
  // The buttons are rebuilt from scratch on each call, since both the free seats and their places
  // in the view may have changed. The template in the panel is only cloned.
  for (const Handle<>& button : buttons) button.remove();
  buttons.clear();
  Node* original = template_button(name);
  if (!wanted || !original || !back) return;
  for (const auto& [place, free] : idle_seat_list) {
    if (!free) continue;
    const int seat = place;  // a copy: clang captures no structured binding
    auto copy = original->clone();
    copy->set_visible(true);
    copy->set_tag(seat);
    // On the head: a seat's place is its top edge, which a short window cuts off.
    copy->set_position(seat_place(position_of(seat)) + kHeadCentre);
    Node& button = back->add(std::move(copy), kSeatOrder);
    // The callback is captured by copy, as the listener outlives this call and the parameter may
    // be a temporary.
    set_touch_end(&button, [on_tap, seat](Node&) { on_tap(seat); });
    buttons.push_back(button);
  }
}

void UIRoomScene::exit(const game& msg) {
  const int seat = msg.index();
  _log(fmt::format("seat {} left the table, kind {}", seat, exit_kind_name(msg.return_code())));
  const auto found = sit_player_list.find(seat);
  UIPlayer* player = found == sit_player_list.end() ? nullptr : found->second.get();
  if (seat != seat_id && player) {
    the<UIShowString>().show_game_tip(
        format_text(Text::PlayerLeft, banner_name(player->get_name())));
    // The key is the widget's position and not its seat, so it must be read before remove_player
    // takes the widget away.
    bein_player_list.erase(player->get_pos_id());
  }
  // Once a sit-and-go runs, a leaving player keeps the widget and the seat, so neither is offered
  // as free.
  if (is_sng && is_sng_game) return;
  // The own departure closes the table and leads to the menu, so the seat lists and buttons need
  // no update.
  if (seat_id && seat == *seat_id) {
    for (auto& [each, widget] : sit_player_list) {
      if (widget) widget->remove();
    }
    Scene::create(SceneType::Normal);
    the<MenuScene>().show(false);
    return;
  }
  if (player) {
    remove_player(seat);
    if (is_sng) refresh_sng_wait();
  }
  updata_btn_invite();
  updata_btn_sitdown();
}

void UIRoomScene::refresh_sng_wait() {
  if (!is_up()) return;
  Node* notice = _panel->get_child("sng_wait");
  if (!notice) return;
  // With four players seated, six minus four leaves 2 to show; at zero the notice is hidden.
  const int missing = kSngPlayers - static_cast<int>(sit_player_list.size());
  notice->set_visible(missing > 0);
  if (auto* count = dynamic_cast<Label*>(notice->get_child("num"))) {
    count->set_text(std::to_string(missing));
  }
}

// Gives the first free seat in the list's order, or nothing when the table is full.
std::optional<int> UIRoomScene::get_idle_seat() const {
  for (const auto& [seat, free] : idle_seat_list) {
    if (free) return seat;
  }
  return std::nullopt;
}

void UIRoomScene::restart() {
  // end_payout calls this two seconds after the payout, when the next hand may already run; its
  // bets and cards must not be wiped.
  if (is_game) return;
  reset_showcard();
  bein_player_list.clear();
  round_num = speak_id = 0;
  all_chip = min_rasie_chip = round_chip = round_raise_chip = 0;
  // The last hand's board cards still waiting to turn would turn onto the next hand's board.
  clear_board();
  unfold_player_list.clear();
  win_player_list.clear();
  open_show_list.clear();
  button_list.clear();
  // The widgets stay in their seats; each one only resets what belongs to the hand.
  for (auto& [seat, player] : sit_player_list) {
    if (player) player->restart();
  }
  set_total_chip_text(0);
  // The map holds handles, so the pots have to be removed from the table before it is cleared.
  for (auto& [number, pot] : chip_pool_list) pot.remove();
  chip_pool_list.clear();
  // Also stops the wait that updata_chip_pool may have left on chip_pool_node, which would
  // otherwise draw the last hand's pots on the cleared table.
  remove_action();
}

}  // namespace zerov
