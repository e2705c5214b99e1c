// The hand's start, the deal and the turns.

#include <fmt/core.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "account/user_info.h"
#include "core/texts.h"
#include "core/util.h"
#include "engine/image.h"
#include "engine/log.h"
#include "game.pb.h"
#include "poker/game_logic.h"
#include "table/betting.h"
#include "table/seats.h"
#include "table/ui_card.h"
#include "table/ui_player.h"
#include "table/ui_room_scene.h"

namespace zerov {
namespace {

constexpr Seconds kDealEvery = 0.15;
/// The deal walks the positions at most twice round the table.
constexpr int kDealSteps = 2 * kSeatCount;
/// A turn without a think time (entering a running hand) counts this much.
constexpr int kDefaultThinkMs = 20000;
constexpr double kMsPerSecond = 1000;
/// The ring fills for the think time less this, then blinks.
constexpr Seconds kRingBlinkLead = 2;
/// The ring turns from yellow to red over the last this many seconds before it blinks.
constexpr Seconds kRingYellowLead = 7;
/// The countdown sounds this long before the time is up.
constexpr Seconds kCountdownLead = 5;
constexpr Seconds kBlinkRound = 10;
constexpr int kBlinksARound = 10;
constexpr char kRingPicture[] = "res/temp/progress.png";
constexpr char kRingName[] = "progress";
/// The own seat's head is larger, and so is its ring.
constexpr double kOwnRingSide = 173;
constexpr int kRingOrder = UIPlayer::TimeProgress_order;
/// The spotlight's axis points up; it is turned a little past the seat's head, and narrowed for
/// the own seat, which stands close to it.
constexpr double kLightExtraTurn = 3;
constexpr double kOwnLightWidth = 0.5;
/// The pre-action timer runs every frame; its ticks count nominal frames.
constexpr Seconds kFrameTime = 1.0 / 40;

constexpr Color kStatusWhite{255, 255, 255};
constexpr Color kRingGreen{0, 255, 0};
constexpr Color kRingYellow{255, 255, 0};
constexpr Color kRingRed{255, 0, 0};

struct ActionLook {
  const char* sound;
  Text text;
  Color colour;
};

/// The sound, status text and colour of an action code 1 to 5.
std::optional<ActionLook> action_look(int speak_type) {
  switch (speak_type) {
    case UIRoomScene::Raise:
      return ActionLook{"res/sound/raise.ogg", Text::ActionRaise, {255, 139, 0}};
    case UIRoomScene::Call:
      return ActionLook{"res/sound/call.ogg", Text::ActionCall, {76, 230, 80}};
    case UIRoomScene::Check:
      return ActionLook{"res/sound/check.ogg", Text::ActionCheck, {47, 160, 238}};
    case UIRoomScene::AllIn:
      return ActionLook{"res/sound/raise.ogg", Text::ActionAllIn, {254, 0, 0}};
    case UIRoomScene::Flod:
      return ActionLook{"res/sound/flod.ogg", Text::ActionFold, {144, 145, 147}};
    default: return std::nullopt;
  }
}

/// The position that `steps` steps along the positions reach: 1, 2, ..., 7, 1, ...
int dealt_position(int steps) {
  const int position = steps % kSeatCount;
  return position == 0 ? kSeatCount : position;
}

/// The clockwise angle, in degrees, from straight up to the direction `to - from`.
double clockwise_angle(Vec2 from, Vec2 to) {
  return std::atan2(to.x - from.x, to.y - from.y) * 180 / std::numbers::pi;
}

void deal_one_card(UIRoomScene& table) {
  if (table.cur_times >= table.need_times || !table.is_up()) {
    table.schedule_takehandlercards.reset();
    table.updata_my_patterns();
    return;
  }
  // The position that the deal's step reaches in the view it started in, where it stands now.
  const auto reached = [&table] {
    return turned_position(dealt_position(table.pos_id), table.deal_turn, table.ajust_factor);
  };
  ++table.pos_id;
  while (!table.bein_player_list.contains(reached())) {
    ++table.pos_id;
    if (table.pos_id > kDealSteps) {
      // A seat left the hand during the deal: the cards dealt so far stay, and the own hand is
      // named as at the deal's end.
      table.schedule_takehandlercards.reset();
      table.updata_my_patterns();
      return;
    }
  }
  ++table.cur_times;
  const int seat = table.bein_player_list.at(reached());
  const auto found = table.sit_player_list.find(seat);
  if (found == table.sit_player_list.end() || !found->second) return;
  UIPlayer& player = *found->second;
  const std::size_t index = player.get_card_size() == 0 ? 0 : 1;
  std::unique_ptr<UICard> card;
  if (table.seat_id == seat && index < table.card_list.size()) {
    card = UICard::create(table.card_list[index]);
  } else {
    card = UICard::create();
  }
  player.add_cards(std::move(card));
  play_sound_effect("res/sound/deal.ogg");
}

void start_ring(UIRoomScene& table, UIPlayer& player, Seconds think) {
  auto made = std::make_unique<Progress>(kRingPicture, Progress::Shape::Radial);
  made->set_name(kRingName);
  Node& seat = player.seat();
  made->set_position(seat.from_screen(player.head_point()));
  if (table.seat_id == player.get_seat_id()) made->set_size({kOwnRingSide, kOwnRingSide});
  made->set_color(kRingGreen);
  Progress& ring = seat.add(std::move(made), kRingOrder);

  const Seconds fill = std::max<Seconds>(0, think - kRingBlinkLead);
  const double start = 100 - think / UIRoomScene::speak_all_time * 100;
  ring.set_percent(std::max(0.0, start));
  ring.run(act::tween(fill, [&ring, start](double progress) {
    ring.set_percent(std::max(0.0, start + (100 - start) * progress));
  }));
  const Seconds to_yellow = std::max<Seconds>(0, think - kRingYellowLead);
  const Seconds to_red = std::max<Seconds>(0, fill - to_yellow);
  ring.run(act::sequence({act::tint_to(to_yellow, kRingYellow), act::tint_to(to_red, kRingRed)}));
  const bool own = player.get_useid() == UserInfo().userId;
  ring.after(std::max<Seconds>(0, think - kCountdownLead), [&table, own] {
    table.cut_time_sound_id = play_sound_effect("res/sound/countdown.ogg");
    if (own) mVibrator();
  });
  ring.run(act::sequence({act::delay(fill), act::forever(act::blink(kBlinkRound, kBlinksARound))}));
}

}  // namespace

// Hand start

void UIRoomScene::start_game(const game& info) {
  allocation_chip.reset();
  end_turn();
  // A hand's start ends the last hand, also one whose end never came here (a resume in it).
  is_game = false;
  restart();
  if (is_up()) {
    if (Node* sign = _panel->get_child("sng_wait")) sign->set_visible(false);
  }
  if (wait_panel) wait_panel->set_visible(false);
  round_num = info.round_num();
  if (info.value() != 0) {
    s_blind_chip = info.value();
    b_blind_chip = big_blind_of(info.value());
  }
  show_room_info();

  const std::vector<int> seats(info.indexs().begin(), info.indexs().end());
  bein_player_list.clear();
  for (const int seat : seats) {
    if (!valid_seat(seat)) {
      log_warning(fmt::format("seat {} of a hand start skipped", seat));
      continue;
    }
    const auto found = sit_player_list.find(seat);
    if (found == sit_player_list.end() || !found->second) continue;
    found->second->set_statu(kStatusPlaying);
    bein_player_list[found->second->get_pos_id()] = seat;
  }
  is_game = is_sng_game = true;
  if (seat_id) ++play_count;

  const auto widget = [this](int seat) -> UIPlayer* {
    const auto found = sit_player_list.find(seat);
    return found == sit_player_list.end() ? nullptr : found->second.get();
  };
  if (UIPlayer* small = widget(info.small_blind())) small->set_Blind(true, 2);
  if (UIPlayer* big = widget(info.big_blind())) big->set_Blind(true, 1);
  if (UIPlayer* banker = widget(info.banker())) banker->set_Banker(true);

  if (info.ante_circle_size() > static_cast<int>(seats.size()) ||
      info.amount_size() > static_cast<int>(seats.size())) {
    log_warning("a hand start with more posts or stacks than seats; the extra ones are skipped");
  }
  for (std::size_t n = 0; n < seats.size() && n < std::size_t(info.ante_circle_size()); ++n) {
    const Chips posted = info.ante_circle(static_cast<int>(n));
    if (posted <= 0) continue;
    all_chip = chips_plus(all_chip, posted);
    if (UIPlayer* player = widget(seats[n])) player->bet_chip(posted, true);
    round_chip = std::max(round_chip, posted);
    round_raise_chip = std::max(round_raise_chip, posted);
  }
  set_total_chip_text(all_chip);
  for (std::size_t n = 0; n < seats.size() && n < std::size_t(info.amount_size()); ++n) {
    const Chips stack = info.amount(static_cast<int>(n));
    UIPlayer* player = widget(seats[n]);
    if (stack < 0 || !player) continue;
    player->set_money_text(stack);
    player->set_chip(stack);
  }
  for (const auto& [position, seat] : bein_player_list) {
    if (UIPlayer* player = widget(seat)) player->set_half_Opacity(false);
  }

  if (seat_id != info.next_user()) {
    show_prespeakstatu_btn();
    updata_prespeakstatu_btn();
  }
  if (info.next_user() != 0) {
    player_start_speak(info.next_user(), info.time(),
                       std::vector<int>(info.button_list().begin(), info.button_list().end()));
  }
  // A watcher, and a player out of the sit-and-go, see the deal at once; the others when their
  // own cards come.
  UIPlayer* own = own_player();
  if ((is_stand && !seat_id) || (seat_id && is_sng && own && own->get_sng_out())) catch_card({});
}

// The deal

void UIRoomScene::catch_card(std::span<const int> args) {
  card_list = revent_cards(args);
  schedule_takehandlercards.reset();
  need_times = 2 * static_cast<int>(bein_player_list.size());
  cur_times = 0;
  pos_id = 0;
  deal_turn = ajust_factor;
  schedule_takehandlercards = Timer::every(kDealEvery, [this] { deal_one_card(*this); });
}

// Turns

void UIRoomScene::player_start_speak(int id, std::optional<int> time,
                                     std::optional<std::vector<int>> list) {
  if (speak_id != 0 && speak_id != id) end_turn();
  if (seat_id != id) leave_own_turn();
  button_list = list.value_or(std::vector<int>{});
  speak_id = id;
  if (seat_id == id) {
    play_sound_effect("res/sound/turnstart.ogg");
    const bool chosen =
        is_pre_checkflod || is_pre_check || is_pre_callany || is_pre_callnum || is_pre_flod;
    if (!chosen || (is_pre_check && !btn_can_do(button_list, Check))) {
      show_speakstatu_btn(button_list);
      hide_prespeakstatu_btn();
    } else {
      pre_speakstatu_time = 0;
      if (!_schedule_pre_speakstatu) {
        _schedule_pre_speakstatu = Timer::every(0, [this] { schedule_pre_speakstatu(kFrameTime); });
      }
    }
  }
  // A missing think time reads as 0 on the wire.
  const int think_ms = time && *time > 0 ? *time : kDefaultThinkMs;
  const Seconds think = think_ms / kMsPerSecond;

  const auto found = sit_player_list.find(id);
  if (found == sit_player_list.end() || !found->second) return;
  UIPlayer& player = *found->second;
  if (light) light->set_visible(true);
  aim_light(player);
  player.seat().remove_child(kRingName);
  player.set_statu_text(std::string(String_table(Text::SeatThinking)), kStatusWhite);
  start_ring(*this, player, think);
}

void UIRoomScene::aim_light(const UIPlayer& player) {
  if (!light || !light->parent()) return;
  // The seat hangs below its place, so the place itself lies above the head, and for a side seat
  // nearer to the next seat's head than to its own: the light aims at the head.
  const Vec2 head = light->parent()->from_screen(player.head_point());
  light->set_rotation(clockwise_angle(light->position(), head) + kLightExtraTurn);
  light->set_scale({player.get_pos_id() == kOwnPosition ? kOwnLightWidth : 1, 1});
}

bool UIRoomScene::own_turn() const { return seat_id && !is_stand && speak_id == *seat_id; }

void UIRoomScene::leave_own_turn() {
  _schedule_pre_speakstatu.reset();
  hide_speakstatu_btn();
  if (speak_statu_widget) {
    if (Node* raise = speak_statu_widget->get_child("raise_widget")) raise->set_visible(false);
  }
}

void UIRoomScene::end_turn() {
  const auto found = sit_player_list.find(speak_id);
  if (found != sit_player_list.end() && found->second) {
    found->second->seat().remove_child(kRingName);
  }
  leave_own_turn();
  speak_id = 0;
}

void UIRoomScene::player_end_speak(int id, int speak_type, Chips money) {
  UIPlayer* own = own_player();
  if (speak_id == id) speak_id = 0;
  if (seat_id == id) {
    leave_own_turn();
    hide_prespeakstatu_btn();
    if (speak_type == Flod) show_btn_pre_showcard(true);
  } else if (own && own->get_round_chip() < round_chip) {
    show_prespeakstatu_btn();
  }
  if (cut_time_sound_id) stop_sound_effect(*cut_time_sound_id);
  cut_time_sound_id.reset();
  if (light) light->set_visible(false);
  const auto look = action_look(speak_type);
  if (look) play_sound_effect(look->sound);
  all_chip = chips_plus(all_chip, money);
  set_total_chip_text(all_chip);

  const auto found = sit_player_list.find(id);
  if (found != sit_player_list.end() && found->second) {
    UIPlayer& player = *found->second;
    if (look) player.set_statu_text(std::string(String_table(look->text)), look->colour);
    player.seat().remove_child(kRingName);
    const bool bets = speak_type == Raise || speak_type == Call || speak_type == AllIn;
    if (bets && money != 0) player.bet_chip(money, true);
    if (speak_type == AllIn) {
      player.set_AllIn(true);
      play_sound_effect("res/sound/allin_1.ogg");
    }
    if (speak_type == Flod) player.flod_card();
  }
  if (seat_id != id) {
    const bool others_out = std::ranges::all_of(sit_player_list, [this](const auto& entry) {
      const auto& [seat, player] = entry;
      return seat == seat_id || !player || player->get_is_flod() ||
             player->get_statu() != kStatusPlaying;
    });
    if (others_out) hide_prespeakstatu_btn();
  }
  updata_prespeakstatu_btn();
}

// Bookkeeping

void UIRoomScene::updata_round_chip(Chips money, int id, int speak_type) {
  (void)speak_type;
  const auto found = sit_player_list.find(id);
  if (money <= 0 || found == sit_player_list.end() || !found->second) return;
  const StreetBets street =
      after_bet({round_chip, round_raise_chip}, found->second->get_round_chip(), money);
  round_chip = street.round_chip;
  round_raise_chip = street.round_raise_chip;
}

void UIRoomScene::updata_round_num(int num) {
  if (num == round_num) return;
  round_num = num;
  round_chip = 0;
  round_raise_chip = b_blind_chip;
}

bool UIRoomScene::btn_can_do(std::span<const int> list, int value) const {
  return std::ranges::find(list, value) != list.end();
}

// The own-hand hint

void UIRoomScene::updata_my_patterns() {
  UIPlayer* own = own_player();
  if (is_stand || !own || own->get_is_flod() || own->get_card_size() < 2) return;
  std::vector<int> codes;
  for (const CardRecord& card : card_list) codes.push_back(card.origin_num);
  for (const auto& [slot, card] : desk_cards) {
    if (card && card->getOrigin_num()) codes.push_back(*card->getOrigin_num());
  }
  const auto [pattern, best] = getPatterns(codes);
  const std::vector<CardRecord> records = revent_cards(best);
  own->add_open_card_temp_effect(records);
  if (pattern >= 0 && pattern < kHandPatternCount) {
    own->set_temp_text(std::string(String_table(static_cast<int>(Text::HandHighCard) + pattern)));
  }
  table_card_temp_effect(records);
}

std::pair<int, std::vector<int>> UIRoomScene::getPatterns(std::span<const int> list) const {
  GameLogic logic;
  const auto handle = logic.New_patterns(list);
  const auto pattern = logic.GetPattterns(handle);
  std::vector<int> best = logic.Get_show_card(handle);
  logic.Delete_patterns(handle);
  return {pattern ? static_cast<int>(*pattern) : -1, std::move(best)};
}

void UIRoomScene::table_card_temp_effect(std::span<const CardRecord> show_cards) {
  for (const auto& [slot, card] : desk_cards) {
    if (!card) continue;
    const bool best = std::ranges::any_of(
        show_cards, [&card = card](const CardRecord& shown) { return card->shows(shown); });
    if (best) {
      card->addEffectSp("res/temp/card_yellow_box.png");
    } else {
      card->removeEffectSp();
    }
  }
}

}  // namespace zerov
