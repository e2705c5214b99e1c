#pragma once

#include "core/panel.h"
#include "engine/node.h"

namespace zerov {

/// The sit-and-go list: one row a level of `dbs_sng`, with its name, its two prizes and its fee,
/// under a strap with the balance, the store, help and back. It stands over the lobby and hides
/// the lobby's panel while open; a row's go-button opens the registration panel of its level.
///
///     the<UISNGGameList>().show();
class UISNGGameList : public Panel {
 public:
  UISNGGameList() : Panel({.ui_name = "UISNGGameList", .layout = "res/ui/UISNGList/UISNGList_1"}) {}

  /// Opens the list and hides the lobby's panel; only logs while the list is up.
  void show();
  /// Closes the list (logs when it is not up) and shows the lobby's panel again either way.
  void hide() override;
  /// Writes the balance into the chip label while the list stands, hidden by the store or not.
  void updata_gold();

  /// The list's panel while it stands on the scene, hidden by the store or not; else null.
  Node* panel() const { return _panel.get(); }

 protected:
  void ctor(Node& panel) override;

 private:
  void build_rows(Node& panel);
  void btn_shop_touch();
  void btn_help_touch();
};

/// The registration panel of one sit-and-go level: its prizes, fee, players and start chips,
/// over a clear layer that keeps the list out of reach. Registering checks the whole entry fee
/// against the balance, then either offers the store or joins through the joining screen.
///
///     the<UISNGInfo>().show(3);
class UISNGInfo : public Panel {
 public:
  UISNGInfo() : Panel({.ui_name = "UISNGInfo", .layout = "res/ui/UISNGList/UISNGInfo"}) {}

  /// Opens the panel for `level` (a `dbs_sng` row); only logs while it is up.
  void show(int level);
  /// Closes the panel and its layer; only logs while it is not up.
  void hide() override;
  /// The register button.
  void register_touch();

  int id = 0;  ///< the level shown

 protected:
  void ctor(Node& panel) override;

 private:
  Handle<> null_bk_;
  bool registering_ = false;
};

}  // namespace zerov
