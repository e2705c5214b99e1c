// Streets, the showdown and the payout.

#include "table/ui_room_scene.h"

namespace zerov {

void UIRoomScene::round_over(int num, std::span<const Chips> pool_list) {
  (void)num;
  (void)pool_list;
}
void UIRoomScene::add_Flop(std::span<const int> list) { (void)list; }
void UIRoomScene::add_Rurn(std::span<const int> list) { (void)list; }
void UIRoomScene::add_River(std::span<const int> list) { (void)list; }
void UIRoomScene::open_Card(const game& args) { (void)args; }
void UIRoomScene::game_over(const game& info) { (void)info; }
bool UIRoomScene::player_bet_complete() const { return true; }
bool UIRoomScene::player_chip_complete() const { return true; }
void UIRoomScene::table_card_effect(std::span<const CardRecord> best_five_cards) {
  (void)best_five_cards;
}
void UIRoomScene::schedule_open_desk_card() {}
void UIRoomScene::schedule_allocation_chip() {}

}  // namespace zerov
