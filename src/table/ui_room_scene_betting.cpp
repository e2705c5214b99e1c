// The action bar and the betting arithmetic.

#include "table/ui_room_scene.h"

namespace zerov {

void UIRoomScene::show_speakstatu_btn(std::span<const int> list) { (void)list; }
void UIRoomScene::hide_speakstatu_btn() {}
void UIRoomScene::btn_flod_touch() {}
void UIRoomScene::btn_call_touch() {}
void UIRoomScene::btn_check_touch() {}
void UIRoomScene::btn_allin_touch() {}
void UIRoomScene::btn_raise_touch() {}
Chips UIRoomScene::get_min_raise() const { return 0; }
void UIRoomScene::updata_slider_widget(raise_type state) { (void)state; }
void UIRoomScene::slider_event(Slider& slider) { (void)slider; }
void UIRoomScene::updata_shortcut1() {}
void UIRoomScene::updata_shortcut2() {}
void UIRoomScene::x3_blind_touch() {}
void UIRoomScene::x4_blind_touch() {}
void UIRoomScene::x5_blind_touch() {}
void UIRoomScene::half_pot_touch() {}
void UIRoomScene::two_third_touch() {}
void UIRoomScene::double_pot_touch() {}
std::string UIRoomScene::get_unit() const { return {}; }
std::pair<std::string, Chips> UIRoomScene::get_bet_num(Chips n, const std::string& unit) const {
  (void)unit;
  return {std::to_string(n), n};
}

}  // namespace zerov
