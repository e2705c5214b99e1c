#pragma once

#include "core/module.h"

class game;

namespace zerov {

/// The handlers of the table's commands, one a command, registered with the message hub when the
/// module is built. Each tests which screen is shown, then hands the message to the table or to
/// the joining screen; a message for a screen that is not shown is dropped. They hold no state.
class nroominfo : public Module {
 public:
  nroominfo();

  void join(const game& msg);        ///< cmd 1: a refused join
  void start_game(const game& msg);  ///< cmd 3
  void all_in(const game& msg);      ///< cmd 4
  void call_bet(const game& msg);    ///< cmd 5
  void raise_bet(const game& msg);   ///< cmd 6
  void check_card(const game& msg);  ///< cmd 7
  void flod_card(const game& msg);   ///< cmd 8
  void open_card(const game& msg);   ///< cmd 9
  void game_over(const game& msg);   ///< cmd 10
  /// Cmd 12: the seat at the table; the own balance on any screen.
  void exit(const game& msg);
  void chat(const game& msg);                ///< cmd 13
  void room_info(const game& msg);           ///< cmd 14: the table opens
  void user_statu(const game& msg);          ///< cmd 15: nothing to show
  void quick_start_return(const game& msg);  ///< cmd 17
  void resume(const game& msg);              ///< cmd 18
  void send_card(const game& msg);           ///< cmd 21: the deal or a new street
  void sit_down(const game& msg);            ///< cmd 22
  void stand_up(const game& msg);            ///< cmd 23
  void add_chip(const game& msg);            ///< cmd 24
  void change_room(const game& msg);         ///< cmd 25
  void show_card(const game& msg);           ///< cmd 30
  void sng_return(const game& msg);          ///< cmd 100: nothing at the table
  void sng_lose(const game& msg);            ///< cmd 101
  void game_over_knockout(const game& msg);  ///< cmd 102
  void knockout_add_blind(const game& msg);  ///< cmd 103

 private:
  /// The bet, call and all-in reports: bookkeeping, the end of the turn, the next turn.
  void action(const game& msg, int speak_type);
  /// The next turn, when the message names one.
  void next_turn(const game& msg);
};

}  // namespace zerov
