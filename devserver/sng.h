#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <vector>

#include "core/game_data.h"
#include "devserver/accounts.h"
#include "devserver/table.h"

// A sit-and-go on one table. Signing up pays the level's entry fee; house players take the
// seats left after a short wait; the first hand is dealt once the level's players are seated;
// the blinds rise every few hands; a player left without chips is knocked out with a place, and
// the first two places take the prizes. The stacks are tournament chips: the only real chips are
// the fees and the prizes, and they pass between the balances and the prize pool here and
// nowhere else. Not thread-safe: the lobby calls it from the game server's one thread.

namespace zerov::devserver {

/// The small blind of each level of the blinds; the big blind is twice it. The first is the
/// `blind` of every sit-and-go row, and the sit-and-go help tells the schedule.
inline constexpr std::array<Chips, 10> kSngSmallBlinds{10, 20, 30, 50, 80, 120, 200, 300, 500, 800};
/// Hands dealt at each level of the blinds before they rise: a fast tournament.
inline constexpr int kHandsPerBlindLevel = 4;

/// How long the house takes to fill a sit-and-go, in game time.
struct SngPace {
  Ms house_wait = 3000;   ///< from the first sign-up to the first house player
  Ms house_every = 1000;  ///< between two house players
};

/// A player's place, decided.
struct Finish {
  std::int64_t user_id = 0;
  int place = 0;
  bool prize = false;  ///< the place takes a prize
};

/// A prize paid at the end.
struct Prize {
  int place = 0;  ///< 1 or 2
  std::int64_t user_id = 0;
  Chips chips = 0;
  Chips balance = 0;  ///< the winner's balance with the prize
};

class SitAndGo {
 public:
  /// The rules of a sit-and-go table of the level.
  static Rules rules_for(const SngLevel& level);

  /// `table` is new, empty and has the level's rules; it lives as long as this.
  SitAndGo(Accounts& accounts, const SngLevel& level, Table& table, SngPace pace = {});

  const SngLevel& level() const { return level_; }
  /// Sign-ups are taken until the seats are full.
  bool open() const { return !over_ && !started() && entrants() < level_.game_num; }
  /// Ended with its prizes, or given up before its first hand when every person left.
  bool over() const { return over_; }
  /// The player is still in: seated and not knocked out.
  bool plays(std::int64_t user_id) const;

  /// Takes the entry fee and seats the player, who receives the answer, the room state and the
  /// sit-down; a refusal's code otherwise, with nothing taken or sent.
  std::optional<Code> sign_up(std::int64_t user_id, Ms now);
  /// Whether a house player should sign up now.
  bool wants_house(Ms now) const;
  /// Seats a house player who can pay the fee; false when it cannot.
  bool seat_house(const User& house, Ms now);
  /// The player leaves the seat. Before the first hand the entry fee goes back; afterwards a
  /// player still in is knocked out at once: leaving counts as losing.
  void leave(std::int64_t user_id, Ms now);

  /// What the table said, with each hand's end followed by its knock-outs, a rise of the blinds
  /// and, after the last, the results. Each person's place rides in a copy of the hand's end of
  /// its own.
  std::vector<Outgoing> address(std::vector<Outgoing> said);
  /// The prizes paid since the last call.
  std::vector<Prize> take_prizes() { return std::exchange(prizes_, {}); }
  /// The players whose places were decided since the last call: they finished the tournament.
  std::vector<Finish> take_finished() { return std::exchange(finished_, {}); }
  /// The real chips held: the registrations that no prize has paid out yet.
  Chips pool() const { return pool_; }
  /// What each player would get back if the sit-and-go were cancelled now.
  std::map<std::int64_t, Chips> refunds() const;
  /// The server ends: every player still in gets the refund.
  void cancel();

 private:
  bool started() const { return table_.hands() > 0; }
  int entrants() const { return table_.seated(); }
  /// Seats still in the tournament, with chips or all-in in the running hand.
  std::vector<int> still_in() const;
  /// Takes a seat for a player who has paid: `left` is the balance after the fee.
  void seat(const User& user, Chips left, Ms now);
  void decide(std::int64_t user_id, int place);
  /// Knock-outs, the copies of the hand's end with their places, the blinds or the results.
  void after_hand(const game& over, std::vector<Outgoing>& out);
  void raise_blinds(std::vector<Outgoing>& out);
  /// The last one in wins; everyone hears the result; the prizes are paid.
  void finish(std::vector<Outgoing>& out);
  /// Before the first hand, when no person is left: the house players' fees go back.
  void give_up(Ms now);

  Accounts& accounts_;
  const SngLevel& level_;
  Table& table_;
  SngPace pace_;
  bool over_ = false;
  std::optional<Ms> first_sign_up_;
  Ms next_house_ = 0;
  Chips pool_ = 0;
  std::size_t blind_level_ = 0;
  /// Every place decided, by user, and those decided since the last hand's end went out.
  std::map<std::int64_t, int> places_;
  std::map<std::int64_t, int> fresh_places_;
  std::vector<Prize> prizes_;
  std::vector<Finish> finished_;
};

/// The level whose room the sign-up names; null for none.
const SngLevel* sng_of_room(int room_id);

}  // namespace zerov::devserver
