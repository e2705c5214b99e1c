/*
 * Runs a sit-and-go on a table: it takes the entry fee, seats players with tournament chips, gives
 * places as they drop out and pays the first two. `sign_up` and `seat_house` both seat through
 * `seat`, and leaving before the start returns the fee. The table's messages pass through
 * `address`, which turns a hand's end into places, results and higher blinds. Places are recorded
 * by `decide` and prizes paid by `finish`; once `over_` is set, nothing more is refunded.
 */
#include "devserver/sng.h"

#include <algorithm>

namespace zerov::devserver {
namespace {

constexpr int kFirstPlace = 1;
constexpr int kSecondPlace = 2;

game place_message(TableCmd cmd, int seat, int place) {
  game message = message_of(cmd);
  message.set_index(seat);
  message.set_value(place);
  return message;
}

}  // namespace

const SngLevel* sng_of_room(int room_id) {
  const auto rows = dbs_sng();
  const auto found = std::ranges::find(rows, room_id, &SngLevel::room_id);
  return found == rows.end() ? nullptr : &*found;
}

// The buy-in limits are zero because `seat` gives each player the level's `start_chip`. The big
// blind is twice the small one, as in `raise_blinds`.
Rules SitAndGo::rules_for(const SngLevel& level) {
  return {.small_blind = kSngSmallBlinds.front(),
          .big_blind = 2 * kSngSmallBlinds.front(),
          .min_buy_in = 0,
          .max_buy_in = 0,
          .tournament = true,
          .first_hand_players = level.game_num};
}

SitAndGo::SitAndGo(Accounts& accounts, const SngLevel& level, Table& table, SngPace pace)
    : accounts_(accounts), level_(level), table_(table), pace_(pace) {}

bool SitAndGo::plays(std::int64_t user_id) const {
  const auto seat = table_.seat_of(user_id);
  return seat && !table_.player(*seat)->out && !over_;
}

// Seats in ascending order. A knocked-out player can still hold a seat, so the `out` flag decides
// and not the seat alone; the size of this list is also the next place to give.
std::vector<int> SitAndGo::still_in() const {
  std::vector<int> seats;
  for (int seat = 1; seat <= kSeatCount; ++seat) {
    if (const Player* p = table_.player(seat); p && !p->out) seats.push_back(seat);
  }
  return seats;
}

// Signing up and leaving --------------------------------------------------------------------------

std::optional<Code> SitAndGo::sign_up(std::int64_t user_id, Ms now) {
  if (!open()) return Code::NoSeat;
  if (table_.seat_of(user_id)) return Code::AlreadyInGame;
  const auto user = accounts_.user(user_id);
  if (!user) return Code::BadRoom;
  // The fee is the last check, so a refusal never leaves chips to hand back.
  const auto left = accounts_.take_chips(user_id, level_.entry_fee);
  if (!left) return Code::ChipsShort;
  game answer = message_of(TableCmd::SngSignUp);
  answer.set_is_success(true);
  table_.send(std::move(answer), user_id);
  // The room state comes before the seat: the sit-down is what seats the player on the screen.
  table_.watch(user_id, now);
  // Only the first sign-up starts the wait for house players; later ones don't push it back.
  if (!first_sign_up_) {
    first_sign_up_ = now;
    next_house_ = now + pace_.house_wait;
  }
  seat(*user, *left, now);
  return std::nullopt;
}

bool SitAndGo::wants_house(Ms now) const {
  return open() && table_.seated_people() > 0 && now >= next_house_;
}

bool SitAndGo::seat_house(const User& house, Ms now) {
  if (!open() || table_.seat_of(house.id)) return false;
  const auto left = accounts_.take_chips(house.id, level_.entry_fee);
  if (!left) return false;
  seat(house, *left, now);
  next_house_ = now + pace_.house_every;
  return true;
}

// Takes the first free seat, so callers check `open()` and collect the fee beforehand. `left` is
// the balance after the fee, kept as the chips away from the table.
void SitAndGo::seat(const User& user, Chips left, Ms now) {
  // The pool grows by `registration()` while the player paid `entry_fee`: undoing a sign-up must
  // reverse both amounts.
  pool_ += level_.registration();
  const int seat = table_.free_seats().front();
  table_.sit(seat,
             {.user_id = user.id,
              .nickname = user.nickname,
              .head = user.head,
              .house = user.kind == LoginKind::House,
              .stack = level_.start_chip,
              .away = left},
             now);
}

void SitAndGo::leave(std::int64_t user_id, Ms now) {
  table_.unwatch(user_id);
  const auto seat = table_.seat_of(user_id);
  if (!seat) return;
  if (over_) {
    table_.stand(*seat, now);
    return;
  }
  if (!started()) {
    // Not begun: the whole fee goes back, and a table that no person waits at is given up.
    table_.stand(*seat, now);
    accounts_.give_chips(user_id, level_.entry_fee);
    pool_ -= level_.registration();
    // Counted after the leaver stood up; the seats that remain are then house players, whom
    // `give_up` refunds.
    if (table_.seated_people() == 0) give_up(now);
    return;
  }
  const bool was_in = !table_.player(*seat)->out;
  // Read before the seat is emptied, so the leaver is counted: with 5 still in, the leaver takes
  // place 5.
  const int place = int(still_in().size());
  // The tournament chips go with the seat; what was bet stays in the pot.
  table_.stand(*seat, now);
  if (!was_in) return;
  decide(user_id, place);
  table_.send(place_message(TableCmd::SngLose, *seat, place));
  // The game ends at once here, without waiting for a hand's end, so the results go out through
  // the table directly.
  if (still_in().size() == 1) {
    std::vector<Outgoing> results;
    finish(results);
    for (Outgoing& out : results) table_.send(std::move(out.message), out.to);
  }
}

void SitAndGo::give_up(Ms now) {
  for (int seat = 1; seat <= kSeatCount; ++seat) {
    const Player* p = table_.player(seat);
    if (!p) continue;
    accounts_.give_chips(p->user_id, level_.entry_fee);
    pool_ -= level_.registration();
    table_.stand(seat, now);
  }
  over_ = true;
}

// Works out what each player would get back without paying it. A game that is over gives an empty
// map, so a second `cancel` pays nothing.
std::map<std::int64_t, Chips> SitAndGo::refunds() const {
  std::map<std::int64_t, Chips> chips;
  const std::vector<int> seats = still_in();
  if (over_ || seats.empty()) return chips;
  if (!started()) {
    for (const int seat : seats) chips[table_.player(seat)->user_id] = level_.entry_fee;
    return chips;
  }
  // Cut short: the players still in share what the pool holds.
  const Chips share = pool_ / Chips(seats.size());
  // The whole remainder goes to the lowest seat, as `exchange` clears it after the first: a pool
  // of 1001 among 3 seats gives 335, 333 and 333.
  Chips odd = pool_ % Chips(seats.size());
  for (const int seat : seats) chips[table_.player(seat)->user_id] = share + std::exchange(odd, 0);
  return chips;
}

void SitAndGo::cancel() {
  for (const auto& [user, chips] : refunds()) accounts_.give_chips(user, chips);
  pool_ = 0;
  over_ = true;
}

// The end of each hand ----------------------------------------------------------------------------

std::vector<Outgoing> SitAndGo::address(std::vector<Outgoing> said) {
  // Other messages keep their order. A hand's end meant for the whole table is replaced, in its
  // position, by what `after_hand` produces.
  std::vector<Outgoing> out;
  for (Outgoing& message : said) {
    if (message.to != 0 || message.message.cmd() != int(TableCmd::GameOver)) {
      out.push_back(std::move(message));
      continue;
    }
    after_hand(message.message, out);
  }
  return out;
}

void SitAndGo::decide(std::int64_t user_id, int place) {
  // `places_` lasts for the game and serves the results and prizes. `fresh_places_` lasts until
  // the next hand's end is sent, so a player who leaves in mid-hand waits there too.
  places_[user_id] = place;
  fresh_places_[user_id] = place;
  finished_.push_back(
      {.user_id = user_id, .place = place, .prize = place == kFirstPlace || place == kSecondPlace});
}

void SitAndGo::after_hand(const game& over, std::vector<Outgoing>& out) {
  // Those who went out together: the one who began the hand with fewer chips places lower.
  std::vector<int> busted;
  for (const int seat : table_.take_broke()) {
    if (const Player* p = table_.player(seat); p && !p->out) busted.push_back(seat);
  }
  // With 4 still in, if two go out who began with 300 and 500, the 300 takes place 4 and the 500
  // place 3. Equal stacks fall to the seat number, the lower seat placing lower.
  std::ranges::sort(busted, [&](int a, int b) {
    return std::pair(table_.player(a)->began, a) < std::pair(table_.player(b)->began, b);
  });
  std::vector<std::pair<int, int>> knocked;  // seat and place
  for (const int seat : busted) {
    // The place must be read before `knock_out`, which takes the seat out of the count for the
    // next one.
    const int place = int(still_in().size());
    decide(table_.player(seat)->user_id, place);
    table_.knock_out(seat);
    knocked.emplace_back(seat, place);
  }
  std::vector<Outgoing> results;
  // Runs before the copies below are made, so that the winner's copy already carries place 1. Its
  // messages are held in `results` and follow the hand's end and the knock-outs.
  if (!over_ && still_in().size() == 1) finish(results);

  // The hand's end, with each person's place when this hand decided it.
  for (const std::int64_t user : table_.audience()) {
    game copy = over;
    const auto place = fresh_places_.find(user);
    copy.set_value(place == fresh_places_.end() ? 0 : place->second);
    out.push_back({user, std::move(copy)});
  }
  fresh_places_.clear();
  for (const auto& [seat, place] : knocked) {
    const std::int64_t loser = table_.player(seat)->user_id;
    for (const std::int64_t user : table_.audience()) {
      // The runner-up hears of the second place through the result alone.
      if (over_ && place == kSecondPlace && user == loser) continue;
      out.push_back({user, place_message(TableCmd::SngLose, seat, place)});
    }
  }
  if (over_) {
    std::ranges::move(results, std::back_inserter(out));
    return;
  }
  raise_blinds(out);
}

void SitAndGo::raise_blinds(std::vector<Outgoing>& out) {
  // Hands 0 to `kHandsPerBlindLevel` - 1 are level 0, the next as many level 1. Past the end of
  // the table of blinds, the last level stays.
  const auto level = std::size_t(table_.hands() / kHandsPerBlindLevel);
  if (level == blind_level_ || level >= kSngSmallBlinds.size()) return;
  blind_level_ = level;
  const Chips small = kSngSmallBlinds[level];
  table_.set_blinds(small, 2 * small);
  game rise = message_of(TableCmd::SngAddBlind);
  rise.set_value(small);
  out.push_back({0, std::move(rise)});
}

void SitAndGo::finish(std::vector<Outgoing>& out) {
  const std::vector<int> left = still_in();
  // The others got their places when they went out, so the last one in is first; this must precede
  // the loops over `places_`.
  if (left.size() == 1) decide(table_.player(left.front())->user_id, kFirstPlace);
  over_ = true;
  // A result for every person at the table: the own place, or none for a watcher.
  for (const std::int64_t user : table_.audience()) {
    const auto seat = table_.seat_of(user);
    const auto place = places_.find(user);
    out.push_back({user, place_message(TableCmd::SngResult, seat.value_or(0),
                                       place == places_.end() ? 0 : place->second)});
  }
  for (const auto& [user, place] : places_) {
    if (place != kFirstPlace && place != kSecondPlace) continue;
    const Chips prize = place == kFirstPlace ? level_.champion_reward : level_.second_reward;
    pool_ -= prize;
    const Chips balance = accounts_.give_chips(user, prize);
    // A winner who has left the table is still paid; only the seat's record of the balance is
    // skipped.
    if (const auto seat = table_.seat_of(user)) table_.set_away(*seat, balance);
    prizes_.push_back({.place = place, .user_id = user, .chips = prize, .balance = balance});
    game push = message_of(Cmd::Push);
    push.set_msgid(int(PushKind::Balance));
    push.set_value(balance);
    out.push_back({user, std::move(push)});
  }
  // The loop above ran in order of user id, so the prizes are put in order of place.
  std::ranges::sort(prizes_, {}, &Prize::place);
}

}  // namespace zerov::devserver
