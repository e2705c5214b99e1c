#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <vector>

#include "devserver/accounts.h"
#include "devserver/sng.h"
#include "devserver/table.h"

// The cash rooms: tables of every room type, the players who watch or sit at them, and the house
// players who fill a table while someone is there, always leaving seats free. Chips pass between
// a player's balance and a table stack here and nowhere else. The sit-and-go tables stand here
// too, each run by its `SitAndGo`. Not thread-safe: the game server calls it from its one
// thread.

namespace zerov::devserver {

/// A message for one user.
struct Delivery {
  std::int64_t to = 0;
  game message;
};

class Lobby {
 public:
  /// House players join a table that someone watches until this many seats are taken.
  static constexpr int kHouseFill = 4;
  /// Seats that the house leaves free at every table.
  static constexpr int kFreeSeats = 2;

  Lobby(Accounts& accounts, std::uint64_t seed, Pace pace = {});
  /// Every stack goes back to its player's balance.
  ~Lobby();
  Lobby(const Lobby&) = delete;
  Lobby& operator=(const Lobby&) = delete;

  /// A table command from a logged-in user.
  void handle(std::int64_t user_id, const game& message, Ms now);
  /// House moves, turns that run out, hands that start, seats that the house fills or frees.
  void tick(Ms now);
  std::vector<Delivery> take_outbox();

  /// The live room records of each tier, as cmd 28 gives them.
  std::vector<game> room_lists() const;
  /// Every chip on the tables, and in the prize pools of the sit-and-gos.
  Chips chips_at_tables() const;
  /// Where the user watches or sits; null when nowhere.
  const Table* table_of(std::int64_t user_id) const;
  /// Every player who watches or sits at a table now, house players aside.
  std::set<std::int64_t> people_at_tables() const;
  /// Called with the table and its payout message (cmd 10) as each hand ends.
  using PayoutListener = std::function<void(const Table&, const game& payout)>;
  void on_payout(PayoutListener listener) { on_payout_ = std::move(listener); }
  /// Called with the table and its prizes as each sit-and-go ends.
  using PrizeListener = std::function<void(const Table&, const std::vector<Prize>&)>;
  void on_prizes(PrizeListener listener) { on_prizes_ = std::move(listener); }

 private:
  struct Place {
    std::unique_ptr<Table> table;
    int room_type = 0;              ///< the level's room for a sit-and-go
    std::unique_ptr<SitAndGo> sng;  ///< null at a cash table
    /// The house player's planned move: at what time, for which hand and seat.
    Ms move_at = 0;
    int move_hand = 0;
    int move_seat = 0;
    /// Seats left without chips whose players' balances buy them in again: they stand up once
    /// the payout is over, by seat and the user who sat there.
    std::map<int, std::int64_t> stand_after_payout;
  };

  Place* place_of(std::int64_t user_id);
  Place& new_table(int room_type);
  Place* find_desk(int tier, int desk);
  /// A table of the type with a free seat, people at it first.
  Place& table_for(int room_type, const Place* not_this = nullptr);
  /// Quick start's room for a balance.
  int room_for_balance(Chips balance) const;
  /// A table of the room has a free seat beside someone, or a house player can buy in there.
  bool others_play(const Room& room) const;
  /// What a house player who wants to bring `wanted` buys in for, within the room's limits.
  static Chips house_buy_in(const Rules& rules, Chips wanted);

  void join(std::int64_t user_id, Place& place, Ms now);
  void refuse_join(std::int64_t user_id, Code code);
  void sign_up(std::int64_t user_id, int room_id, Ms now);
  /// A sit-and-go of the level that takes sign-ups, a new one when none does.
  Place& sng_for(const SngLevel& level);
  void leave(std::int64_t user_id, Ms now, bool reply = true);
  void sit(std::int64_t user_id, const game& message, Ms now);
  void stand(Place& place, int seat, Code code, Ms now);
  /// Seats that a hand left without chips: short of the table's least buy-in, the player is told
  /// so (the client offers chips); otherwise the player stands up to buy in again.
  void stand_broke(Place& place, Ms now);
  void top_up(std::int64_t user_id, Chips chips);
  void resume(std::int64_t user_id);
  void chat(std::int64_t user_id, const std::string& line);
  /// Passes an invitation to the invited player's connections, when there are any.
  void invite(std::int64_t user_id, std::int64_t friend_id);

  void play_house(Place& place, Ms now);
  void fill_with_house(Place& place, Ms now);
  void tick_sng(Place& place, Ms now);
  std::vector<User> free_house_players() const;
  void flush(Place& place);
  /// Counts the players' ended hands in their statistics and daily tasks; a task completed is
  /// noticed.
  void count_hands(Place& place);
  void tell(std::int64_t user_id, game message);

  Accounts& accounts_;
  std::uint64_t seed_;
  Pace pace_;
  std::deque<Place> places_;  ///< a deque, so that a new table moves no other
  std::map<int, int> desks_of_tier_;
  std::mt19937_64 random_;
  std::vector<Delivery> outbox_;
  PayoutListener on_payout_;
  PrizeListener on_prizes_;
};

}  // namespace zerov::devserver
