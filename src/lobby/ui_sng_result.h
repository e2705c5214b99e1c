#pragma once

#include "core/game_data.h"
#include "core/panel.h"
#include "engine/node.h"

namespace zerov {

/// What both sit-and-go result panels share: the level, place and prize of their last `show`,
/// the clear layer under the panel that keeps the table out of reach, and play-again.
class SngResultPanel : public Panel {
 public:
  using Panel::Panel;

  /// Remembers the three and opens the panel over its layer; only logs while it is up.
  void show(int room_id, int rank = 0, Chips money = 0);
  /// Closes the panel and its layer; only logs while it is not up.
  void hide() override;

  int room_id = 0;  ///< the level, a `dbs_sng` row
  int rank = 0;     ///< the place
  Chips money = 0;  ///< the prize

 protected:
  /// Replaces the scene with the joining screen for the same level; the server judges the fee.
  void play_again() const;

 private:
  Handle<> null_bk_;
};

/// The first or second place of a sit-and-go, with its prize: back to the lobby and the list,
/// or the same level again.
///
///     the<UISNGGameWin>().show(level, 1, row->champion_reward);
class UISNGGameWin : public SngResultPanel {
 public:
  UISNGGameWin()
      : SngResultPanel({.ui_name = "UISNGGameWin", .layout = "res/ui/UISNGList/UISNGWin"}) {}

 protected:
  void ctor(Node& panel) override;
};

/// The player is out of a sit-and-go: keep watching the table, or the same level again.
class UISNGGameLose : public SngResultPanel {
 public:
  UISNGGameLose()
      : SngResultPanel({.ui_name = "UISNGGameLose", .layout = "res/ui/UISNGList/UISNGLose"}) {}

 protected:
  void ctor(Node& panel) override;
};

}  // namespace zerov
