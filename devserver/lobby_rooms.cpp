/*
 * Carries players, chips and messages between the accounts and the tables. Commands enter through
 * handle() and time through tick(); both change a table in places_ and let flush() move what it
 * said into outbox_, which take_outbox() empties for the sender. Chips leave an account through
 * take_chips before a seat holds them and come back through give_chips when the seat is given up,
 * while sit-and-go chips stay apart from the balances. No lock guards places_, outbox_ or random_,
 * so calls must come from one thread at a time. What a table says is addressed to its audience at
 * the moment of the flush, so the order of flushes and seat changes matters throughout.
 */
#include "devserver/lobby_rooms.h"

#include <fmt/format.h>

#include <algorithm>

#include "core/game_data.h"
#include "devserver/house_players.h"
#include "devserver/output.h"

namespace zerov::devserver {
namespace {

/// Quick start picks the dearest room whose least buy-in the balance holds this many times.
constexpr Chips kQuickStartDepth = 10;
/// House players buy in for this many big blinds, within the room's limits.
constexpr Chips kHouseBuyInLow = 60;
constexpr Chips kHouseBuyInHigh = 120;
// Compared with std::string::size(), so the limit is in bytes, and a line in a multi-byte script
// reaches it with fewer characters.
constexpr std::size_t kLongestChat = 200;
/// A room type's tens are its tier.
constexpr int kTierDigit = 10;
game task_notice() {
  game message = message_of(Cmd::Push);
  message.add_indexs(int(Notice::TaskFinished));
  return message;
}

// A big_bring of 0 passes through as "no upper limit": house_buy_in, sit and top_up apply
// max_buy_in only when it is above 0.
Rules rules_of(const Room& room) {
  return {.small_blind = room.small_blind,
          .big_blind = room.big_blind,
          .min_buy_in = room.small_bring,
          .max_buy_in = room.big_bring};
}

}  // namespace

Lobby::Lobby(Accounts& accounts, std::uint64_t seed, Pace pace)
    : accounts_(accounts), seed_(seed), pace_(pace), random_(seed) {
  // Each room starts with one table. tick() erases finished sit-and-gos alone, so these tables
  // stay for the lobby's whole life.
  for (const Room& room : dbs_room()) new_table(room.room_type);
}

// Chips still on the tables go back to their owners here, so the accounts must outlive the lobby.
// A sit-and-go is cancelled instead, since the chips on its table are not account chips.
Lobby::~Lobby() {
  for (Place& place : places_) {
    if (place.sng) {
      place.sng->cancel();
      continue;
    }
    for (const auto& [user, chips] : place.table->close()) accounts_.give_chips(user, chips);
  }
}

// The room type must exist, because the result of find_room is dereferenced unchecked; callers
// pass types from dbs_room, from an existing table, or tested beforehand. Type 23, for example,
// gives tier 2.
Lobby::Place& Lobby::new_table(int room_type) {
  const Room& room = *find_room(room_type);
  const int tier = room_type / 10;
  // The counter is shared by the rooms of a tier and only rises, so a tier and desk pair names one
  // table and is not given out again after a table is erased.
  const int desk = ++desks_of_tier_[tier];
  places_.push_back({.table = std::make_unique<Table>(tier, desk, rules_of(room), pace_, seed_),
                     .room_type = room_type});
  return places_.back();
}

// Finds a table by seat or by watching and returns the first match. That is enough because join()
// and sign_up() take a person away from the old table before the new one.
Lobby::Place* Lobby::place_of(std::int64_t user_id) {
  for (Place& place : places_) {
    if (place.table->seat_of(user_id) || place.table->watchers().contains(user_id)) return &place;
  }
  return nullptr;
}

// The cast only borrows the search of place_of, which changes nothing itself.
const Table* Lobby::table_of(std::int64_t user_id) const {
  const Place* place = const_cast<Lobby*>(this)->place_of(user_id);
  return place ? place->table.get() : nullptr;
}

std::set<std::int64_t> Lobby::people_at_tables() const {
  std::set<std::int64_t> people;
  for (const Place& place : places_) {
    const Table& table = *place.table;
    // Someone who both watches and sits is counted once, as the result is a set; house players are
    // left out below.
    people.insert(table.watchers().begin(), table.watchers().end());
    for (int seat = 1; seat <= kSeatCount; ++seat) {
      if (const Player* p = table.player(seat); p && !p->house) people.insert(p->user_id);
    }
  }
  return people;
}

Lobby::Place* Lobby::find_desk(int tier, int desk) {
  for (Place& place : places_) {
    if (place.table->tier() == tier && place.table->desk() == desk) return &place;
  }
  return nullptr;
}

// Picks the fullest table of the room that still has a free seat, so that people gather instead of
// spreading out. The comparison is strict, so of two tables with four people each the earlier one
// wins. When no table fits, a new one is opened, which also covers a change of table away from the
// only one.
Lobby::Place& Lobby::table_for(int room_type, const Place* not_this) {
  Place* best = nullptr;
  const auto people = [](const Place& place) {
    return place.table->seated_people() + int(place.table->watchers().size());
  };
  for (Place& place : places_) {
    if (place.room_type != room_type || &place == not_this) continue;
    if (place.table->free_seats().empty()) continue;
    if (!best || people(place) > people(*best)) best = &place;
  }
  return best ? *best : new_table(room_type);
}

// Raises the wish to the minimum, then cuts it to the maximum if there is one. With limits of 200
// and 1000, a wish of 60 becomes 200 and one of 1200 becomes 1000.
Chips Lobby::house_buy_in(const Rules& rules, Chips wanted) {
  Chips buy_in = std::max(wanted, rules.min_buy_in);
  if (rules.max_buy_in > 0) buy_in = std::min(buy_in, rules.max_buy_in);
  return buy_in;
}

// True if a table of the room has both players and a free seat, or if enough unseated house
// players can afford the least house buy-in. With the newcomer, kHouseFill - 1 of them make
// kHouseFill players.
bool Lobby::others_play(const Room& room) const {
  for (const Place& place : places_) {
    if (place.room_type == room.room_type && !place.sng && place.table->seated() > 0 &&
        !place.table->free_seats().empty()) {
      return true;
    }
  }
  const Rules rules = rules_of(room);
  const Chips least = house_buy_in(rules, rules.big_blind * kHouseBuyInLow);
  const auto able = std::ranges::count_if(free_house_players(),
                                          [&](const User& house) { return house.chips >= least; });
  return able >= kHouseFill - 1;
}

int Lobby::room_for_balance(Chips balance) const {
  // The dearest room that the balance holds, among those where someone else will play.
  int chosen = dbs_room().front().room_type;
  for (const Room& room : dbs_room()) {
    // A room with a least buy-in of 1000 needs a balance of 10000. The last match wins, so the
    // result is the dearest room only while dbs_room lists the rooms from cheap to dear. If none
    // matches, the first room stands, whatever the balance.
    if (room.small_bring * kQuickStartDepth <= balance && others_play(room)) {
      chosen = room.room_type;
    }
  }
  return chosen;
}

Chips Lobby::chips_at_tables() const {
  Chips sum = 0;
  // A sit-and-go counts with its pool, as the tournament chips on its table were never taken from
  // an account.
  for (const Place& place : places_) sum += place.sng ? place.sng->pool() : place.table->chips();
  return sum;
}

std::vector<game> Lobby::room_lists() const {
  std::vector<game> lists;
  for (const RoomTier tier : {RoomTier::Beginner, RoomTier::Middle, RoomTier::High}) {
    game list = message_of(TableCmd::RoomList);
    list.set_room(int(tier));
    list.set_value(1);  // one page
    for (const Place& place : places_) {
      if (place.table->tier() != int(tier)) continue;
      // The values form a flat run of three per table: desk, seated, room type. Desk 4 with 3
      // seated in room type 21 adds 4, 3, 21. The order and the count are what a reader splits the
      // list by.
      list.add_values(place.table->desk());
      list.add_values(place.table->seated());
      list.add_values(place.room_type);
    }
    lists.push_back(std::move(list));
  }
  return lists;
}

// Messages ---------------------------------------------------------------------------------------

std::vector<Delivery> Lobby::take_outbox() {
  // Some commands, such as a bet or a shown card, change a table without flushing it, so each
  // place is flushed here before the outbox is handed over and left empty.
  for (Place& place : places_) flush(place);
  return std::exchange(outbox_, {});
}

void Lobby::flush(Place& place) {
  // Hands are counted first, so a task notice earned by a hand enters the outbox ahead of the
  // table messages collected below.
  count_hands(place);
  std::vector<Outgoing> said = place.table->take_outbox();
  // The payout callback sees the messages before a sit-and-go readdresses them in the next step.
  for (const Outgoing& out : said) {
    if (on_payout_ && out.message.cmd() == int(TableCmd::GameOver)) {
      on_payout_(*place.table, out.message);
    }
  }
  if (place.sng) said = place.sng->address(std::move(said));
  for (Outgoing& out : said) {
    if (out.to) {
      outbox_.push_back({out.to, std::move(out.message)});
      continue;
    }
    // A message without a receiver is copied to everyone at the table now, not to those present
    // when it was said. Callers therefore flush before or after changing the audience, depending
    // on who should hear it.
    for (const std::int64_t user : place.table->audience()) outbox_.push_back({user, out.message});
  }
  if (!place.sng) return;
  for (const Finish& finish : place.sng->take_finished()) {
    if (accounts_.record_sng(finish.user_id, finish.place, finish.prize)) {
      tell(finish.user_id, task_notice());
    }
  }
  // The prizes are taken even when no callback is set; only the call depends on it.
  if (const std::vector<Prize> prizes = place.sng->take_prizes(); !prizes.empty() && on_prizes_) {
    on_prizes_(*place.table, prizes);
  }
}

void Lobby::count_hands(Place& place) {
  const auto tier = RoomTier(place.room_type / kTierDigit);
  // The results are taken before the sit-and-go check, so they are collected from the table there
  // too and then dropped.
  std::vector<SeatResult> results = place.table->take_results();
  if (place.sng) return;  // a sit-and-go counts once for each player, at the place
  for (SeatResult& seat : results) {
    const HandResult hand{.user_id = seat.user_id,
                          .tier = tier,
                          .won = seat.won,
                          .all_in = seat.all_in,
                          .taken = seat.taken,
                          .best = std::move(seat.best)};
    // record_hand stands first in the condition because it must run for house players as well;
    // only the notice is withheld from them.
    if (accounts_.record_hand(hand) && !seat.house) tell(seat.user_id, task_notice());
  }
}

void Lobby::tell(std::int64_t user_id, game message) {
  outbox_.push_back({user_id, std::move(message)});
}

void Lobby::handle(std::int64_t user_id, const game& message, Ms now) {
  Place* here = place_of(user_id);
  const auto own_seat = [&]() -> std::optional<int> {
    return here ? here->table->seat_of(user_id) : std::nullopt;
  };
  switch (TableCmd(message.cmd())) {
    case TableCmd::JoinRefused: {  // a given table
      Place* place = find_desk(message.room(), message.desk());
      return place ? join(user_id, *place, now) : refuse_join(user_id, Code::BadRoom);
    }
    case TableCmd::JoinByLevel:
      if (!find_room(message.room())) return refuse_join(user_id, Code::BadRoom);
      return join(user_id, table_for(message.room()), now);
    case TableCmd::QuickStart: {
      // A user without an account counts as a balance of 0 and lands in the first room, or a
      // dearer one if its least buy-in is 0.
      const auto user = accounts_.user(user_id);
      return join(user_id, table_for(room_for_balance(user ? user->chips : 0)), now);
    }
    case TableCmd::ChangeTable: {
      if (!here) return join(user_id, table_for(room_for_balance(0)), now);
      if (here->sng) return refuse_join(user_id, Code::BadRoom);
      const int room_type = here->room_type;
      // The room type is copied before leaving, and the old place serves only as an address to
      // skip. Leaving without a reply keeps the client from getting an Exit in the middle of the
      // move.
      const Place* old = here;
      leave(user_id, now, false);
      return join(user_id, table_for(room_type, old), now);
    }
    case TableCmd::WatchPlayer:
    case TableCmd::JoinInviter: {
      for (Place& place : places_) {
        // Only a seat counts here: a named player who merely watches a table is not found, and the
        // join is refused.
        if (place.table->seat_of(message.user_id())) return join(user_id, place, now);
      }
      return refuse_join(user_id, Code::NoSuchPlayer);
    }
    case TableCmd::Exit: return leave(user_id, now);
    case TableCmd::SitDown: return sit(user_id, message, now);
    case TableCmd::StandUp:
      // A sit-and-go seat is left only by leaving the table.
      if (const auto seat = own_seat(); seat && !here->sng) {
        stand(*here, *seat, Code::StoodUpByMenu, now);
      }
      return;
    case TableCmd::AddChip: return top_up(user_id, message.value());
    case TableCmd::AllIn:
    case TableCmd::Call:
    case TableCmd::Raise:
    case TableCmd::Check:
    case TableCmd::Fold: {
      // Indexed by the distance from AllIn, so the five command codes must be consecutive and in
      // this order: Raise, two after AllIn, picks kActs[2]. A new code between them would shift
      // the actions.
      static constexpr Act kActs[] = {Act::AllIn, Act::Call, Act::Raise, Act::Check, Act::Fold};
      const auto seat = own_seat();
      if (!seat) return;
      const Act act = kActs[message.cmd() - int(TableCmd::AllIn)];
      // A move that the table rejects is only traced; the player gets no answer from here.
      if (!here->table->act(*seat, act, message.call_amount(), now)) {
        trace(fmt::format("game: seat {} may not {} now", *seat, message.cmd()));
      }
      return;
    }
    case TableCmd::ShowCard:
      if (const auto seat = own_seat()) here->table->show_cards(*seat);
      return;
    case TableCmd::SngSignUp: return sign_up(user_id, message.room(), now);
    case TableCmd::Resume: return resume(user_id);
    case TableCmd::Chat: return chat(user_id, message.msg());
    case TableCmd::Invite: return invite(user_id, message.user_id());
    default: warn(fmt::format("game: no answer for cmd {}", message.cmd()));
  }
}

// Joining and leaving ----------------------------------------------------------------------------

void Lobby::refuse_join(std::int64_t user_id, Code code) {
  game refused = message_of(TableCmd::JoinRefused);
  refused.set_is_success(false);
  refused.set_return_code(int(code));
  tell(user_id, std::move(refused));
}

void Lobby::join(std::int64_t user_id, Place& place, Ms now) {
  // Joining the table one is already at does not leave it, so a seat there is kept.
  if (Place* old = place_of(user_id); old && old != &place) leave(user_id, now, false);
  // The newcomer must be a watcher before fill_with_house, which seats nobody at a table without
  // people. House players are thus seated and flushed before watch() runs.
  place.table->add_watcher(user_id);
  fill_with_house(place, now);
  flush(place);
  place.table->watch(user_id, now);
  flush(place);
}

void Lobby::leave(std::int64_t user_id, Ms now, bool reply) {
  Place* place = place_of(user_id);
  game exit = message_of(TableCmd::Exit);
  exit.set_user_id(int(user_id));
  if (place) {
    Table& table = *place->table;
    const auto seat = table.seat_of(user_id);
    exit.set_index(seat.value_or(0));
    // The kind of exit is read before the seat is given up, since standing up may change whether a
    // hand is running.
    exit.set_return_code(int(!seat                  ? ExitKind::Look
                             : table.hand_running() ? ExitKind::Playing
                                                    : ExitKind::WaitStart));
    table.unwatch(user_id);
    if (seat) {
      if (place->sng) {
        place->sng->leave(user_id, now);
      } else {
        accounts_.give_chips(user_id, table.stand(*seat, now));
      }
      // What the table says about the empty seat goes out ahead of the Exit messages. The second
      // loop reaches seated people who are not in the watchers' list, so nobody gets the Exit
      // twice.
      flush(*place);
      for (const std::int64_t watcher : table.watchers()) tell(watcher, exit);
      for (int other = 1; other <= kSeatCount; ++other) {
        const Player* p = table.player(other);
        if (p && !p->house && !table.watchers().contains(p->user_id)) tell(p->user_id, exit);
      }
    }
  }
  const auto user = accounts_.user(user_id);
  // The balance is filled in only after the copies for the others were made, so it reaches the
  // leaver alone. It is read after give_chips and so includes the chips brought back from the
  // seat.
  exit.set_value(user ? user->chips : 0);
  if (reply) tell(user_id, std::move(exit));
}

void Lobby::sit(std::int64_t user_id, const game& message, Ms now) {
  Place* place = place_of(user_id);
  const auto refuse = [&](Code code) {
    game refused = message_of(TableCmd::SitDown);
    refused.set_is_success(false);
    refused.set_return_code(int(code));
    tell(user_id, std::move(refused));
  };
  // Tournament chips are never bought: a sit-and-go seat comes with the sign-up.
  if (!place || place->sng) return refuse(Code::BadRoom);
  Table& table = *place->table;
  const Rules& rules = table.rules();
  const int seat = message.index();
  if (table.seat_of(user_id)) return refuse(Code::AlreadyInGame);
  // Seats run from 1 to kSeatCount; 0 is used elsewhere for "no seat".
  if (seat < 1 || seat > kSeatCount || table.player(seat)) return refuse(Code::NoSeat);
  // The client sends what it adds to the minimum, not the whole buy-in: with a minimum of 200, a
  // value of 300 buys in for 500, and a negative value for 200.
  const Chips buy_in = rules.min_buy_in + std::max<Chips>(0, message.value());
  if (rules.max_buy_in > 0 && buy_in > rules.max_buy_in) return refuse(Code::ChipsOutOfRange);
  const auto user = accounts_.user(user_id);
  if (!user) return refuse(Code::BadRoom);
  // Taking the chips is the last step that can refuse. Any new check belongs above it, or a
  // refusal would have to give the chips back.
  const auto left = accounts_.take_chips(user_id, buy_in);
  if (!left) return refuse(Code::ChipsShort);
  table.sit(seat,
            {.user_id = user_id,
             .nickname = user->nickname,
             .head = user->head,
             .house = user->kind == LoginKind::House,
             .stack = buy_in,
             .away = *left},
            now);
  flush(*place);
}

// For ordinary tables only: the callers keep sit-and-go places out, whose chips must not be
// credited to an account.
void Lobby::stand(Place& place, int seat, Code code, Ms now) {
  Table& table = *place.table;
  const Player* p = table.player(seat);
  if (!p) return;
  // The user and the house flag are copied because the player record belongs to the seat that
  // table.stand is about to clear.
  const std::int64_t user = p->user_id;
  const bool house = p->house;
  const Chips balance = accounts_.give_chips(user, table.stand(seat, now));
  // Becoming a watcher before the flush keeps the player in reach of the messages that follow, the
  // own stand-up among them.
  if (!house) table.add_watcher(user);
  flush(place);
  game stood = message_of(TableCmd::StandUp);
  stood.set_index(seat);
  stood.set_return_code(int(code));
  place.table->send(stood);
  flush(place);
  if (!house) {
    // The own stand-up carries the balance; the others' messages leave it out.
    for (Delivery& delivery : outbox_) {
      if (delivery.to == user && delivery.message.cmd() == int(TableCmd::StandUp) &&
          delivery.message.index() == seat) {
        delivery.message.set_value(balance);
      }
    }
  }
}

void Lobby::top_up(std::int64_t user_id, Chips chips) {
  Place* place = place_of(user_id);
  const auto seat = place ? place->table->seat_of(user_id) : std::nullopt;
  game reply = message_of(TableCmd::AddChip);
  reply.set_is_success(false);
  const auto user = accounts_.user(user_id);
  // The missing seat is tested first because place may be null then, and place->sng is read only
  // after that.
  if (!seat || !user || place->sng) {
    reply.set_return_code(int(Code::BadRoom));
    return tell(user_id, std::move(reply));
  }
  Table& table = *place->table;
  const int at = *seat;
  const Player& p = *table.player(at);
  // A top-up still waiting counts against the limit: with a maximum of 1000, a stack of 700 and
  // 100 waiting, 200 more may be added. Without a maximum the balance is the limit.
  const Chips room =
      table.rules().max_buy_in > 0 ? table.rules().max_buy_in - (p.stack + p.top_up) : user->chips;
  if (chips <= 0 || chips > std::min(room, user->chips)) {
    reply.set_return_code(int(Code::ChipsOutOfRange));
    return tell(user_id, std::move(reply));
  }
  const auto left = accounts_.take_chips(user_id, chips);
  if (!left) {
    reply.set_return_code(int(Code::ChipsShort));
    return tell(user_id, std::move(reply));
  }
  // Tells the player whether the chips come at once or after the hand; it is worked out before the
  // table takes the top-up.
  const bool later = p.in_hand && table.hand_running();
  table.top_up(at, chips);
  table.set_away(at, *left);
  reply.set_is_success(true);
  reply.set_value(chips);
  reply.set_return_code(int(later ? Code::TopUpAfterHand : Code::TopUpNow));
  tell(user_id, std::move(reply));
}

void Lobby::resume(std::int64_t user_id) {
  Place* place = place_of(user_id);
  const auto seat = place ? place->table->seat_of(user_id) : std::nullopt;
  // Only a seat can be resumed; a watcher is refused like someone at no table.
  if (!seat) {
    game refused = message_of(TableCmd::Resume);
    refused.set_is_success(false);
    refused.set_return_code(int(Code::GameOver));
    return tell(user_id, std::move(refused));
  }
  // The time is the table's own: the one it was last told.
  tell(user_id, place->table->room_state(TableCmd::Resume, user_id, place->table->clock()));
  game back = message_of(TableCmd::UserStatu);
  back.set_index(*seat);
  back.set_value(3);  // reconnected
  place->table->send(back);
  flush(*place);
}

void Lobby::chat(std::int64_t user_id, const std::string& line) {
  Place* place = place_of(user_id);
  if (!place || line.empty() || line.size() > kLongestChat) return;
  game said = message_of(TableCmd::Chat);
  said.set_is_success(true);
  // A watcher's line goes out with index 0, as it has no seat.
  said.set_index(place->table->seat_of(user_id).value_or(0));
  said.set_msg(line);
  place->table->send(said);
  flush(*place);
}

void Lobby::invite(std::int64_t user_id, std::int64_t friend_id) {
  // Only a player at a table invites; a player who is offline never hears of it.
  const auto inviter = accounts_.user(user_id);
  if (!place_of(user_id) || !inviter || friend_id == user_id) return;
  game invitation = message_of(TableCmd::Invite);
  invitation.set_is_success(true);
  invitation.set_user_id(int(user_id));
  invitation.set_msg(inviter->nickname);
  tell(friend_id, std::move(invitation));
}

// The clock and the house ------------------------------------------------------------------------

void Lobby::tick(Ms now) {
  for (Place& place : places_) {
    if (place.sng) {
      tick_sng(place, now);
      continue;
    }
    Table& table = *place.table;
    play_house(place, now);
    table.tick(now);
    // Idle and broke players stand up before the house fills in, so a seat freed in this tick can
    // be taken again in the same one.
    for (const int seat : table.take_idle()) stand(place, seat, Code::StoodUpIdle, now);
    stand_broke(place, now);
    if (!table.hand_running()) fill_with_house(place, now);
    flush(place);
  }
  // A finished sit-and-go has said its last: its players leave with their own screens.
  std::erase_if(places_, [](const Place& place) { return place.sng && place.sng->over(); });
}

void Lobby::stand_broke(Place& place, Ms now) {
  Table& table = *place.table;
  const Chips cheapest = dbs_room().front().small_bring;
  for (const int seat : table.take_broke()) {
    const Player* p = table.player(seat);
    if (!p) continue;
    const auto user = accounts_.user(p->user_id);
    const Chips balance = user ? user->chips : 0;
    // Who can still pay for this room, and any house player, keeps the seat until the payout is
    // over. With a minimum of 200 here and 50 in the cheapest room, a balance of 500 waits, 120
    // stands up at once as ChipsShort, and 30 as Broke.
    if (p->house || balance >= table.rules().min_buy_in) {
      place.stand_after_payout[seat] = p->user_id;
      continue;
    }
    stand(place, seat, balance < cheapest ? Code::Broke : Code::ChipsShort, now);
  }
  // The wait ends when the payout time has passed or, sooner, when another hand is running.
  if (now < table.payout_over() && !table.hand_running()) return;
  for (const auto& [seat, user_id] : std::exchange(place.stand_after_payout, {})) {
    // Still the same player, still without chips: a top-up meanwhile keeps the seat.
    const Player* p = table.player(seat);
    if (p && p->user_id == user_id && p->stack == 0 && p->top_up == 0) {
      stand(place, seat, Code::StoodUpByMenu, now);
    }
  }
}

void Lobby::tick_sng(Place& place, Ms now) {
  SitAndGo& sng = *place.sng;
  if (sng.wants_house(now)) {
    for (const User& house : free_house_players()) {
      // Stops at the first house player that is accepted, so at most one joins in a tick.
      if (sng.seat_house(house, now)) break;
    }
  }
  play_house(place, now);
  place.table->tick(now);
  // Nobody is stood up in a sit-and-go: the turns of an idle player run out hand after hand.
  place.table->take_idle();
  flush(place);
}

// Sit-and-go -------------------------------------------------------------------------------------

Lobby::Place& Lobby::sng_for(const SngLevel& level) {
  for (Place& place : places_) {
    // Levels are compared by address, so the caller must pass the shared entry from sng_of_room,
    // not a copy.
    if (place.sng && &place.sng->level() == &level && place.sng->open()) return place;
  }
  const int desk = ++desks_of_tier_[level.room_id];
  auto table =
      std::make_unique<Table>(level.room_id, desk, SitAndGo::rules_for(level), pace_, seed_);
  // The table is passed on before std::move empties the pointer; the object itself stays where it
  // is on the heap when the place takes it over.
  auto sng = std::make_unique<SitAndGo>(accounts_, level, *table);
  places_.push_back({.table = std::move(table), .room_type = level.room_id, .sng = std::move(sng)});
  return places_.back();
}

void Lobby::sign_up(std::int64_t user_id, int room_id, Ms now) {
  const auto refuse = [&](Code code) {
    game refused = message_of(TableCmd::SngSignUp);
    refused.set_is_success(false);
    refused.set_return_code(int(code));
    tell(user_id, std::move(refused));
    // The joining screen stops its spinner on a refused join alone.
    game stop = message_of(TableCmd::JoinRefused);
    stop.set_is_success(false);
    tell(user_id, std::move(stop));
  };
  const SngLevel* level = sng_of_room(room_id);
  if (!level) return refuse(Code::BadRoom);
  if (Place* old = place_of(user_id)) {
    // A player still in a sit-and-go may not sign up for another, while one who only watches may.
    if (old->sng && old->sng->plays(user_id)) return refuse(Code::AlreadyInGame);
    // Leaving first puts the chips of an ordinary seat back into the account before the sign-up
    // below runs.
    leave(user_id, now, false);
  }
  Place& place = sng_for(*level);
  if (const auto refusal = place.sng->sign_up(user_id, now)) return refuse(*refusal);
  flush(place);
}

void Lobby::play_house(Place& place, Ms now) {
  Table& table = *place.table;
  const int seat = table.to_act();
  const Player* p = seat ? table.player(seat) : nullptr;
  if (!p || !p->house) return;
  // The first call in a turn only plans the move: at 10000 with a thought of 1500 it is due at
  // 11500, and the first tick from then on plays it. A planned time beyond the turn's deadline is
  // drawn anew.
  if (place.move_hand != table.hands() || place.move_seat != seat ||
      place.move_at > table.turn_deadline()) {
    place.move_hand = table.hands();
    place.move_seat = seat;
    place.move_at = now + think_time(random_);
    return;
  }
  if (now < place.move_at) return;
  // No seat is 0, so the same player's next turn in this hand gets a plan of its own.
  place.move_seat = 0;
  std::vector<int> board = table.board();
  const TurnView view{.hole = {p->cards[0], p->cards[1]},
                      .board = board,
                      .stack = p->stack,
                      .to_call = table.to_call(seat),
                      .min_raise = table.min_raise(seat),
                      .pot = table.pot_total(),
                      .big_blind = table.rules().big_blind,
                      .buttons = table.buttons(seat)};
  // The move has its own generator, seeded from the situation, so the choice does not depend on
  // how many numbers random_ has given out before.
  std::seed_seq seq{seed_,
                    std::uint64_t(table.tier()),
                    std::uint64_t(table.desk()),
                    std::uint64_t(table.hands()),
                    std::uint64_t(seat),
                    std::uint64_t(board.size()),
                    std::uint64_t(view.to_call)};
  std::mt19937_64 random(seq);
  const Move move = house_move(view, random);
  table.act(seat, move.act, move.amount, now);
}

// Searches sit-and-go tables too, so a house player is offered only while seated nowhere. The
// users are copies, with the balances of this moment.
std::vector<User> Lobby::free_house_players() const {
  std::vector<User> free;
  for (User& user : accounts_.house_players()) {
    const bool seated = std::ranges::any_of(
        places_, [&](const Place& place) { return place.table->seat_of(user.id).has_value(); });
    if (!seated) free.push_back(std::move(user));
  }
  return free;
}

void Lobby::fill_with_house(Place& place, Ms now) {
  Table& table = *place.table;
  // House players come and go only between hands, and a sit-and-go seats its own through tick_sng.
  if (table.hand_running() || place.sng) return;
  const bool people = table.seated_people() > 0 || !table.watchers().empty();
  const auto house_seats = [&] {
    std::vector<int> seats;
    for (int seat = 1; seat <= kSeatCount; ++seat) {
      if (const Player* p = table.player(seat); p && p->house) seats.push_back(seat);
    }
    return seats;
  };
  // No one to play for, or too few seats free: house players make room.
  while (!house_seats().empty() &&
         (!people || int(table.free_seats().size()) < kFreeSeats ||
          table.player(house_seats().back())->stack < table.rules().big_blind)) {
    // The highest house seat goes first, and the seats are looked up again on each pass because
    // standing up changes them.
    stand(place, house_seats().back(), Code::StoodUpByMenu, now);
  }
  if (!people) return;
  const Rules& rules = table.rules();
  for (const User& house : free_house_players()) {
    // Stops at kFreeSeats, while the loop above removes only below it. If kFreeSeats were 2, a
    // table with 3 free seats gets one more player and then rests; equal tests would seat and
    // remove the same player in turn.
    if (table.seated() >= kHouseFill || int(table.free_seats().size()) <= kFreeSeats) break;
    const Chips wanted = rules.big_blind * std::uniform_int_distribution<Chips>(
                                               kHouseBuyInLow, kHouseBuyInHigh)(random_);
    // A house player who holds less than it wants but enough for the room brings what it has.
    const Chips buy_in = house_buy_in(rules, std::min(wanted, house.chips));
    // With a big blind of 10 and limits of 200 and 1000, the least is 600: a house player who
    // wants 900 and holds 700 sits with 700, and one who holds 500 is passed over.
    if (house.chips < buy_in || buy_in < house_buy_in(rules, rules.big_blind * kHouseBuyInLow)) {
      continue;
    }
    const std::vector<int> free = table.free_seats();
    // More than kFreeSeats seats are free at this point, so the list is not empty and size() - 1
    // does not wrap around.
    const int seat = free[std::uniform_int_distribution<std::size_t>(0, free.size() - 1)(random_)];
    const auto left = accounts_.take_chips(house.id, buy_in);
    if (!left) continue;
    table.sit(seat,
              {.user_id = house.id,
               .nickname = house.nickname,
               .head = house.head,
               .house = true,
               .stack = buy_in,
               .away = *left},
              now);
  }
  flush(place);
}

}  // namespace zerov::devserver
