/*
 * Opens and closes the two panels that end a sit-and-go and wires their buttons. `show` stores the
 * level, place and prize before `open()`, because the `ctor` of the winning panel builds its texts
 * from them. Both panels share `play_again`, which swaps the scene; the other button leads to the
 * lobby's list after a win and merely closes the panel after a loss.
 */
#include "lobby/ui_sng_result.h"

#include <fmt/core.h>

#include <string>

#include "account/user_info.h"
#include "core/node_helpers.h"
#include "core/null_bk.h"
#include "core/scene.h"
#include "core/texts.h"
#include "core/ui.h"
#include "core/util.h"
#include "engine/image.h"
#include "engine/label.h"
#include "engine/log.h"
#include "lobby/menu_scene.h"
#include "lobby/ui_sng_game_list.h"
#include "table/ui_wait_panel.h"

namespace zerov {
namespace {

constexpr char kBox[] = "res/temp/end_box.png";

/// Sets the box's picture and centres it; fills the labels of `texts` by path.
void fill_box(Node& panel, std::initializer_list<std::pair<const char*, Text>> texts) {
  // Nodes are looked up by dotted path and tested by cast, so a path that is missing or holds
  // another type is skipped and the rest is still filled.
  Node* back = panel.get_child("back");
  if (auto* image = dynamic_cast<Image*>(back)) image->set_picture(kBox);
  if (back) back->set_position(screenSize().centre());
  for (const auto& [path, text] : texts) {
    if (auto* label = dynamic_cast<Label*>(panel.get_child(path))) {
      label->set_text(String_table(text));
    }
  }
}

}  // namespace

void SngResultPanel::show(int level, int place, Chips prize) {
  if (already_up()) return;
  room_id = level;
  rank = place;
  money = prize;
  null_bk_ = the<null_bk>().show();
  open();
}

void SngResultPanel::hide() {
  if (!is_up()) {
    log_trace(ui_name() + " is already hide!");
    return;
  }
  if (null_bk_) the<null_bk>().hide(null_bk_.get());
  null_bk_ = nullptr;
  close();
}

void SngResultPanel::play_again() const {
  // The table goes with the scene; a finished sit-and-go sends no leave command.
  const int level = room_id;
  Scene::create(SceneType::Normal);
  the<UIWaitPanel>().show({.sng_room = level});
}

void UISNGGameWin::ctor(Node& panel) {
  // Only place 2 picks the second-place text; every other value, 1 included, falls to first place.
  fill_box(panel, {{"back.Panel_9.rank", rank == 2 ? Text::SngSecondPlace : Text::SngFirstPlace},
                   {"back.Panel_9.Label_3", Text::SngPlaceCaption},
                   {"back.Panel_6.Label_5", Text::SngPrizeCaption},
                   {"back.btn_look.Label_13", Text::SngBackToLobby},
                   {"back.btn_back.Label_14", Text::SngPlayAgain}});
  // The prize in plain digits, not the short form.
  if (auto* prize = dynamic_cast<Label*>(panel.get_child("back.Panel_6.num"))) {
    prize->set_text(fmt::format("{}", money));
  }
  set_touch_end(panel.get_child("back.btn_look"), [](Node&) {
    Scene::create(SceneType::Normal);
    // The lobby comes up before the list, because the list hides the lobby's panel when it opens.
    the<MenuScene>().show(false);
    the<UISNGGameList>().show();
    showFullscreenAdv(UserInfo().show_adv);
  });
  set_touch_end(panel.get_child("back.btn_back"), [this](Node&) { play_again(); });
}

void UISNGGameLose::ctor(Node& panel) {
  fill_box(panel, {{"back.Label_17", Text::SngKnockedOut},
                   {"back.btn_look.Label_13", Text::WatchWord},
                   {"back.btn_back.Label_14", Text::SngPlayAgain}});
  // Only the panel and its layer go; the scene stays, so the table can be watched again.
  set_touch_end(panel.get_child("back.btn_look"), [this](Node&) { hide(); });
  set_touch_end(panel.get_child("back.btn_back"), [this](Node&) { play_again(); });
}

}  // namespace zerov
