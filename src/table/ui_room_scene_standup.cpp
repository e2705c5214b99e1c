// Standing up, top-up results, the buy-in limits and the resume after a reconnection.

#include <fmt/core.h>

#include <algorithm>
#include <set>

#include "account/user_info.h"
#include "core/scene.h"
#include "core/text_util.h"
#include "core/texts.h"
#include "core/ui_show_string.h"
#include "engine/log.h"
#include "game.pb.h"
#include "lobby/menu_scene.h"
#include "net/cmd.h"
#include "net/net.h"
#include "net/socket_server.h"
#include "table/betting.h"
#include "table/seats.h"
#include "table/ui_benefit.h"
#include "table/ui_card.h"
#include "table/ui_player.h"
#include "table/ui_room_scene.h"
#include "table/ui_setting.h"
#include "table/ui_sigle_shop.h"

namespace zerov {
namespace {

/// The stand-up's return codes.
constexpr int kStoodUpFromMenu = 1;
constexpr int kStoodUpIdle = 20024;
constexpr int kChipsShort = 20011;
constexpr int kBroke = 20022;
/// A top-up's return code for chips added at once; others come with the next hand.
constexpr int kTopUpNow = 1;
/// The wait between the end of a payout and a deferred stand-up.
constexpr Seconds kStandUpAfterPayout = 2;
/// The resume's `values`: minimum buy-in, maximum buy-in, small blind.
constexpr int kResumeValues = 3;
constexpr int kBigBlindMark = 1;
constexpr int kSmallBlindMark = 2;

}  // namespace

// Standing up

void UIRoomScene::player_stand_up(int seat, int return_code, Chips value) {
  if (seat_id && seat == *seat_id) {
    UserInfo().goldCoin = value;
    the<UserInfoUtil>().updata_goldcoin(value);
    leave_own_hand();
    switch (return_code) {
      case kStoodUpFromMenu:
      case kStoodUpIdle: return myself_stand_up();
      case kChipsShort:
      case kBroke: return defer_stand_up(return_code);
      default: return;
    }
  }
  if (const auto found = sit_player_list.find(seat);
      found != sit_player_list.end() && found->second) {
    const std::string name = found->second->get_name();
    const int position = found->second->get_pos_id();
    remove_player(seat);
    bein_player_list.erase(position);
    the<UIShowString>().show_game_tip(format_text(Text::PlayerLeft, banner_name(name)));
  }
  updata_btn_sitdown();
  updata_btn_invite();
}

void UIRoomScene::leave_own_hand() {
  play_count = 0;
  hide_prespeakstatu_btn();
  reset_prespeakstatu();
  leave_own_turn();
}

void UIRoomScene::defer_stand_up(int return_code) {
  UIPlayer* own = own_player();
  if (!own) return;
  const bool shop = return_code == kChipsShort || UserInfo().broke_times <= 0;
  // On the widget, so that leaving the table takes the deferral with it.
  own->poll(0, [this, own, shop] {
    if (allocation_chip || (shop && !is_up())) return false;
    own->after(kStandUpAfterPayout, [this, shop] {
      offer_chips(shop);
      myself_stand_up();
    });
    return true;
  });
}

void UIRoomScene::offer_chips(bool shop) {
  if (shop) return the<UISigleShop>().show(min_chip);
  the<UIBenefit>().show();
}

void UIRoomScene::myself_stand_up() {
  if (seat_id) {
    if (own_player()) remove_player(*seat_id);
    show_btn_showcard(false);
    show_btn_pre_showcard(false);
  }
  table_card_temp_effect({});
  is_stand = true;
  seat_id.reset();
  updata_btn_sitdown();
  updata_btn_invite();
  _schedule_pre_speakstatu.reset();
}

// Top-up, quick start and watching

void UIRoomScene::add_chip(const game& message) {
  if (!message.is_success()) return;
  const Text lead = message.return_code() == kTopUpNow ? Text::TopUpDone : Text::TopUpAfterHand;
  the<UIShowString>().show_game_tip(fmt::format("{} {} {}", String_table(lead),
                                                NumToString(message.value()),
                                                String_table(Text::ChipsAfterAmount)));
}

void UIRoomScene::quick_start_return(const game& message) {
  (void)message;
  the<SocketServer>().hideWait();
}

void UIRoomScene::change_room(const game& message) { (void)message; }

// The buy-in limits

std::pair<Chips, Chips> UIRoomScene::get_setting_args() const {
  const Chips balance = UserInfo().goldCoin;
  if (seat_id) {
    const UIPlayer* own = own_player();
    const Chips stack = own ? own->get_chip() : 0;
    const Chips bet = own ? own->get_all_chip() : 0;
    return top_up_limits({.balance = balance, .max_chip = max_chip, .stack = stack, .bet = bet});
  }
  const auto limits = buy_in_limits(balance, min_chip, max_chip);
  log_trace(fmt::format("buy-in: balance {}, maximum {}", balance, limits.second));
  return limits;
}

std::optional<Chips> UIRoomScene::shown_min_chip() const {
  // Every table has a positive minimum; the default stands until the first room state.
  return min_chip > 0 ? std::optional(min_chip) : std::nullopt;
}

bool UIRoomScene::sit_after_purchase() {
  if (UserInfo().goldCoin < min_chip) return false;
  if (const std::optional<int> seat = get_idle_seat()) {
    game message;
    message.set_cmd(static_cast<int>(Cmd::SitDown));
    message.set_index(*seat);
    message.set_value(0);
    the<net>().sendMsg(message);
  }
  return true;
}

// Reconnection

void UIRoomScene::send_resume() {
  // Only a table of this module's own: a stand-in node of that name is no table to resume.
  if (!is_up() || !_panel) return;
  if (seat_id && !is_guide) {
    game message;
    message.set_cmd(static_cast<int>(Cmd::Resume));
    message.set_room(room);
    message.set_desk(desk);
    message.set_token(UserInfo().sessionId);
    message.set_index(*seat_id);
    return the<net>().sendMsg(message);
  }
  Scene::create(SceneType::Normal);
  the<MenuScene>().show(false);
}

void UIRoomScene::resume(const game& message) {
  if (is_guide || !message.is_success()) return;
  // The hand whose end has come here is over, though a reply may still report its seats as
  // playing: only a seat to act names another hand, which ends the last one's payout as a hand's
  // start does, so that its winners are not paid out of the new hand's pots.
  const bool ended_here = !is_game && round_num == kHandEndStreet;
  const bool another_hand = ended_here && message.next_user() > 0;
  if (another_hand) {
    allocation_chip.reset();
    restart();
  }
  const bool same_ended_hand = ended_here && !another_hand;
  const int street = round_num;
  round_num = same_ended_hand ? kHandEndStreet : message.round_num();
  if (message.value() != 0) all_chip = message.value();
  if (message.values_size() >= kResumeValues) {
    min_chip = message.values(0);
    max_chip = message.values(1);
    s_blind_chip = message.values(2);
    b_blind_chip = big_blind_of(s_blind_chip);
  }
  const std::vector<int> hole(message.back_card().begin(), message.back_card().end());
  card_list = revent_cards(hole);
  remove_action();

  // A reply without the player at the own seat: the seat was lost while the socket was down, and
  // the player stands as after a stand-up, before the seats take their occupants.
  if (seat_id && !lists_own_seat(message)) {
    leave_own_hand();
    myself_stand_up();
  }
  const std::set<int> present = resume_seats(message);
  std::vector<int> gone;
  for (const auto& [seat, player] : sit_player_list) {
    if (!present.contains(seat)) gone.push_back(seat);
  }
  for (const int seat : gone) remove_player(seat);
  // Seats taken while the socket was down need their buttons gone too, not only emptied ones.
  updata_btn_sitdown();
  updata_btn_invite();
  // The hand's bookkeeping, which the server's reply alone now knows.
  is_game =
      !same_ended_hand && (message.next_user() > 0 || (!bein_player_list.empty() && round_num > 0));
  if (round_num != street) round_raise_chip = b_blind_chip;

  // The bar is up exactly when the reply names the own seat to act.
  if (message.next_user() != 0) {
    player_start_speak(
        message.next_user(), message.time(),
        std::vector<int>(message.button_list().begin(), message.button_list().end()));
  } else {
    end_turn();
  }
  resume_board(message);
  for (auto& [number, pot] : chip_pool_list) pot.remove();
  chip_pool_list.clear();
  const std::vector<Chips> pots(message.amount().begin(), message.amount().end());
  updata_chip_pool(pots);
  if (message.value() > 0) set_total_chip_text(all_chip);
}

bool UIRoomScene::lists_own_seat(const game& message) const {
  return std::ranges::any_of(message.user_list(), [this](const std::string& text) {
    const auto fields = user_record_fields(text);
    const auto record = fields ? parse_user_record(*fields) : std::nullopt;
    return record && record->seat == seat_id && record->user_id == UserInfo().userId;
  });
}

std::set<int> UIRoomScene::resume_seats(const game& message) {
  std::set<int> present;
  bein_player_list.clear();
  round_chip = 0;
  for (const std::string& text : message.user_list()) {
    const auto fields = user_record_fields(text);
    const auto record = fields ? parse_user_record(*fields) : std::nullopt;
    if (!record) continue;
    present.insert(record->seat);
    // A seat that another player took while the socket was down gets the new player's widget, as
    // a sit-down gives it: name, id, head, and with them chat, card and mute.
    const auto held = sit_player_list.find(record->seat);
    if (held == sit_player_list.end() || !held->second ||
        held->second->get_useid() != record->user_id) {
      add_player(*fields, position_of(record->seat));
    }
    const auto found = sit_player_list.find(record->seat);
    if (found == sit_player_list.end() || !found->second) continue;
    resume_player(*found->second, *record, message);
    if (record->status == kStatusPlaying) {
      bein_player_list[position_of(record->seat)] = record->seat;
    }
    round_chip = std::max(round_chip, record->street_bet.value_or(0));
  }
  return present;
}

void UIRoomScene::resume_player(UIPlayer& player, const UserRecord& record, const game& message) {
  player.restart();
  player.set_statu_text(player.get_name());
  const bool own = seat_id && record.seat == *seat_id;
  if (own) {
    for (const CardRecord& card : card_list) {
      player.add_cards(UICard::create(card.num, card.suit, card.origin_num), false);
    }
  } else if (record.status == kStatusPlaying && !record.folded && !record.out) {
    player.add_cards(UICard::create(), false);
    player.add_cards(UICard::create(), false);
  }
  if (record.out) player.set_lose(true);
  if (record.seat == message.banker()) player.set_Banker(true);
  if (record.seat == message.small_blind()) player.set_Blind(true, kSmallBlindMark);
  if (record.seat == message.big_blind()) player.set_Blind(true, kBigBlindMark);
  player.set_chip(record.table_chips);
  player.set_money_text(record.table_chips);
  player.set_all_chip(record.hand_bet);
  player.set_statu(record.status);
  if (record.street_bet.value_or(0) > 0) player.set_cur_chip(*record.street_bet);
  if (record.folded) player.flod_card(false);
  if (record.all_in) player.set_AllIn(true);
}

void UIRoomScene::resume_board(const game& message) {
  // A queue left filled would hold the payout back for ever: it waits for the flips.
  clear_board();
  lay_board(message);
}

}  // namespace zerov
