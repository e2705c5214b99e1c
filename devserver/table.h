#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "devserver/pots.h"
#include "game.pb.h"
#include "poker/hand_evaluator.h"

// One no-limit hold'em table: its seats, the button and the blinds, the streets, the bets and
// the pots. It knows no socket and no database: it is told the time and what the players do,
// and it writes the messages that its audience is to receive. Chips enter a table only by
// `sit` and `top_up` and leave it only by `stand`.

namespace zerov::devserver {

/// Game time in milliseconds.
using Ms = std::int64_t;

/// The action codes of the game socket.
enum class Act : int { Raise = 1, Call = 2, Check = 3, AllIn = 4, Fold = 5 };

/// The table's commands, as the game socket numbers them.
enum class TableCmd : int {
  JoinRefused = 1,
  StartGame = 3,
  AllIn = 4,
  Call = 5,
  Raise = 6,
  Check = 7,
  Fold = 8,
  OpenCard = 9,
  GameOver = 10,
  Exit = 12,
  Chat = 13,
  RoomInfo = 14,
  UserStatu = 15,
  QuickStart = 17,
  Resume = 18,
  ChangeTable = 20,
  SendCard = 21,
  SitDown = 22,
  StandUp = 23,
  AddChip = 24,
  WatchPlayer = 25,
  Invite = 26,
  JoinInviter = 27,
  RoomList = 28,
  ShowCard = 30,
  JoinByLevel = 31,
  SngSignUp = 100,
  SngLose = 101,      ///< a player is knocked out: the seat and the place
  SngResult = 102,    ///< the end, for one person: a seat and its place
  SngAddBlind = 103,  ///< the new small blind
};

/// The game socket's commands beside the table's.
enum class Cmd { Heartbeat = 16, Push = 19 };
/// The kinds of a push (`msgid` of `Cmd::Push`).
enum class PushKind { Balance = 1, ForcedLogout = 31 };

/// A message of the command, with no other field set.
inline game message_of(TableCmd cmd) {
  game message;
  message.set_cmd(int(cmd));
  return message;
}
inline game message_of(Cmd cmd) {
  game message;
  message.set_cmd(int(cmd));
  return message;
}

/// What the game socket says of a refused or special request.
enum class Code : int {
  StoodUpByMenu = 1,      ///< in a stand-up: the player asked
  TopUpNow = 1,           ///< in a top-up: the chips are on the stack
  TopUpAfterHand = 2,     ///< in a top-up: they come after the running hand
  AlreadyInGame = 20003,  ///< seated at this table already
  BadRoom = 20004,        ///< no such room type or table
  NoSuchPlayer = 20010,   ///< the watched or inviting player sits at no table
  ChipsShort = 20011,     ///< the balance is below the buy-in
  GameOver = 20015,       ///< a resume for a seat that is no longer the player's
  NoSeat = 20017,         ///< the seat is taken or the table full
  ChipsOutOfRange = 20020,
  Broke = 20022,        ///< out of chips at the table and below every room's buy-in
  StoodUpIdle = 20024,  ///< did not act twice in a row
};

/// Why a player leaves, as the leave message tells it.
enum class ExitKind : int { Look = 1, WaitStart = 2, Playing = 3 };

struct Rules {
  Chips small_blind = 5;
  Chips big_blind = 10;
  Chips min_buy_in = 200;
  Chips max_buy_in = 2000;  ///< 0 for no limit
  /// The stacks are tournament chips: a player's balance is what lies away from the table.
  bool tournament = false;
  /// The first hand waits for this many players with chips; later hands need two.
  int first_hand_players = 2;
};

/// How long things take at the table, in game time.
struct Pace {
  Ms think = 12000;  ///< one turn; the client's ring is drawn for 12 s
  Ms first_hand = 2000;
  /// The client pays one share every 2.5 s and clears the table 2 s after the last one.
  Ms per_share = 2500;
  Ms after_payout = 3000;
};

struct Player {
  std::int64_t user_id = 0;
  std::string nickname;
  std::string head;
  int vip = 0;
  bool house = false;
  Chips stack = 0;
  /// The player's chips away from the table, for the records; the table never spends them.
  Chips away = 0;
  Chips top_up = 0;  ///< waits for the running hand to end

