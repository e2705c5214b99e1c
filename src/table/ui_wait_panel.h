#pragma once

#include "core/panel.h"
#include "engine/node.h"
#include "engine/timer.h"
#include "table/join_args.h"

class game;

namespace zerov {

/// The joining screen, the way into every table but the tutorial's: a blurred table with a close
/// button, and a spinner while the one join command it sends is answered. The room state opens
/// the table with the same arguments; a refusal only removes the spinner. Every caller first
/// replaces the scene:
///
///     Scene::create(SceneType::Normal);
///     the<UIWaitPanel>().show({.sng_room = level});
class UIWaitPanel : public Panel {
 public:
  UIWaitPanel();

  /// Keeps the arguments, opens the screen and sends the join they select; only logs while the
  /// screen is shown, so the first join stands.
  void show(const JoinArgs& args = {});
  /// Closes the screen; only logs while it is not shown.
  void hide() override;
  /// The back key: the lobby, nothing sent.
  void key_back() override { btn_close_touch(); }
  /// Forgets the spinner and cancels its timer.
  void remove_fun() override;

  /// The room state (cmd 14): the screen closes and the table opens with the kept arguments.
  void enter_room(const game& msg);
  /// A join refused (cmd 1): the spinner goes, the screen stays.
  void enter_room_fail(const game& msg);

  /// The spinner, over every panel; it takes no taps and goes by itself after 12 seconds.
  void showWait();
  void hideWait();
  void auto_hideWait();

  /// Closes the screen and opens the lobby; the join already sent is not withdrawn.
  void btn_close_touch();

  /// The arguments of the latest `show`.
  JoinArgs args;

 protected:
  void ctor(Node& panel) override;

 private:
  Handle<> _wait;
  Timer shedule_outo_hidewait;
  Handle<> back;
};

/// The spinner's name on the panel layer.
inline constexpr char kJoinSpinnerName[] = "UIWaitPanel_wait";

}  // namespace zerov
