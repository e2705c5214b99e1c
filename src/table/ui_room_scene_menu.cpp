// The table menu, the chart, chat and settings buttons, and leaving the table.

#include "table/ui_room_scene.h"

namespace zerov {

void UIRoomScene::back_touch() {}
void UIRoomScene::btn_unfold_touch() {}
void UIRoomScene::btn_backmain_touch(const MenuEvent& event) { (void)event; }
void UIRoomScene::click_back(bool need_updata) { (void)need_updata; }
void UIRoomScene::btn_change_touch(const MenuEvent& event) { (void)event; }
void UIRoomScene::click_change() {}
void UIRoomScene::btn_downandup_touch(const MenuEvent& event) { (void)event; }
void UIRoomScene::btn_cardtype_touch() {}
void UIRoomScene::btn_chat_touch() {}
void UIRoomScene::btn_set_touch() {}

}  // namespace zerov