  // The running hand.
  bool in_hand = false;
  bool folded = false;
  bool all_in = false;
  bool acted = false;
  bool may_raise = true;  ///< false once acted, until a full raise reopens the betting
  Chips street_bet = 0;
  Chips hand_bet = 0;
  std::array<int, 2> cards{};
  bool has_cards = false;  ///< cards of this or the last hand, for showing them
  bool shown = false;
  int timeouts = 0;  ///< turns in a row that ran out
  Chips began = 0;   ///< the stack at the start of the last hand dealt to the seat
  bool out = false;  ///< knocked out of a tournament: seated, never dealt

  Chips total() const { return away + stack + hand_bet + top_up; }
};

/// A seated player's part in a hand that has ended.
struct SeatResult {
  std::int64_t user_id = 0;
  bool house = false;
  bool won = false;     ///< took chips that another player put in
  bool all_in = false;  ///< was all-in at the end
  /// The chips taken from the pots, without the seat's own chips that nobody matched.
  Chips taken = 0;
  /// The best five cards, when the seat saw the flop and did not fold.
  std::optional<BestHand> best;
};

/// A message for one user, or for every seated player and watcher when `to` is 0.
struct Outgoing {
  std::int64_t to = 0;
  game message;
};

class Table {
 public:
  /// `tier` and `desk` name the table to the client; `seed` repeats its deals.
  Table(int tier, int desk, Rules rules, Pace pace, std::uint64_t seed);

  int tier() const { return tier_; }
  int desk() const { return desk_; }
  const Rules& rules() const { return rules_; }

  // Who is there.
  std::optional<int> seat_of(std::int64_t user_id) const;
  const Player* player(int seat) const;
  std::vector<int> free_seats() const;
  int seated() const;
  int seated_people() const;  ///< not counting house players
  bool hand_running() const { return street_ != 0; }
  const std::set<std::int64_t>& watchers() const { return watchers_; }
  /// Who hears what the table says to everyone: the watchers and the seated people, once each.
  std::vector<std::int64_t> audience() const;

  /// Watching begins with the room state (cmd 14), sent to the newcomer.
  void watch(std::int64_t user_id, Ms now);
  /// Watching on, without a room state: after standing up, or before one is sent.
  void add_watcher(std::int64_t user_id) { watchers_.insert(user_id); }
  void unwatch(std::int64_t user_id) { watchers_.erase(user_id); }
  /// The chips were taken from the player's balance already; `player.stack` is the buy-in.
  void sit(int seat, Player player, Ms now);
  /// Folds a seat in the hand, and gives back the stack with any waiting top-up; the chips bet
  /// stay in the pot. The caller tells the audience.
  Chips stand(int seat, Ms now);
  /// The chips were taken from the balance; they join the stack now or after the hand.
  void top_up(int seat, Chips chips);
  void set_away(int seat, Chips away);
  /// From the next hand on.
  void set_blinds(Chips small_blind, Chips big_blind);
  /// Out of a tournament: the seat stays, with no chips, and is dealt no more.
  void knock_out(int seat);

  /// A player's action; anything but the turn's seat acting by the rules is refused.
  bool act(int seat, Act act, Chips amount, Ms now);
  /// Runs out turns and starts hands.
  void tick(Ms now);

  /// What may seat do now, as the turn messages list it.
  std::vector<int> buttons(int seat) const;
  int to_act() const { return to_act_; }
  Ms turn_deadline() const { return deadline_; }
  /// The room state for a newcomer (cmd 14) or for a returning player (cmd 18).
  game room_state(TableCmd cmd, std::int64_t for_user, Ms now) const;
  /// A seated player's 13-field record.
  std::string record(int seat) const;

