/*
 * Covers the time between sending a join and entering the table. Opening the screen stores the
 * join arguments, stops the background sound and sends one command, and the answer comes back
 * through enter_room or enter_room_fail. The stored arguments are what the table is later opened
 * with, so they must not change while the screen is up. The spinner hangs on the main scene and
 * not in this panel, which is why closing the screen has to remove it separately.
 */
#include "table/ui_wait_panel.h"

#include "account/user_info.h"
#include "core/node_helpers.h"
#include "core/scene.h"
#include "core/ui.h"
#include "core/util.h"
#include "engine/image.h"
#include "engine/log.h"
#include "game.pb.h"
#include "lobby/menu_scene.h"
#include "net/net.h"
#include "table/ui_room_scene.h"

namespace zerov {
namespace {

constexpr char kBlurredTable[] = "res/temp/Fuzzyscene.jpg";
constexpr char kSpinnerPicture[] = "res/temp/loading2.png";
constexpr double kSpinnerScale = 0.54;
constexpr int kSpinnerOrder = 9999;
constexpr Seconds kSpinnerTurnEvery = 0.1;
constexpr double kSpinnerTurn = 30;
/// Without an answer the spinner goes; the screen stays until the player closes it.
constexpr Seconds kSpinnerRemoval = 12;

}  // namespace

UIWaitPanel::UIWaitPanel()
    : Panel({.ui_name = "UIWaitPanel",
             .layout = "res/ui/RoomScene/UIWaitPanel",
             .hiding = Hiding::WithModule}) {}

void UIWaitPanel::show(const JoinArgs& join) {
  if (already_up()) return;
  args = join;
  open();
  stop_bk_sound();
  // If the arguments select no message, nothing is sent and no spinner appears, but the screen is
  // open all the same.
  if (auto message = join_message(args, UserInfo().sessionId)) {
    the<net>().sendMsg(*message);
    showWait();
  }
}

void UIWaitPanel::ctor(Node& panel) {
  back = panel.get_child("back");
  if (auto* image = dynamic_cast<Image*>(back.get())) image->set_picture(kBlurredTable);
  moveCenter(back.get());
  set_touch_end(panel.get_child("close"), [this](Node&) { btn_close_touch(); });
}

void UIWaitPanel::hide() {
  if (!is_up() || !_panel) {
    log_trace("UIWaitPanel is already hide!");
    return;
  }
  close();
  hideWait();
  shedule_outo_hidewait.reset();
}

void UIWaitPanel::remove_fun() {
  // Only the handle is dropped; unlike hideWait, this does not ask for the node to be removed.
  _wait = nullptr;
  shedule_outo_hidewait.reset();
}

void UIWaitPanel::enter_room(const game& msg) {
  // Done ahead of hide, which returns early when the screen is not up and would then leave the
  // spinner standing.
  hideWait();
  hide();
  auto& table = the<UIRoomScene>();
  // The table is opened before init_room hands it the room state.
  table.show(args);
  table.init_room(msg);
}

void UIWaitPanel::enter_room_fail(const game& msg) {
  // A successful answer changes nothing here: the spinner stays until the room state arrives.
  if (!msg.is_success()) hideWait();
}

void UIWaitPanel::showWait() {
  // One spinner at a time; a repeated call leaves the present one turning.
  if (_wait) return;
  auto spinner = std::make_unique<Image>(kSpinnerPicture);
  spinner->set_name(kJoinSpinnerName);
  spinner->set_scale(kSpinnerScale);
  spinner->set_position(screenSize().centre());
  spinner->set_pin({0.5, 0.5});
  // The reference stays good after the move below, because only the owning pointer moves and the
  // node stays where it is in memory.
  Node& turning = *spinner;
  turning.every(kSpinnerTurnEvery,
                [&turning] { turning.set_rotation(turning.rotation() + kSpinnerTurn); });
  _wait = MainScene().addUI(std::move(spinner), kSpinnerOrder);
  if (!shedule_outo_hidewait) {
    shedule_outo_hidewait = Timer::after(kSpinnerRemoval, [this] { auto_hideWait(); });
  }
}

void UIWaitPanel::hideWait() {
  if (_wait) _wait.remove();
  _wait = nullptr;
}

void UIWaitPanel::auto_hideWait() {
  hideWait();
  shedule_outo_hidewait.reset();
}

void UIWaitPanel::btn_close_touch() {
  // The screen and its spinner are taken down before the scene they belong to is replaced.
  hide();
  Scene::create(SceneType::Normal);
  the<MenuScene>().show(false);
}

}  // namespace zerov
