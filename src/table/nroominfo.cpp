/*
 * Routes the server's table messages to the screen that can use them. The constructor binds a
 * handler to each command at the message hub, and the hub then calls it with the decoded message.
 * Most handlers test that the table is up and pass the message on whole. The betting handlers and
 * the street handler take it apart instead, and finish with `next_turn`, so that a turn ends
 * before the next one starts.
 */
#include "table/nroominfo.h"

#include <fmt/core.h>

#include <vector>

#include "account/user_info.h"
#include "core/logging.h"
#include "core/scene.h"
#include "core/texts.h"
#include "core/ui_show_string.h"
#include "engine/log.h"
#include "game.pb.h"
#include "net/socket_server.h"
#include "table/ui_room_scene.h"
#include "table/ui_wait_panel.h"

namespace zerov {
namespace {

/// The return code of a chat line that the server refused to pass on.
constexpr int kChatRefusedCode = 20008;
/// The street numbers of a new-street message.
constexpr int kFlopRound = 2;
constexpr int kTurnRound = 3;
constexpr int kRiverRound = 4;
/// The cards a street brings, at most; more are skipped.
constexpr int kFlopCards = 3;

// Tested before a message is handed on, as messages can still arrive after the table has closed or
// before it has opened.
bool table_shown() { return the<UIRoomScene>().is_up(); }
bool joining_shown() { return the<UIWaitPanel>().is_up(); }

template <class T>
std::vector<T> copy(const google::protobuf::RepeatedField<T>& field) {
  // The values are copied out of the message, so the vector does not depend on the message's
  // lifetime.
  return {field.begin(), field.end()};
}

/// The board cards of a street: three on the flop, one on the turn and river. Others are skipped
/// with a log line; a short street adds nothing.
std::optional<std::vector<int>> street_cards(int round_num, std::vector<int> cards) {
  // Round 2 wants three cards; rounds 3 and 4 want one. The caller has ruled out other rounds.
  const std::size_t wanted = round_num == kFlopRound ? kFlopCards : 1;
  if (cards.size() < wanted) {
    log_warning(fmt::format("street {} brings {} board cards; skipped", round_num, cards.size()));
    return std::nullopt;
  }
  if (cards.size() > wanted) {
    log_warning(fmt::format("street {} brings {} board cards; the extra ones are skipped",
                            round_num, cards.size()));
    // The first cards are kept: a flop that brings five cards is cut to its first three.
    cards.resize(wanted);
  }
  return cards;
}

}  // namespace

nroominfo::nroominfo() {
  auto& hub = the<SocketServer>();
  // The closure copies the member pointer, because the parameter ends with the call. It also keeps
  // a bare `this`, so the module has to live as long as the hub may deliver messages.
  const auto bind = [&hub, this](Cmd cmd, void (nroominfo::*handler)(const game&)) {
    hub.on(cmd, [this, handler](const game& msg) { (this->*handler)(msg); });
  };
  // The replies to the ways of joining go to different handlers. A successful join shows itself by
  // the room state (`RoomInfo`), not here.
  bind(Cmd::JoinTable, &nroominfo::join);
  bind(Cmd::StartGame, &nroominfo::start_game);
  bind(Cmd::AllIn, &nroominfo::all_in);
  bind(Cmd::Call, &nroominfo::call_bet);
  bind(Cmd::Raise, &nroominfo::raise_bet);
  bind(Cmd::Check, &nroominfo::check_card);
  bind(Cmd::Fold, &nroominfo::flod_card);
  bind(Cmd::OpenCard, &nroominfo::open_card);
  bind(Cmd::GameOver, &nroominfo::game_over);
  bind(Cmd::Exit, &nroominfo::exit);
  bind(Cmd::Chat, &nroominfo::chat);
  bind(Cmd::RoomInfo, &nroominfo::room_info);
  bind(Cmd::UserStatu, &nroominfo::user_statu);
  bind(Cmd::QuickStart, &nroominfo::quick_start_return);
  bind(Cmd::Resume, &nroominfo::resume);
  bind(Cmd::SendCard, &nroominfo::send_card);
  bind(Cmd::SitDown, &nroominfo::sit_down);
  bind(Cmd::StandUp, &nroominfo::stand_up);
  bind(Cmd::AddChip, &nroominfo::add_chip);
  bind(Cmd::WatchPlayer, &nroominfo::change_room);
  bind(Cmd::ShowCard, &nroominfo::show_card);
  bind(Cmd::SngSignUp, &nroominfo::sng_return);
  bind(Cmd::SngLose, &nroominfo::sng_lose);
  bind(Cmd::GameOverKnockout, &nroominfo::game_over_knockout);
  bind(Cmd::KnockoutAddBlind, &nroominfo::knockout_add_blind);
}

void nroominfo::join(const game& msg) {
  // The message is not examined: whatever arrives for this command while the joining screen is up
  // is treated as a failed join.
  if (joining_shown()) the<UIWaitPanel>().enter_room_fail(msg);
}

void nroominfo::start_game(const game& msg) {
  if (table_shown()) the<UIRoomScene>().start_game(msg);
}

// Shared by the bets that move chips. The seat's chips are booked first, then its turn is ended
// with the same amount, and the next seat starts last.
void nroominfo::action(const game& msg, int speak_type) {
  if (!table_shown()) return;
  auto& table = the<UIRoomScene>();
  table.updata_round_chip(msg.call_amount(), msg.index(), speak_type);
  table.player_end_speak(msg.index(), speak_type, msg.call_amount());
  next_turn(msg);
}

void nroominfo::next_turn(const game& msg) {
  // A `next_user` of 0 or less names nobody, and then no turn is started. This is the case when a
  // report closes the betting.
  if (msg.next_user() > 0 && table_shown()) {
    // The seat gets its thinking time and the list of buttons it may use from the same message.
    the<UIRoomScene>().player_start_speak(msg.next_user(), msg.time(), copy(msg.button_list()));
  }
}

void nroominfo::all_in(const game& msg) { action(msg, UIRoomScene::AllIn); }
void nroominfo::call_bet(const game& msg) { action(msg, UIRoomScene::Call); }
void nroominfo::raise_bet(const game& msg) { action(msg, UIRoomScene::Raise); }

void nroominfo::check_card(const game& msg) {
  if (!table_shown()) return;
  // A check moves no chips, so `updata_round_chip` is not called. The amount handed on is `value`,
  // not `call_amount` as for the bets.
  the<UIRoomScene>().player_end_speak(msg.index(), UIRoomScene::Check, msg.value());
  next_turn(msg);
}

void nroominfo::flod_card(const game& msg) {
  if (!table_shown()) return;
  // A fold is reported with the amount 0, whatever the message holds.
  the<UIRoomScene>().player_end_speak(msg.index(), UIRoomScene::Flod, 0);
  next_turn(msg);
}

void nroominfo::open_card(const game& msg) {
  if (table_shown()) the<UIRoomScene>().open_Card(msg);
}

void nroominfo::game_over(const game& msg) {
  if (table_shown()) the<UIRoomScene>().game_over(msg);
}

void nroominfo::exit(const game& msg) {
  if (table_shown()) the<UIRoomScene>().exit(msg);
  // Also after the lobby has opened: the reply to the own leave corrects the balance.
  if (msg.user_id() == UserInfo().userId) {
    // The value is the whole balance and replaces the old one; it is not a difference to add.
    UserInfo().goldCoin = msg.value();
    the<UserInfoUtil>().updata_goldcoin(msg.value());
  }
}

void nroominfo::chat(const game& msg) {
  if (!table_shown()) return;
  if (msg.is_success()) return the<UIRoomScene>().chat(msg.index(), msg.msg());
  // A refusal with another code shows nothing.
  if (msg.return_code() == kChatRefusedCode) {
    the<UIShowString>().show_game_tip(std::string(String_table(Text::ChatRefused)));
  }
}

void nroominfo::room_info(const game& msg) {
  // Never a second room state into a table already built.
  if (joining_shown()) the<UIWaitPanel>().enter_room(msg);
}

void nroominfo::user_statu(const game& msg) {
  // The status is logged and changes nothing on the table.
  if (table_shown()) _log(fmt::format("seat {} status {}", msg.index(), msg.value()));
}

void nroominfo::quick_start_return(const game& msg) {
  if (table_shown()) the<UIRoomScene>().quick_start_return(msg);
}

void nroominfo::resume(const game& msg) {
  if (table_shown()) the<UIRoomScene>().resume(msg);
}

void nroominfo::send_card(const game& msg) {
  if (!table_shown()) return;
  auto& table = the<UIRoomScene>();
  // A `next_user` of 0 marks the deal: the message then carries the player's hole cards, and the
  // function returns before any street or turn handling.
  if (msg.next_user() == 0) return table.catch_card(copy(msg.back_card()));

  std::vector<Chips> pools;
  for (const Chips amount : msg.amount()) {
    // An odd amount is logged but still added, so the list keeps the length and order of the
    // message's pots.
    if (amount <= 0) _log(fmt::format("a pot of {} in a new street", amount));
    pools.push_back(amount);
  }
  // The old round is closed with its pots before the new street's cards are laid.
  table.round_over(msg.round_num(), pools);
  // The buttons for choosing in advance make sense while someone else is to act. When the own seat
  // is next, `next_turn` below starts the turn itself.
  if (table.seat_id != msg.next_user()) {
    table.show_prespeakstatu_btn();
    table.updata_prespeakstatu_btn();
  }
  const int street = msg.round_num();
  // A round number outside 2 to 4 adds no board cards, but the next turn still starts.
  if (street >= kFlopRound && street <= kRiverRound) {
    // A street with too few cards yields nothing here, so the board stays as it is and the hand
    // goes on.
    if (const auto cards = street_cards(street, copy(msg.public_card()))) {
      // `street_cards` has already fixed the count: three cards reach the flop, one reaches the
      // turn or the river.
      if (street == kFlopRound) table.add_Flop(*cards);
      if (street == kTurnRound) table.add_Rurn(*cards);
      if (street == kRiverRound) table.add_River(*cards);
    }
  }
  // Last, so the next player's turn starts with the new board already laid.
  next_turn(msg);
}

void nroominfo::sit_down(const game& msg) {
  if (table_shown()) the<UIRoomScene>().sit_down(msg);
}

void nroominfo::stand_up(const game& msg) {
  if (table_shown()) {
    // The seat leaves with the return code and the value of the message; the table decides what
    // they mean for it.
    the<UIRoomScene>().player_stand_up(msg.index(), msg.return_code(), msg.value());
  }
}

void nroominfo::add_chip(const game& msg) {
  if (table_shown()) the<UIRoomScene>().add_chip(msg);
}

void nroominfo::change_room(const game& msg) {
  if (table_shown()) the<UIRoomScene>().change_room(msg);
}

void nroominfo::show_card(const game& msg) {
  if (table_shown()) the<UIRoomScene>().show_card(msg);
}

void nroominfo::sng_return(const game&) {
  // The answer to a sit-and-go join: the room state that follows opens the table.
}

void nroominfo::sng_lose(const game& msg) {
  if (table_shown()) the<UIRoomScene>().sng_lose(msg);
}

void nroominfo::game_over_knockout(const game& msg) {
  if (table_shown()) the<UIRoomScene>().game_over_knockout(msg);
}

void nroominfo::knockout_add_blind(const game& msg) {
  if (table_shown()) the<UIRoomScene>().sng_add_blind(msg);
}

}  // namespace zerov
