// Incoming chat lines.

#include "table/ui_room_scene.h"

namespace zerov {

void UIRoomScene::chat(int index, const std::string& msg) {
  (void)index;
  (void)msg;
}

}  // namespace zerov
