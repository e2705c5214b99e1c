// Pre-actions and showing the own cards.

#include "table/ui_room_scene.h"

namespace zerov {

void UIRoomScene::show_prespeakstatu_btn() {}
void UIRoomScene::hide_prespeakstatu_btn() {}
void UIRoomScene::updata_prespeakstatu_btn() {}
void UIRoomScene::reset_prespeakstatu() {}
void UIRoomScene::reset_btn_prespeakstatu() {}
void UIRoomScene::precheckflod_event(bool selected) { (void)selected; }
void UIRoomScene::precheck_event(bool selected) { (void)selected; }
void UIRoomScene::preanyrasie_event(bool selected) { (void)selected; }
void UIRoomScene::precallnum_event(bool selected) { (void)selected; }
void UIRoomScene::preflod_event(bool selected) { (void)selected; }
void UIRoomScene::schedule_pre_speakstatu(Seconds dt) { (void)dt; }
void UIRoomScene::show_btn_pre_showcard(bool visible) { (void)visible; }
void UIRoomScene::show_btn_showcard(bool visible) { (void)visible; }
void UIRoomScene::preshowcard_event(bool selected) { (void)selected; }
void UIRoomScene::btn_show_card_touch() {}
void UIRoomScene::reset_showcard() {}
void UIRoomScene::show_card(const game& msg) { (void)msg; }

}  // namespace zerov
