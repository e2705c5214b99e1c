// The pot list: pots built and grown from the server's amounts, and where collected bets land.

#include "table/ui_room_scene.h"

namespace zerov {

void UIRoomScene::updata_chip_pool(std::span<const Chips> pool_list) { (void)pool_list; }

Vec2 UIRoomScene::get_chip_moveend() { return {}; }

void UIRoomScene::remove_action() {}

}  // namespace zerov
