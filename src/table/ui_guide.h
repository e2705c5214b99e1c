#pragma once

#include "core/panel.h"
#include "engine/node.h"

namespace zerov {

/// The tutorial offer: a dialog over a nearly black screen with a start button and a skip link.
/// The lobby shows it each time it draws the player's record while the tutorial reward is not
/// taken (`score` 0). It has no close button and the back key does nothing while it is on top.
class UIGuide : public Panel {
 public:
  UIGuide();

  /// Opens the offer unless it is open, which only logs.
  void show();
  /// Closes the offer and its black layer; only logs when it is not open.
  void hide() override;
  void key_back() override {}

  void btn_start_touch();
  /// Claims the reward as skipped (throttled, 3 s) and closes the offer at once.
  void skip_touch();

 protected:
  void ctor(Node& panel) override;

 private:
  Handle<> null_bk;
  Handle<> back;
};

}  // namespace zerov
