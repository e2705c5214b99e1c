// Standing up, top-up results, the buy-in limits and the resume after a reconnection.

#include "table/ui_room_scene.h"

namespace zerov {

void UIRoomScene::player_stand_up(int seat, int return_code, Chips value) {
  (void)seat;
  (void)return_code;
  (void)value;
}
void UIRoomScene::myself_stand_up() {}
void UIRoomScene::add_chip(const game& message) { (void)message; }
void UIRoomScene::quick_start_return(const game& message) { (void)message; }
void UIRoomScene::change_room(const game& message) { (void)message; }
std::pair<Chips, Chips> UIRoomScene::get_setting_args() const { return {min_chip, max_chip}; }
void UIRoomScene::send_resume() {}
void UIRoomScene::resume(const game& message) { (void)message; }

}  // namespace zerov
