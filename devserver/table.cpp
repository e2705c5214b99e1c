/*
 * Deals and referees hold'em hands for one table, driven by `tick` and `act`. `tick` starts a hand
 * when `next_hand_at_` falls due and plays a turn that has run out; `act` settles one action and
 * `after_action` passes the turn. When `next_to_act` finds nobody, `end_street` deals the next
 * street, goes to `showdown` or pays a sole survivor, and `finish` pays the shares and sets the
 * time of the next hand. `street_` is nonzero exactly while a hand runs, and `to_act_` is 0 when
 * no turn is open. Messages queue in `outbox_` in the order of events, so each step updates the
 * state before it writes its message.
 */
#include "devserver/table.h"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <algorithm>
#include <numeric>
#include <random>

#include "poker/hand_evaluator.h"

namespace zerov::devserver {
namespace {

// Also the smallest board with which `record_results` can rank a hand: three cards and the two
// hole cards make five.
constexpr int kFlopCards = 3;

enum class PlayerStatus : int { Waiting = 2, Playing = 3 };

/// The field of a record, or empty for nothing.
std::string field(Chips chips) { return chips > 0 ? std::to_string(chips) : ""; }
std::string flag(bool set) { return set ? "1" : ""; }

}  // namespace

// The doubled braces in the format are literal ones: seat 2 with cards 19 and 5 becomes
// `{2,[19,5]}`. No seats give `[]`.
std::string card_list_text(const std::vector<std::pair<int, std::vector<int>>>& seats) {
  std::vector<std::string> items;
  for (const auto& [seat, cards] : seats) {
    items.push_back(fmt::format("{{{},[{}]}}", seat, fmt::join(cards, ",")));
  }
  return fmt::format("[{}]", fmt::join(items, ","));
}

Table::Table(int tier, int desk, Rules rules, Pace pace, std::uint64_t seed)
    : tier_(tier), desk_(desk), rules_(rules), pace_(pace), seed_(seed) {}

// Seats count from 1 and the array from 0. An empty seat and a number out of range, such as the 0
// that stands for nobody, both give null. The pointer goes stale once the seat is reset.
Player* Table::at(int seat) {
  if (seat < 1 || seat > kSeatCount || !seats_[seat - 1]) return nullptr;
  return &*seats_[seat - 1];
}
// The cast is sound because the other overload changes nothing; it only finds the seat.
const Player* Table::at(int seat) const { return const_cast<Table*>(this)->at(seat); }
const Player* Table::player(int seat) const { return at(seat); }

std::optional<int> Table::seat_of(std::int64_t user_id) const {
  for (int seat = 1; seat <= kSeatCount; ++seat) {
    if (const Player* p = at(seat); p && p->user_id == user_id) return seat;
  }
  return std::nullopt;
}

std::vector<int> Table::free_seats() const {
  std::vector<int> free;
  for (int seat = 1; seat <= kSeatCount; ++seat) {
    if (!at(seat)) free.push_back(seat);
  }
  return free;
}

int Table::seated() const { return kSeatCount - int(free_seats().size()); }

int Table::seated_people() const {
  int people = 0;
  for (const auto& p : seats_) people += p && !p->house;
  return people;
}

// A seated player may be a watcher too, so seats add only those not in `watchers_` yet. House
// players are passed over as seats.
std::vector<std::int64_t> Table::audience() const {
  std::vector<std::int64_t> users(watchers_.begin(), watchers_.end());
  for (const auto& p : seats_) {
    if (p && !p->house && !watchers_.contains(p->user_id)) users.push_back(p->user_id);
  }
  return users;
}

void Table::send(game message, std::int64_t to) { outbox_.push_back({to, std::move(message)}); }

std::vector<Outgoing> Table::take_outbox() { return std::exchange(outbox_, {}); }
std::vector<int> Table::take_idle() { return std::exchange(idle_, {}); }
std::vector<int> Table::take_broke() { return std::exchange(broke_, {}); }

std::vector<SeatResult> Table::take_results() { return std::exchange(results_, {}); }

// `hand_bet` already contains `street_bet`, so adding both would count this street twice. Bets of
// seats that have left have no `hand_bet` any more and come in through `folded_in_pot_`.
Chips Table::chips() const {
  Chips sum = 0;
  for (const auto& p : seats_) {
    if (p) sum += p->stack + p->hand_bet + p->top_up;
  }
  return sum + folded_in_pot_;
}

Chips Table::pot_total() const {
  Chips sum = folded_in_pot_;
  for (const auto& p : seats_) {
    if (p) sum += p->hand_bet;
  }
  return sum;
}

std::map<std::int64_t, Chips> Table::close() {
  // These are the same chips as `folded_in_pot_`, but with their owners, so the pot figure is
  // simply cleared below. A user who left mid-hand and sat down again gets both amounts under one
  // key.
  std::map<std::int64_t, Chips> chips = std::exchange(departed_bets_, {});
  for (auto& p : seats_) {
    if (p) chips[p->user_id] += p->stack + p->hand_bet + p->top_up;
    p.reset();
  }
  folded_in_pot_ = 0;
  street_ = 0;
  to_act_ = 0;
  return chips;
}

// Seating ----------------------------------------------------------------------------------------

void Table::watch(std::int64_t user_id, Ms now) {
  watchers_.insert(user_id);
  send(room_state(TableCmd::RoomInfo, user_id, now), user_id);
}

// The seat must be in range and free, since whoever is there would be overwritten. A newcomer
// during a hand stays out of it until `ready_seats` deals the next one.
void Table::sit(int seat, Player player, Ms now) {
  player.in_hand = false;
  player.has_cards = false;
  seats_[seat - 1] = std::move(player);
  game message = message_of(TableCmd::SitDown);
  message.set_is_success(true);
  message.add_user_list(record(seat));
  // Sent after the seat is filled, because `record` reads the seat.
  send(std::move(message));
  maybe_schedule(now);
}

// Leaving mid-hand takes three steps: fold, move the bets from the seat to the table's own
// account, then empty the seat. A player with 300 left after betting 100 gets 300 back, and 100
// stays in `folded_in_pot_`.
Chips Table::stand(int seat, Ms now) {
  now_ = now;
  Player* p = at(seat);
  if (!p) return 0;
  if (p->in_hand && !p->folded) {
    if (to_act_ == seat) {
      // On the player's own turn the fold must go through `act`, which passes the turn on and may
      // end the street or the whole hand.
      act(seat, Act::Fold, 0, now);
    } else {
      // Out of turn the fold leaves the turn and its deadline alone, so the message repeats the
      // seat that is already to act.
      p->folded = true;
      game fold = message_of(TableCmd::Fold);
      fold.set_index(seat);
      fold.set_next_user(to_act_);
      fill_turn(fold);
      send(std::move(fold));
    }
  }
  p = at(seat);
  // A seat that left mid-hand keeps its bets in the pot without a seat to show them.
  folded_in_pot_ += p->hand_bet;
  // Remembered by user for two readers: `close` gives these bets back, and `record_results` counts
  // them as chips that matched another seat's bet.
  if (p->hand_bet > 0) departed_bets_[p->user_id] += p->hand_bet;
  // If the fold above ended the hand, `finish` has already moved the top-up into the stack and
  // cleared the bets; the sum is the same either way.
  const Chips back = p->stack + p->top_up;
  seats_[seat - 1].reset();
  // A fold out of turn can leave one live seat with no action to close the hand, so it is closed
  // here. If `act` has closed it already, `hand_running` is false and the pots are not paid twice.
  if (hand_running() && live().size() <= 1) end_street(now);
  return back;
}

// Chips added during a hand must not be bet in it, so they wait in `top_up` until `finish` or
// `ready_seats` moves them to the stack. A seat that was not dealt in gets them at once.
void Table::top_up(int seat, Chips chips) {
  Player* p = at(seat);
  if (!p) return;
  if (p->in_hand) {
    p->top_up += chips;
  } else {
    p->stack += chips;
  }
}

void Table::set_away(int seat, Chips away) {
  if (Player* p = at(seat)) p->away = away;
}

// To be called between hands: `end_street` reads the big blind again for each street's smallest
// raise.
void Table::set_blinds(Chips small_blind, Chips big_blind) {
  rules_.small_blind = small_blind;
  rules_.big_blind = big_blind;
}

// The stack and any top-up are dropped, not handed back, so `chips` falls by them. With a stack of
// 0 `ready_seats` never deals the seat in again.
void Table::knock_out(int seat) {
  Player* p = at(seat);
  if (!p) return;
  p->out = true;
  p->stack = p->top_up = 0;
}

// The seat must be occupied. Between hands, or for a seat not dealt in, the bets and the fold and
// all-in flags are empty; the stack is written even when it is 0.
std::string Table::record(int seat) const {
  const Player& p = *at(seat);
  const bool playing = p.in_hand && hand_running();
  return fmt::format("{},{},{},{},{},{},{},{},{},{},{},{},{}", p.head, balance(p), p.nickname, seat,
                     p.user_id, p.vip, int(playing ? PlayerStatus::Playing : PlayerStatus::Waiting),
                     field(playing ? p.hand_bet : 0), field(playing ? p.street_bet : 0), p.stack,
                     flag(playing && p.folded), flag(playing && p.all_in), flag(p.out));
}

// Hands ------------------------------------------------------------------------------------------

void Table::maybe_schedule(Ms now) {
  // A time already set is kept, so further arrivals do not push the first hand back.
  if (hand_running() || next_hand_at_) return;
  int ready = 0;
  for (const auto& p : seats_) ready += p && p->stack > 0;
  if (ready >= least_to_deal()) next_hand_at_ = now + pace_.first_hand;
}

int Table::least_to_deal() const {
  // With `first_hand_players` at 6, five seated players wait; once a hand has been dealt, two with
  // chips are enough.
  return hands_ == 0 ? std::max(2, rules_.first_hand_players) : 2;
}

void Table::tick(Ms now) {
  now_ = now;
  if (hand_running() && to_act_ && now >= deadline_) {
    const int seat = to_act_;
    Player& p = *at(seat);
    ++p.timeouts;
    // `act` sets the count to 0, as it would for a real action, so it is saved here and put back
    // afterwards. Otherwise two timeouts in a row would never add up.
    const int timeouts = p.timeouts;
    // A turn that runs out checks when that costs nothing and folds otherwise.
    act(seat, to_call(seat) == 0 ? Act::Check : Act::Fold, 0, now);
    if (Player* still = at(seat)) still->timeouts = timeouts;
    if (timeouts >= 2) idle_.push_back(seat);
  }
  if (!hand_running() && next_hand_at_ && now >= *next_hand_at_) {
    // Cleared before the start: if too few players are ready, no hand is pending and a later `sit`
    // can schedule one.
    next_hand_at_.reset();
    start_hand(now);
  }
}

void Table::start_hand(Ms now) {
  now_ = now;
  const std::vector<int> dealt = ready_seats();
  folded_in_pot_ = 0;
  departed_bets_.clear();
  if (int(dealt.size()) < least_to_deal()) {
    // `ready_seats` has marked these seats as dealt in; with no hand to follow, the marks must go.
    for (const int seat : dealt) at(seat)->in_hand = false;
    return;
  }
  // Counted before the shuffle, which takes the hand's number into its seed.
  ++hands_;
  place_button_and_blinds(dealt);
  shuffle_and_deal();
  announce_hand(dealt, now);
  // The blinds alone can put players all-in and leave nobody to act; the board is then run out at
  // once.
  if (!to_act_) end_street(now);
}

// Clears every seat's traces of the last hand and deals in those with chips. Waiting top-ups join
// first, so a player with an empty stack and a top-up of 200 is dealt in.
std::vector<int> Table::ready_seats() {
  std::vector<int> dealt;
  for (int seat = 1; seat <= kSeatCount; ++seat) {
    Player* p = at(seat);
    if (!p) continue;
    p->stack += std::exchange(p->top_up, 0);
    p->in_hand = p->stack > 0;
    p->folded = p->all_in = p->acted = p->shown = false;
    p->may_raise = true;
    p->street_bet = p->hand_bet = 0;
    p->has_cards = false;
    p->began = p->stack;
    if (p->in_hand) dealt.push_back(seat);
  }
  return dealt;
}

void Table::place_button_and_blinds(const std::vector<int>& dealt) {
  // The next dealt seat after the given one, going round the table. The last step comes back to
  // the starting seat itself.
  const auto next_in = [&](int after) {
    for (int step = 1; step <= kSeatCount; ++step) {
      const int seat = seat_after(after, step);
      if (std::ranges::count(dealt, seat)) return seat;
    }
    return after;
  };
  // Before the first hand there is no button, and the search starts from the last seat, so the
  // lowest dealt seat gets it. With seats 1, 2 and 4 dealt in, the button is 1 and the blinds are
  // 2 and 4; the next hand has button 2 and blinds 4 and 1.
  button_ = next_in(button_ ? button_ : kSeatCount);
  if (dealt.size() == 2) {
    // Heads-up the button posts the small blind and acts first before the flop.
    small_blind_seat_ = button_;
  } else {
    small_blind_seat_ = next_in(button_);
  }
  big_blind_seat_ = next_in(small_blind_seat_);
}

void Table::shuffle_and_deal() {
  // The table's seed, its two numbers and the hand's number fix the deck: the same four values
  // give the same deal again, while each hand of a table has its own seed.
  std::seed_seq seq{std::uint64_t(seed_), std::uint64_t(tier_), std::uint64_t(desk_),
                    std::uint64_t(hands_)};
  std::mt19937_64 random(seq);
  deck_.resize(kCardCount);
  std::iota(deck_.begin(), deck_.end(), 0);
  std::ranges::shuffle(deck_, random);
  board_.clear();

  // Set before anything else is done with the hand, since `hand_running` depends on it.
  street_ = 1;
  put(small_blind_seat_, std::min(rules_.small_blind, at(small_blind_seat_)->stack));
  put(big_blind_seat_, std::min(rules_.big_blind, at(big_blind_seat_)->stack));
  // A blind short of its stack is all that there is to call: nobody is asked to match chips
  // that were never put in.
  current_bet_ = std::max(at(small_blind_seat_)->street_bet, at(big_blind_seat_)->street_bet);
  // The smallest raise stays a whole big blind even when the blind was posted short. With blinds
  // of 5 and 10 and a big blind all-in for 6, the bet to call is 6 and the smallest raise goes to
  // 16.
  raise_step_ = rules_.big_blind;
  // Two laps of one card each, from the seat after the button and ending with the button.
  for (int lap = 0; lap < 2; ++lap) {
    for (int step = 1; step <= kSeatCount; ++step) {
      Player* p = at(seat_after(button_, step));
      if (!p || !p->in_hand) continue;
      p->cards[lap] = deck_.back();
      deck_.pop_back();
      p->has_cards = true;
    }
  }
}

void Table::announce_hand(const std::vector<int>& dealt, Ms now) {
  // The search starts after the big blind, which is therefore reached last; not having acted yet,
  // it still gets its turn when everyone just calls.
  const int first = next_to_act(big_blind_seat_);
  game start = message_of(TableCmd::StartGame);
  for (const int seat : dealt) {
    const Player& p = *at(seat);
    start.add_indexs(seat);
    start.add_ante_circle(p.street_bet);
    start.add_amount(p.stack);
  }
  start.set_small_blind(small_blind_seat_);
  start.set_big_blind(big_blind_seat_);
  start.set_banker(button_);
  start.set_round_num(street_);
  start.set_value(rules_.small_blind);
  // The turn and its deadline must be in place before `fill_turn`, which lists buttons only for
  // the seat in `to_act_`.
  to_act_ = first;
  deadline_ = now + pace_.think;
  start.set_next_user(to_act_);
  fill_turn(start);
  send(std::move(start));
  for (const int seat : dealt) {
    const Player& p = *at(seat);
    game deal = message_of(TableCmd::SendCard);
    deal.add_back_card(p.cards[0]);
    deal.add_back_card(p.cards[1]);
    // Hole cards go to their owner alone.
    send(std::move(deal), p.user_id);
  }
}

// The one way for chips to go from a stack into the bets. The amount is cut to the stack, and
// emptying the stack marks the seat all-in.
void Table::put(int seat, Chips chips) {
  Player& p = *at(seat);
  chips = std::clamp<Chips>(chips, 0, p.stack);
  p.stack -= chips;
  p.street_bet += chips;
  p.hand_bet += chips;
  if (p.stack == 0) p.all_in = true;
}

bool Table::needs_action(int seat) const {
  const Player* p = at(seat);
  // A raise need not clear `acted` for the others: their street bet is now below the current one,
  // which gives them a turn again.
  return p && p->in_hand && !p->folded && !p->all_in && (!p->acted || p->street_bet < current_bet_);
}

int Table::next_to_act(int after) const {
  if (live().size() <= 1) return 0;
  // Someone who is alone in being able to bet, with nothing to call, has no one to bet against.
  int able = 0;
  for (const int seat : live()) able += !at(seat)->all_in;
  for (int step = 1; step <= kSeatCount; ++step) {
    const int seat = seat_after(after, step);
    if (!needs_action(seat)) continue;
    // If one player is all-in for 50 and the only other has 50 in as well, no turn is left; with
    // 30 in, the other still has to call 20 or fold.
    if (able <= 1 && at(seat)->street_bet >= current_bet_) return 0;
    return seat;
  }
  return 0;
}

std::vector<int> Table::live() const {
  std::vector<int> seats;
  for (int seat = 1; seat <= kSeatCount; ++seat) {
    if (const Player* p = at(seat); p && p->in_hand && !p->folded) seats.push_back(seat);
  }
  return seats;
}

Chips Table::to_call(int seat) const {
  const Player* p = at(seat);
  return p ? std::max<Chips>(0, current_bet_ - p->street_bet) : 0;
}

// Counted in chips to add, call included: with 10 in against a bet of 20 and a raise step of 10,
// it is 20, which makes the bet 30.
Chips Table::min_raise(int seat) const { return to_call(seat) + raise_step_; }

std::vector<int> Table::buttons(int seat) const {
  const Player* p = at(seat);
  if (!p || !hand_running() || seat != to_act_) return {};
  bool others = false;
  // Raising makes sense only if another live player still has chips to answer with.
  for (const int other : live()) others |= other != seat && !at(other)->all_in;
  const Chips call = to_call(seat);
  const bool may_raise = p->may_raise && others;
  std::vector<int> codes;
  // A stack that just equals the smallest raise is offered as an all-in instead. With 40 to call
  // and 30 in the stack, only all-in and fold remain.
  if (may_raise && p->stack > min_raise(seat)) codes.push_back(int(Act::Raise));
  if (call > 0 && p->stack > call) codes.push_back(int(Act::Call));
  if (call == 0) codes.push_back(int(Act::Check));
  if (may_raise || p->stack <= call) codes.push_back(int(Act::AllIn));
  codes.push_back(int(Act::Fold));
  return codes;
}

void Table::fill_turn(game& message) const {
  if (!message.next_user()) return;
  message.set_time(int(std::max<Ms>(0, deadline_ - now_)));
  for (const int code : buttons(message.next_user())) message.add_button_list(code);
}

bool Table::act(int seat, Act act, Chips amount, Ms now) {
  now_ = now;
  if (!hand_running() || seat != to_act_) return false;
  Player& p = *at(seat);
  const Chips call = to_call(seat);
  const std::vector<int> allowed = buttons(seat);
  const auto allows = [&](Act code) { return std::ranges::count(allowed, int(code)) > 0; };
  // The request is first turned into an action that the buttons allow, so a client that is
  // slightly out of date still gets a sensible move. Checking against a bet is refused, not turned
  // into a fold.
  if (act == Act::Call && call == 0) act = Act::Check;
  if (act == Act::Check && call > 0) return false;
  if (act == Act::Call && !allows(Act::Call)) act = Act::AllIn;  // the stack does not cover it
  if (act == Act::Raise) {
    // An amount at the stack is an all-in; one below the smallest raise is raised to it; a raise
    // that the betting does not allow is a call.
    if (!allows(Act::Raise) && !allows(Act::AllIn)) {
      act = allows(Act::Call) ? Act::Call : Act::AllIn;
    } else if (amount >= p.stack) {
      act = Act::AllIn;
    } else {
      // `amount` is what the player adds, not the new total bet. If the smallest raise is 20, a
      // request for 12 becomes 20, and with a stack of 20 or less it becomes an all-in.
      amount = std::max(amount, min_raise(seat));
      if (amount >= p.stack) act = Act::AllIn;
    }
  }
  if (act == Act::AllIn && !allows(Act::AllIn)) act = Act::Call;

  Chips added = 0;
  TableCmd cmd = TableCmd::Fold;
  switch (act) {
    case Act::Fold: p.folded = true; break;
    case Act::Check: cmd = TableCmd::Check; break;
    case Act::Call:
      added = call;
      cmd = TableCmd::Call;
      break;
    case Act::AllIn:
      added = p.stack;
      cmd = TableCmd::AllIn;
      break;
    case Act::Raise:
      added = amount;
      cmd = TableCmd::Raise;
      break;
  }
  const Chips before = current_bet_;
  put(seat, added);
  p.acted = true;
  // The player may not raise again on this street until someone else makes a full raise.
  p.may_raise = false;
  p.timeouts = 0;
  if (p.street_bet > before) {
    const Chips raise = p.street_bet - before;
    current_bet_ = p.street_bet;
    // After a bet of 100 with a step of 100, an all-in to 150 raises by 50: those who have acted
    // must add 50 or fold but cannot raise. An all-in to 200 gives them the raise back and keeps
    // the step at 100.
    if (raise >= raise_step_) {
      // A full raise reopens the betting; an all-in short of one does not.
      raise_step_ = raise;
      for (const int other : live()) {
        if (other != seat) at(other)->may_raise = true;
      }
    }
  }
  after_action(seat, cmd, added, now);
  return true;
}

void Table::after_action(int seat, TableCmd cmd, Chips added, Ms now) {
  // The next turn is found first because the report of this action names it. The report is queued
  // before `end_street` adds the messages of the next street or of the hand's end.
  to_act_ = next_to_act(seat);
  deadline_ = now + pace_.think;
  game report = message_of(cmd);
  report.set_index(seat);
  if (cmd == TableCmd::Check) {
    report.set_value(0);
  } else if (cmd != TableCmd::Fold) {
    report.set_call_amount(added);
  }
  report.set_next_user(to_act_);
  fill_turn(report);
  send(std::move(report));
  if (!to_act_) end_street(now);
}

std::vector<Pot> Table::pots() const {
  std::map<int, Chips> put_in;
  std::set<int> in;
  for (int seat = 1; seat <= kSeatCount; ++seat) {
    // Folded seats that are still at the table count here for what they put in, but only live
    // seats go into `in`.
    if (const Player* p = at(seat); p && p->in_hand) put_in[seat] = p->hand_bet;
  }
  for (const int seat : live()) in.insert(seat);
  auto built = build_pots(put_in, in);
  // Bets of seats that have left belong to the main pot.
  if (!built.empty()) built.front().amount += folded_in_pot_;
  return built;
}

void Table::end_street(Ms now) {
  now_ = now;
  const std::vector<int> in = live();
  if (in.size() <= 1) {
    const std::vector<Pot> all = pots();
    std::map<int, std::uint32_t> strength;
    for (const Pot& pot : all) {
      // With one player left nothing is compared, so equal strengths do; no cards are passed on to
      // be shown.
      for (const int seat : pot.seats) strength[seat] = 0;
    }
    return finish(all, award(all, strength, button_), {}, now);
  }
  int able = 0;
  for (const int seat : in) able += !at(seat)->all_in;
  // After the river, or when at most one player can still bet, there are no more turns, and
  // `showdown` deals what is missing from the board.
  if (street_ == 4 || able <= 1) return showdown(now);

  ++street_;
  const int count = street_ == 2 ? kFlopCards : 1;
  game street = message_of(TableCmd::SendCard);
  for (int i = 0; i < count; ++i) {
    board_.push_back(deck_.back());
    street.add_public_card(deck_.back());
    deck_.pop_back();
  }
  current_bet_ = 0;
  raise_step_ = rules_.big_blind;
  for (auto& p : seats_) {
    if (!p) continue;
    // Only the street's bets start again at 0; `hand_bet` runs on, as the pots are built from it.
    p->street_bet = 0;
    p->acted = false;
    p->may_raise = true;
  }
  // From the flop on, the search starts after the button. With two players the big blind therefore
  // acts first, the reverse of the order before the flop.
  to_act_ = next_to_act(button_);
  deadline_ = now + pace_.think;
  for (const Pot& pot : pots()) street.add_amount(pot.amount);
  street.set_round_num(street_);
  street.set_next_user(to_act_);
  fill_turn(street);
  send(std::move(street));
  if (!to_act_) end_street(now);
}

void Table::showdown(Ms now) {
  game open = message_of(TableCmd::OpenCard);
  while (board_.size() < 5) {
    board_.push_back(deck_.back());
    open.add_public_card(deck_.back());
    deck_.pop_back();
  }
  std::map<int, std::uint32_t> strength;
  std::vector<std::pair<int, std::vector<int>>> best_cards;
  const std::vector<int> in = live();
  for (const int seat : in) {
    const Player& p = *at(seat);
    std::vector<int> cards{p.cards[0], p.cards[1]};
    cards.insert(cards.end(), board_.begin(), board_.end());
    const BestHand best = best_hand(cards);
    strength[seat] = best.strength.value();
    open.add_indexs(seat);
    open.add_card_type_list(int(best.strength.pattern()));
    best_cards.emplace_back(seat, best.cards);
  }
  open.set_card_data_list(card_list_text(best_cards));
  send(std::move(open));
  const std::vector<Pot> all = pots();
  finish(all, award(all, strength, button_), in, now);
}

void Table::finish(const std::vector<Pot>& pots, const std::vector<std::vector<Share>>& shares,
                   const std::vector<int>& shown, Ms now) {
  game over = message_of(TableCmd::GameOver);
  int paid = 0;
  std::map<int, Chips> received;
  for (const auto& pot_shares : shares) {
    for (const Share& share : pot_shares) received[share.seat] += share.chips;
  }
  // Must come before the payment and the clearing below: it reads the bets and the fold and all-in
  // flags of the hand as played.
  record_results(received);
  for (const auto& pot_shares : shares) {
    std::vector<std::string> pairs;
    for (const Share& share : pot_shares) {
      at(share.seat)->stack += share.chips;
      pairs.push_back(fmt::format("{},{}", share.seat, share.chips));
      ++paid;
    }
    over.add_user_list(fmt::format("{}", fmt::join(pairs, ",")));
  }
  (void)pots;
  std::vector<std::pair<int, std::vector<int>>> hole;
  for (const int seat : shown) {
    const Player& p = *at(seat);
    over.add_indexs(seat);
    hole.emplace_back(seat, std::vector<int>{p.cards[0], p.cards[1]});
    at(seat)->shown = true;
  }
  over.set_back_card_list(card_list_text(hole));
  for (int seat = 1; seat <= kSeatCount; ++seat) {
    Player* p = at(seat);
    if (!p) continue;
    p->in_hand = false;
    p->street_bet = p->hand_bet = 0;
    p->folded = p->all_in = false;
    // Added before the balances are written and before the check for an empty stack, so a player
    // who lost everything but has a top-up waiting is not reported as broke.
    p->stack += std::exchange(p->top_up, 0);
    over.add_values(seat);
    over.add_values(balance(*p));
    // This looks at every occupied seat, so a knocked-out seat is listed again after each hand.
    if (p->stack == 0) broke_.push_back(seat);
  }
  folded_in_pot_ = 0;
  departed_bets_.clear();
  over.set_value(0);
  send(std::move(over));
  street_ = 0;
  to_act_ = 0;
  // With the default pace, two shares take 2500 * 3 = 7500 ms, and the next hand is due 3000 ms
  // later, at 10500 ms.
  payout_over_ = now + pace_.per_share * (paid + 1);
  next_hand_at_ = payout_over_ + pace_.after_payout;
}

void Table::record_results(const std::map<int, Chips>& received) {
  for (int seat = 1; seat <= kSeatCount; ++seat) {
    const Player* p = at(seat);
    if (!p || !p->in_hand) continue;
    // What the seat bet above everyone else came back to it unmatched: not a win.
    Chips matched = 0;
    for (int other = 1; other <= kSeatCount; ++other) {
      if (const Player* o = at(other); other != seat && o && o->in_hand) {
        matched = std::max(matched, o->hand_bet);
      }
    }
    // A player who left may have made the highest matching bet, so departed bets count too.
    for (const auto& [user, chips] : departed_bets_) matched = std::max(matched, chips);
    const auto got = received.find(seat);
    // Say a seat bet 100 against an all-in of 60. Then 40 came back unmatched: receiving 160
    // counts as 120 taken, and receiving only those 40 counts as 0 and no win.
    const Chips back = std::max<Chips>(p->hand_bet - matched, 0);
    const Chips taken = std::max<Chips>((got == received.end() ? 0 : got->second) - back, 0);
    SeatResult result{.user_id = p->user_id,
                      .house = p->house,
                      .won = taken > 0,
                      .all_in = p->all_in,
                      .taken = taken};
    if (!p->folded && board_.size() >= kFlopCards) {
      std::vector<int> cards{p->cards[0], p->cards[1]};
      cards.insert(cards.end(), board_.begin(), board_.end());
      result.best = best_hand(cards);
    }
    results_.push_back(std::move(result));
  }
}

bool Table::show_cards(int seat) {
  Player* p = at(seat);
  // `has_cards` outlives the hand until `ready_seats` clears it, so cards can still be shown
  // during the payout. Cards opened at the showdown are marked as shown and are not sent twice.
  if (!p || !p->has_cards || p->shown) return false;
  p->shown = true;
  game show = message_of(TableCmd::ShowCard);
  show.set_index(seat);
  show.add_back_card(p->cards[0]);
  show.add_back_card(p->cards[1]);
  send(std::move(show));
  return true;
}

game Table::room_state(TableCmd cmd, std::int64_t for_user, Ms now) const {
  game state = message_of(cmd);
  state.set_room(tier_);
  state.set_desk(desk_);
  state.set_round_num(street_);
  state.set_value(hand_running() ? pot_total() : 0);
  state.add_values(rules_.min_buy_in);
  state.add_values(rules_.max_buy_in);
  state.add_values(rules_.small_blind);
  for (int seat = 1; seat <= kSeatCount; ++seat) {
    if (at(seat)) state.add_user_list(record(seat));
  }
  if (hand_running()) {
    state.set_small_blind(small_blind_seat_);
    state.set_big_blind(big_blind_seat_);
    state.set_banker(button_);
    state.set_next_user(to_act_);
    // Counts from the caller's `now`, unlike `fill_turn`, which uses the table's last clock.
    state.set_time(int(std::max<Ms>(0, deadline_ - now)));
    for (const int card : board_) state.add_public_card(card);
  }
  if (cmd == TableCmd::Resume) {
    state.set_is_success(true);
    if (const auto seat = seat_of(for_user); seat && hand_running()) {
      const Player& p = *at(*seat);
      // Only the returning player's own cards are added, and only if the seat was dealt into this
      // hand.
      if (p.in_hand) {
        state.add_back_card(p.cards[0]);
        state.add_back_card(p.cards[1]);
      }
    }
    if (hand_running()) {
      // The pots as the last street's end left them: without the bets of this street.
      std::map<int, Chips> put_in;
      std::set<int> in;
      for (int seat = 1; seat <= kSeatCount; ++seat) {
        if (const Player* p = at(seat); p && p->in_hand) put_in[seat] = p->hand_bet - p->street_bet;
      }
      for (const int seat : live()) in.insert(seat);
      auto collected = build_pots(put_in, in);
      if (!collected.empty()) collected.front().amount += folded_in_pot_;
      for (const Pot& pot : collected) state.add_amount(pot.amount);
      for (const int code : buttons(to_act_)) state.add_button_list(code);
    }
  }
  return state;
}

}  // namespace zerov::devserver
