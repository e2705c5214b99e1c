// Sit-and-go results at the table.

#include "table/ui_room_scene.h"

namespace zerov {

void UIRoomScene::sng_lose(const game& message) { (void)message; }
void UIRoomScene::game_over_knockout(const game& message) { (void)message; }
void UIRoomScene::sng_add_blind(const game& message) { (void)message; }
void UIRoomScene::schedule_sng_other_lose() {}
void UIRoomScene::schedule_sng_lose() {}
void UIRoomScene::schedule_sng_win() {}
void UIRoomScene::schedule_sng_observe_over() {}

}  // namespace zerov
