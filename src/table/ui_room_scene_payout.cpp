// Streets, the showdown and the payout.

#include <fmt/core.h>

#include <algorithm>
#include <vector>

#include "account/user_info.h"
#include "core/text_util.h"
#include "core/texts.h"
#include "core/ui_common.h"
#include "core/util.h"
#include "engine/label.h"
#include "engine/log.h"
#include "game.pb.h"
#include "poker/hand_evaluator.h"
#include "table/betting.h"
#include "table/seats.h"
#include "table/ui_card.h"
#include "table/ui_chip_pool.h"
#include "table/ui_player.h"
#include "table/ui_room_scene.h"

namespace zerov {
namespace {

// Plays the end of each street and of the hand: bets go to the pot, board cards turn over, and the
// winners are paid. Board cards wait in schedule_desk_cards and shares in win_player_list, and two
// repeating timers take one entry from them per tick. The payout timer moves no share while cards
// are still queued or chips are still moving, so the calls that fill the queues may follow each
// other at once. open_Card has to run before the shares are paid, since the payout looks up each
// winner's pattern in the records it leaves. When no share is left the payout ends, and the table
// is cleared after a pause.
constexpr Seconds kFlipEvery = 0.25;
constexpr Seconds kFlipShrink = 0.1;
constexpr Seconds kFlipGrow = 0.2;
// The face-down card is drawn at 2.4 while the face ends at 1, so the flip keeps 2.4 as the height
// and brings only the width to zero.
constexpr double kFlipBackScale = 2.4;
constexpr int kBoardCardOrder = 1;
constexpr Seconds kPayoutEvery = 2.5;
constexpr Seconds kResetAfterPayout = 2;
constexpr std::size_t kFlopCards = 3;
// Slots count from 1: the flop fills 1 to 3, and slot n lies at table_card_pos[n - 1].
constexpr int kTurnSlot = 4;
constexpr int kRiverSlot = 5;
constexpr double kBestCardRise = 16;
constexpr char kShade[] = "res/temp/cardback_shadow.png";
constexpr char kBestFrame[] = "res/temp/card_yellow_box.png";
constexpr char kRingName[] = "progress";
/// The face-down card of a flip, which turns away over the face-up one.
constexpr char kFlippingCard[] = "flipping_card";
/// The big-winner offer: more than this many buy-in caps after this many hands.
constexpr Chips kBigWinnerCaps = 3;
constexpr int kBigWinnerHands = 10;
constexpr char kBigWinnerText[] =
    "Congratulations, you are a big winner here now, change to a larger buy in table and win "
    "more chips.";

// Null both for a seat without an entry and for an entry whose widget is gone, so callers test the
// result.
UIPlayer* widget_of(const UIRoomScene& table, int seat) {
  const auto found = table.sit_player_list.find(seat);
  return found == table.sit_player_list.end() ? nullptr : found->second.get();
}

/// Seat and amount pairs of a flat list; an odd last piece is skipped with a log line.
std::vector<std::pair<int, Chips>> pairs_of(std::span<const std::int64_t> flat,
                                            std::string_view what) {
  if (flat.size() % 2 != 0) log_warning(fmt::format("{} has an odd length", what));
  std::vector<std::pair<int, Chips>> pairs;
  for (std::size_t i = 0; i + 1 < flat.size(); i += 2) {
    pairs.emplace_back(static_cast<int>(flat[i]), flat[i + 1]);
  }
  return pairs;
}

/// The winners of one pot from its text "seat,chips,seat,chips".
std::vector<PayoutRecord> pot_winners(const std::string& text, int pool_id) {
  // For pot 1, "3,500,5,500" gives two records, seat 3 with 500 and seat 5 with 500, both carrying
  // pool id 1.
  std::vector<PayoutRecord> winners;
  if (text.empty()) return winners;
  const auto pieces = split(text, ",", as_numbers);
  if (pieces.size() % 2 != 0) log_warning(fmt::format("pot {} winners \"{}\" odd", pool_id, text));
  for (std::size_t i = 0; i + 1 < pieces.size(); i += 2) {
    if (!pieces[i] || !valid_seat(static_cast<int>(*pieces[i]))) {
      log_warning(fmt::format("pot {}: a winner without a seat is skipped", pool_id));
      continue;
    }
    // An amount that cannot be read counts as 0, so the winner keeps a record even though it adds
    // nothing to the pot.
    winners.push_back({static_cast<int>(*pieces[i]), pieces[i + 1].value_or(0), pool_id});
  }
  return winners;
}

/// The flip timer, unless it runs.
void start_flips(UIRoomScene& table) {
  // A timer that already runs takes new cards along on its later ticks. This lets open_Card queue
  // flop, turn and river in one go and still have them turn one after another.
  if (!table.schedule_open_desk_card_) {
    table.schedule_open_desk_card_ =
        Timer::every(kFlipEvery, [&table] { table.schedule_open_desk_card(); });
  }
}

/// Queues the first card of the list for the turn's or the river's slot.
void queue_board_card(UIRoomScene& table, std::span<const int> list, int slot) {
  // The length is capped because taking one element from an empty span is undefined; an empty list
  // becomes an empty result and is logged below.
  const std::vector<CardRecord> cards =
      table.revent_cards(list.first(std::min<std::size_t>(1, list.size())));
  if (cards.empty()) return log_warning(fmt::format("no card for board slot {}", slot));
  table.schedule_desk_cards.push_back({cards[0].num, cards[0].suit, slot, cards[0].origin_num});
  start_flips(table);
}

/// The payout is over: the big-winner offer, and the table cleared two seconds later.
void end_payout(UIRoomScene& table) {
  const bool shown = table.is_up();
  // game_over starts a payout timer only when none is held, so the finished one has to be dropped
  // here for the next hand to get its own.
  table.allocation_chip.reset();
  UIPlayer* own = table.own_player();
  // With a cap of 2000 the own seat needs more than 6000 chips: 6001 brings the offer and 6000
  // does not. The tenth hand already counts.
  if (shown && !table.is_sng && table.seat_id && own &&
      own->get_chip() > kBigWinnerCaps * table.max_chip && table.play_count >= kBigWinnerHands) {
    // Declining sets play_count back to 0, which keeps the offer away until the count has reached
    // ten again.
    the<UICommon>().show(
        kBigWinnerText, "Not now", "Change", [&table] { table.play_count = 0; },
        [&table] { table.click_change(); });
  }
  if (!shown || !table.back) return;
  table.back->after(kResetAfterPayout, [&table] {
    // Two seconds have passed since the check above, so the table may have closed or the tutorial
    // begun in the meantime.
    if (!table.is_up() || table.is_guide) return;
    table.restart();
    if (table.wait_panel) table.wait_panel->set_visible(true);
  });
}

}  // namespace

// Street end

void UIRoomScene::round_over(int num, std::span<const Chips> pool_list) {
  // The street's end ends whatever turn ran; the next street's turn starts afresh.
  end_turn();
  hide_prespeakstatu_btn();
  reset_prespeakstatu();
  bool any_bet = false;
  // Each seat sends the street's chips at once, each chip as soon as it has landed: a bet of
  // the next street, which may come in the same read, stays with its seat and is counted there.
  for (const auto& [position, seat] : bein_player_list) {
    if (UIPlayer* player = widget_of(*this, seat)) {
      any_bet = any_bet || player->get_round_chip() > 0;
      player->collect_chip();
    }
  }
  // Comes after the loop because the pots are drawn only once player_chip_complete holds; the
  // collections it waits for must already be under way.
  updata_chip_pool(pool_list);
  // A street that was checked through has no chips in front of any seat and stays silent.
  if (any_bet) play_sound_effect("res/sound/collect_chip.ogg");
  updata_round_num(num);
  set_total_chip_text(all_chip);
}

// Board cards

void UIRoomScene::add_Flop(std::span<const int> list) {
  const std::vector<CardRecord> cards = revent_cards(list);
  // A short flop turns no card at all. A longer list is fine, as when open_Card passes the whole
  // board: only the first three are used.
  if (cards.size() < kFlopCards) {
    return log_warning(fmt::format("a flop of {} cards is skipped", cards.size()));
  }
  for (std::size_t i = 0; i < kFlopCards; ++i) {
    schedule_desk_cards.push_back(
        {cards[i].num, cards[i].suit, static_cast<int>(i) + 1, cards[i].origin_num});
  }
  start_flips(*this);
}

// Only the first card of the list counts, so open_Card can pass the rest of the board, with the
// river still behind the turn.
void UIRoomScene::add_Rurn(std::span<const int> list) { queue_board_card(*this, list, kTurnSlot); }

void UIRoomScene::add_River(std::span<const int> list) {
  queue_board_card(*this, list, kRiverSlot);
}

void UIRoomScene::clear_board() {
  // desk_cards holds handles while the nodes belong to back, so clearing the map alone would leave
  // the cards lying on the table.
  for (auto& [slot, card] : desk_cards) card.remove();
  desk_cards.clear();
  schedule_open_desk_card_.reset();
  schedule_desk_cards.clear();
  // A flip's face-down card goes with the board it turned on.
  if (!back) return;
  while (Node* turning = back->get_child(kFlippingCard)) turning->remove();
}

// Turns one card per tick. The tick that finds the queue empty stops the timer and refreshes the
// own pattern, so a flop takes three ticks and its pattern update comes on the fourth.
void UIRoomScene::schedule_open_desk_card() {
  if (schedule_desk_cards.empty() || !is_up()) {
    schedule_open_desk_card_.reset();
    updata_my_patterns();
    return;
  }
  const BoardFlip flip = schedule_desk_cards.front();
  // Taken off before the slot is checked: a card with a bad slot is used up, whereas leaving it in
  // the queue would hold up the payout.
  schedule_desk_cards.pop_front();
  if (!back || flip.pos_id < 1 || flip.pos_id > static_cast<int>(table_card_pos.size())) {
    return log_warning(fmt::format("board slot {} skipped", flip.pos_id));
  }
  // A slot that is turned again gives up its old card first, or two cards would lie on the same
  // place.
  desk_cards[flip.pos_id].remove();
  const Vec2 place = table_card_pos[flip.pos_id - 1];
  auto face = UICard::create(flip.num, flip.suit, flip.origin_num);
  face->set_position(place);
  face->set_visible(false);
  // Full height but no width: the face later widens from the same edge-on line to which the
  // face-down card has narrowed.
  face->set_scale({0, 1});
  UICard& shown = back->add(std::move(face), kBoardCardOrder);
  // Stored before the flip has finished, so that clear_board and table_card_effect reach the card
  // from the start.
  desk_cards[flip.pos_id] = shown;

  auto made = UICard::create();
  made->set_position(place);
  made->set_scale(kFlipBackScale);
  made->set_name(kFlippingCard);
  UICard& turning = back->add(std::move(made), kBoardCardOrder);
  // The back narrows for 0.1 s, then the face widens for 0.2 s while the back removes itself.
  // Together that is longer than the 0.25 s between ticks, so the next card starts before this one
  // is fully open.
  turning.run(act::sequence({act::scale_to(kFlipShrink, Vec2{0, kFlipBackScale}),
                             act::call([shown = Handle<UICard>(shown)] {
                               // The face can be taken off the board while the back is still
                               // turning, so it is reached through a handle and tested first.
                               if (!shown) return;
                               shown->set_visible(true);
                               shown->run(act::scale_to(kFlipGrow, 1));
                             }),
                             act::remove()}));
}

// The showdown and the hand's end

void UIRoomScene::open_Card(const game& args) {
  hide_prespeakstatu_btn();
  reset_prespeakstatu();
  const std::vector<int> board(args.public_card().begin(), args.public_card().end());
  // The spans point into the local board and are valid only during this call; the add functions
  // keep copies of the card values, not the span.
  const auto from = [&board](std::size_t first) {
    return std::span<const int>(board).subspan(first);
  };
  // The message holds only the cards still to be turned: five when none is out, two after the
  // flop, one after the turn and none after the river. With another count no card turns, but the
  // patterns below are still recorded.
  switch (board.size()) {
    case 5:
      add_Flop(from(0));
      add_Rurn(from(3));
      add_River(from(4));
      break;
    case 2:
      add_Rurn(from(0));
      add_River(from(1));
      break;
    case 1: add_River(from(0)); break;
    case 0: break;
    default: log_warning(fmt::format("a showdown with {} board cards turns none", board.size()));
  }

  // The payout takes a seat without a record as a winner without a showdown, so records of an
  // earlier hand must not remain.
  unfold_player_list.clear();
  const auto best = revent_str(args.card_data_list());
  if (args.card_type_list_size() != args.indexs_size()) {
    log_warning("a showdown whose seats and patterns differ in number; the extra ones are skipped");
  }
  for (int n = 0; n < args.indexs_size() && n < args.card_type_list_size(); ++n) {
    const int seat = args.indexs(n);
    ShowdownRecord record{.id = seat, .max_card_patterns = args.card_type_list(n)};
    // A seat without a readable best five still gets its record, and its win is then announced
    // with the pattern name.
    if (best && best->contains(seat)) record.max_five_card = best->at(seat);
    unfold_player_list[seat] = std::move(record);
  }
}

void UIRoomScene::game_over(const game& info) {
  hide_prespeakstatu_btn();
  reset_prespeakstatu();
  // Has to be cleared for what follows the hand: restart and show_card both return at once while
  // it is set.
  is_game = false;
  const bool seated = !is_stand && seat_id;
  if (seated) {
    hide_speakstatu_btn();
    if (UIPlayer* own = own_player()) own->seat().remove_child(kRingName);
  }
  if (light) light->set_visible(false);
  // Zero means that no place was sent, and the earlier ranking stays.
  if (info.value() != 0) {
    ranking = info.value();
    if (is_up()) {
      if (auto* place = dynamic_cast<Label*>(_panel->get_child("sng.rank"))) {
        place->set_text(fmt::format("No.{}", ranking));
      }
    }
  }
  win_player_list.clear();
  std::vector<Chips> pots;
  if (info.user_list_size() > kMaxPots) {
    log_warning(fmt::format("{} pots at the hand's end; those past the {}th are skipped",
                            info.user_list_size(), kMaxPots));
  }
  for (int n = 0; n < info.user_list_size() && n < kMaxPots; ++n) {
    const std::vector<PayoutRecord> winners = pot_winners(info.user_list(n), n + 1);
    Chips pot = 0;
    for (const PayoutRecord& winner : winners) pot += winner.money;
    // A pot without winners is still pushed, as 0, so that index n keeps standing for pot n + 1;
    // such a pot is not drawn.
    pots.push_back(pot);
    // The payout takes from the back, so the highest pot is paid first. With "3,500" for pot 1 and
    // "5,200" for pot 2, seat 5 gets its 200 before seat 3 gets its 500.
    win_player_list.insert(win_player_list.end(), winners.begin(), winners.end());
  }
  // The pots are redrawn as the sums of their shares, so each one shows exactly what its winners
  // are about to take.
  round_over(kHandEndStreet, pots);
  if (!allocation_chip) {
    allocation_chip = Timer::every(kPayoutEvery, [this] { schedule_allocation_chip(); });
  }

  const std::vector<std::int64_t> values(info.values().begin(), info.values().end());
  for (const auto& [seat, chips] : pairs_of(values, "the chips after the hand")) {
    UIPlayer* player = widget_of(*this, seat);
    if (!player) continue;
    player->set_coins(chips);
    // The own seat's chips also go to the account balance, except in the tutorial, whose hands
    // leave the balance alone.
    if (seat == seat_id && !is_guide) {
      UserInfo().goldCoin = chips;
      the<UserInfoUtil>().updata_goldcoin(chips);
      updata_gold();
    }
  }

  open_hole_cards(info);

  show_btn_pre_showcard(false);
  const bool own_shown =
      seat_id && std::ranges::find(info.indexs(), *seat_id) != info.indexs().end();
  const UIPlayer* own = own_player();
  if (is_pre_showcard) {
    btn_show_card_touch();
  } else if (card_list.size() >= 2 && seated && !own_shown && own &&
             own->get_statu() == kStatusPlaying) {
    show_btn_showcard(true);
  }
  for (auto& [seat, player] : sit_player_list) {
    if (!player) continue;
    player->seat().remove_child(kRingName);
    player->set_statu(kStatusWaiting);
  }
}

void UIRoomScene::open_hole_cards(const game& info) {
  const auto hole_cards = revent_str(info.back_card_list());
  open_show_list.clear();
  for (const int seat : info.indexs()) {
    if (!hole_cards || !hole_cards->contains(seat)) {
      log_warning(fmt::format("no hole cards for seat {} at the hand's end", seat));
      continue;
    }
    open_show_list[seat] = {seat, hole_cards->at(seat)};
    UIPlayer* player = widget_of(*this, seat);
    // The own seat gets its entry in open_show_list, but its cards are not opened a second time.
    if (!player || seat == seat_id) continue;
    const std::vector<CardRecord> cards = revent_cards(hole_cards->at(seat));
    for (std::size_t i = 0; i < cards.size(); ++i) {
      player->add_open_card(cards[i].num, cards[i].suit, static_cast<int>(i) + 1);
    }
  }
}

// A seat whose widget is gone counts as complete, and so does an empty hand; otherwise a player
// who left would hold up the payout for good.
bool UIRoomScene::player_bet_complete() const {
  return std::ranges::all_of(bein_player_list, [this](const auto& entry) {
    const UIPlayer* player = widget_of(*this, entry.second);
    return !player || player->bet_chip_complete();
  });
}

// Besides the payout, the pot drawing polls this, so a seat that never reported complete would
// block both.
bool UIRoomScene::player_chip_complete() const {
  return std::ranges::all_of(bein_player_list, [this](const auto& entry) {
    const UIPlayer* player = widget_of(*this, entry.second);
    return !player || player->collect_complete();
  });
}

void UIRoomScene::table_card_effect(std::span<const CardRecord> best_five_cards) {
  for (const auto& [slot, card] : desk_cards) {
    if (!card || slot < 1 || slot > static_cast<int>(table_card_pos.size())) continue;
    card->removeEffectSp();
    // The place is worked out from the slot again for each winner, so that a card in several
    // winning hands rises by 16 once and does not climb with every share. With an empty list every
    // card is shaded.
    Vec2 place = table_card_pos[slot - 1];
    const bool best = std::ranges::any_of(
        best_five_cards, [&card = card](const CardRecord& shown) { return card->shows(shown); });
    if (best) place.y += kBestCardRise;
    card->set_position(place);
    card->addEffectSp(best ? kBestFrame : kShade);
  }
}

// The payout

void UIRoomScene::schedule_allocation_chip() {
  const bool pots_shown = std::ranges::all_of(chip_pool_list, [](const auto& entry) {
    return !entry.second || entry.second->get_complete_show();
  });
  const bool settled =
      schedule_desk_cards.empty() && player_bet_complete() && player_chip_complete() && pots_shown;
  // An empty winner list ends the payout only when everything is settled, so the last chips arrive
  // before the clearing starts. A closed table ends it at once.
  if (!is_up() || (settled && win_player_list.empty())) return end_payout(*this);
  if (!settled) return log_trace("the payout waits for the animations");

  const PayoutRecord share = win_player_list.back();
  // Removed before the lookups, so a share without a widget or a pot is dropped and the next tick
  // goes on with the following one.
  win_player_list.pop_back();
  UIPlayer* player = widget_of(*this, share.id);
  // A pot of nothing is never added to chip_pool_list, so its shares can end here as well.
  const auto pot = chip_pool_list.find(share.pool_id);
  if (!player || pot == chip_pool_list.end() || !pot->second) {
    return log_warning(
        fmt::format("the share of seat {} in pot {} is dropped", share.id, share.pool_id));
  }
  if (share.id == seat_id && !is_guide) play_sound_effect("res/sound/win.ogg");
  if (share.money > 0) pot->second->remove_chip(share.money, share.id);
  all_chip = chips_minus(all_chip, share.money);
  set_total_chip_text(all_chip);

  const auto showdown = unfold_player_list.find(share.id);
  if (showdown == unfold_player_list.end()) {
    return player->set_patters_text(std::string(String_table(Text::WinnerWithoutShowdown)));
  }
  const std::vector<CardRecord> best = revent_cards(showdown->second.max_five_card);
  table_card_effect(best);
  player->add_open_card_effect(best);
  const int pattern = showdown->second.max_card_patterns;
  // The pattern is an offset from HandHighCard, with 0 giving that text itself; a value outside
  // the range would fetch an unrelated text.
  if (pattern < 0 || pattern >= kHandPatternCount) {
    return player->set_patters_text(std::string(String_table(Text::WinnerWithoutShowdown)));
  }
  player->set_patters_text(fmt::format("{} {}",
                                       String_table(static_cast<int>(Text::HandHighCard) + pattern),
                                       String_table(Text::WinnerSuffix)));
}

}  // namespace zerov