  /// The seat's cards of this or the last hand, to everyone; false when there are none.
  bool show_cards(int seat);
  /// Seats whose turns ran out twice in a row, and seats left with no chips after a hand: the
  /// caller stands them up.
  std::vector<int> take_idle();
  std::vector<int> take_broke();
  /// The players of each hand that ended since the last call, for the daily tasks.
  std::vector<SeatResult> take_results();

  /// Every chip at the table: stacks, bets and waiting top-ups.
  Chips chips() const;

  /// Something for the audience, or for one user, after what the table has said so far.
  void send(game message, std::int64_t to = 0);
  std::vector<Outgoing> take_outbox();
  /// Ends the table: every seated player's stack, bets and top-up, and the bets of the running
  /// hand of those who left it, by user.
  std::map<std::int64_t, Chips> close();
  /// The time that the table was last told.
  Ms clock() const { return now_; }
  /// Hands dealt so far.
  int hands() const { return hands_; }
  /// When the clients have paid out the last hand's pots, as its payout message paces them.
  Ms payout_over() const { return payout_over_; }
  std::vector<int> board() const { return board_; }
  /// The chips in the pots and the street's bets.
  Chips pot_total() const;
  Chips to_call(int seat) const;
  Chips min_raise(int seat) const;  ///< chips to add for the smallest raise

 private:
  Player* at(int seat);
  const Player* at(int seat) const;
  void maybe_schedule(Ms now);
  /// Players with chips that a hand needs.
  int least_to_deal() const;
  void start_hand(Ms now);
  void put(int seat, Chips chips);
  bool needs_action(int seat) const;
  int next_to_act(int after) const;
  std::vector<int> live() const;
  // The parts of a hand's start: the seats dealt in, cleared for the hand; the button and the
  // blinds; the seeded deck, the blinds posted and the hole cards; the messages.
  std::vector<int> ready_seats();
  void place_button_and_blinds(const std::vector<int>& dealt);
  void shuffle_and_deal();
  void announce_hand(const std::vector<int>& dealt, Ms now);
  void after_action(int seat, TableCmd cmd, Chips added, Ms now);
  void end_street(Ms now);
  void showdown(Ms now);
  void finish(const std::vector<Pot>& pots, const std::vector<std::vector<Share>>& shares,
              const std::vector<int>& shown, Ms now);
  std::vector<Pot> pots() const;
  /// Each seat's part in the hand that ends, from the chips that each seat receives.
  void record_results(const std::map<int, Chips>& received);
  /// What the messages give as the player's chip balance.
  Chips balance(const Player& p) const { return rules_.tournament ? p.away : p.total(); }
  void fill_turn(game& message) const;

  int tier_;
  int desk_;
  Rules rules_;
  Pace pace_;
  std::uint64_t seed_;
  std::array<std::optional<Player>, kSeatCount> seats_;
  std::set<std::int64_t> watchers_;

  int hands_ = 0;
  int button_ = 0;
  int small_blind_seat_ = 0;
  int big_blind_seat_ = 0;
  int street_ = 0;  ///< 1 pre-flop to 4 river; 0 between hands
  std::vector<int> deck_;
  std::vector<int> board_;
  Chips current_bet_ = 0;
  Chips raise_step_ = 0;
  int to_act_ = 0;
  Ms deadline_ = 0;
  std::optional<Ms> next_hand_at_;
  Ms payout_over_ = 0;
  /// Bets of seats that stood up during the hand, and whose they were.
  Chips folded_in_pot_ = 0;
  std::map<std::int64_t, Chips> departed_bets_;
  Ms now_ = 0;

  std::vector<int> idle_;
  std::vector<int> broke_;
  std::vector<SeatResult> results_;
  std::vector<Outgoing> outbox_;
};

/// "[{2,[19,5]},{4,[8,21]}]": seats with their card codes.
std::string card_list_text(const std::vector<std::pair<int, std::vector<int>>>& seats);

}  // namespace zerov::devserver
