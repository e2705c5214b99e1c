// Sit-and-go results at the table. Nothing of a knock-out or a result shows while the hand's
// payout runs: each step waits on its own timer until the payout timer is gone.

#include <fmt/core.h>

#include "core/game_data.h"
#include "core/scene.h"
#include "core/texts.h"
#include "core/ui_show_string.h"
#include "engine/log.h"
#include "game.pb.h"
#include "lobby/menu_scene.h"
#include "lobby/ui_sng_game_list.h"
#include "lobby/ui_sng_result.h"
#include "table/ui_player.h"
#include "table/ui_room_scene.h"

namespace zerov {
namespace {

/// The places that end a sit-and-go with a prize.
constexpr int kFirstPlace = 1;
constexpr int kSecondPlace = 2;

/// Starts a per-frame step unless that timer runs already.
void start_every_frame(Timer& timer, std::function<void()> step) {
  if (!timer) timer = Timer::every(0, std::move(step));
}

}  // namespace

void UIRoomScene::sng_lose(const game& message) {
  const int seat = message.index();
  log_trace(fmt::format("sit-and-go knock-out: seat {}, place {}", seat, message.value()));
  if (const auto found = sit_player_list.find(seat); found != sit_player_list.end()) {
    wait_sng_out_list.push_back(found->second);
    start_every_frame(schedule_sng_other_lose_, [this] { schedule_sng_other_lose(); });
  }
  if (seat_id == seat) start_every_frame(schedule_sng_lose_, [this] { schedule_sng_lose(); });
}

void UIRoomScene::game_over_knockout(const game& message) {
  hide_prespeakstatu_btn();
  is_sng_over = true;
  const int seat = message.index();
  const int place = static_cast<int>(message.value());
  log_trace(fmt::format("sit-and-go result: seat {}, place {}", seat, place));
  if (place == kFirstPlace || place == kSecondPlace) {
    // A prize place is always the receiving player's own.
    ranking = place;
    start_every_frame(schedule_sng_win_, [this] { schedule_sng_win(); });
    return;
  }
  const auto found = sit_player_list.find(seat);
  UIPlayer* player = found != sit_player_list.end() ? found->second.get() : nullptr;
  if (player && !player->get_sng_out()) {
    wait_sng_out_list.push_back(found->second);
    start_every_frame(schedule_sng_other_lose_, [this] { schedule_sng_other_lose(); });
    if (seat_id == seat) start_every_frame(schedule_sng_lose_, [this] { schedule_sng_lose(); });
    return;
  }
  // A watcher, or a player who kept watching after being knocked out.
  start_every_frame(schedule_sng_observe_over_, [this] { schedule_sng_observe_over(); });
}

void UIRoomScene::sng_add_blind(const game& message) {
  // The caption's blinds change with the next hand's start message, not here.
  const Chips small = message.value();
  the<UIShowString>().show_game_tip(format_text(Text::BlindsRise, small, 2 * small));
}

void UIRoomScene::schedule_sng_other_lose() {
  if (!allocation_chip) {
    for (const Handle<UIPlayer>& player : wait_sng_out_list) {
      if (player) player->set_lose(true);
    }
    wait_sng_out_list.clear();
  }
  if (wait_sng_out_list.empty()) schedule_sng_other_lose_.reset();
}

void UIRoomScene::schedule_sng_lose() {
  if (allocation_chip) return;
  schedule_sng_lose_.reset();
  if (seat_id) the<UISNGGameLose>().show(sng_room);
}

void UIRoomScene::schedule_sng_win() {
  if (allocation_chip) return;
  schedule_sng_win_.reset();
  const SngLevel* level = find_sng(sng_room);
  if (!level) {
    log_warning(fmt::format("no sit-and-go level {}; no prize shown", sng_room));
    return;
  }
  const Chips prize = ranking == kSecondPlace ? level->second_reward : level->champion_reward;
  the<UISNGGameWin>().show(sng_room, ranking, prize);
}

void UIRoomScene::schedule_sng_observe_over() {
  if (allocation_chip) return;
  schedule_sng_observe_over_.reset();
  // The new scene tears the table down.
  Scene::create(SceneType::Normal);
  the<MenuScene>().show(false);
  the<UISNGGameList>().show();
}

}  // namespace zerov
