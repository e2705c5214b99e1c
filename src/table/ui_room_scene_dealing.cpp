// The hand's start, the deal and the turns.

#include <algorithm>

#include "table/ui_room_scene.h"

namespace zerov {

void UIRoomScene::start_game(const game& info) { (void)info; }

void UIRoomScene::catch_card(std::span<const int> args) { (void)args; }

void UIRoomScene::player_start_speak(int id, std::optional<int> time,
                                     std::optional<std::vector<int>> button_list) {
  speak_id = id;
  (void)time;
  (void)button_list;
}

void UIRoomScene::player_end_speak(int id, int speak_type, Chips money) {
  (void)id;
  (void)speak_type;
  (void)money;
}

void UIRoomScene::updata_round_chip(Chips money, int id, int speak_type) {
  (void)money;
  (void)id;
  (void)speak_type;
}

void UIRoomScene::updata_round_num(int num) { round_num = num; }

bool UIRoomScene::btn_can_do(std::span<const int> button_list, int value) const {
  return std::ranges::find(button_list, value) != button_list.end();
}

void UIRoomScene::updata_my_patterns() {}

std::pair<int, std::vector<int>> UIRoomScene::getPatterns(std::span<const int> list) const {
  (void)list;
  return {};
}

void UIRoomScene::table_card_temp_effect(std::span<const CardRecord> show_cards) {
  (void)show_cards;
}

}  // namespace zerov
