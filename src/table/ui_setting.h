#pragma once

#include <optional>

#include "core/game_data.h"
#include "core/panel.h"

namespace zerov {

/// The buy-in and top-up panel, with the sound and vibration switches.
class UISetting : public Panel {
 public:
  UISetting() : Panel({.ui_name = "UISetting", .layout = "res/ui/RoomScene/UISetting"}) {}

  /// `can_do` false shows only the switches; `seat_id` given sits down there (cmd 22), absent
  /// adds chips to the own stack (cmd 24).
  void show(bool can_do, std::optional<Chips> min, std::optional<Chips> max, Chips cur_chip,
            std::optional<int> seat_id = std::nullopt);
};

/// The quick shop: chip packs when the balance is short of the minimum buy-in.
class UISigleShop : public Panel {
 public:
  UISigleShop() : Panel({.ui_name = "UISigleShop", .layout = "res/ui/RoomScene/UISigleShop"}) {}

  void show(Chips min_chip);
};

/// The invitation panel: the friends to invite to the table.
class UIInvite : public Panel {
 public:
  UIInvite() : Panel({.ui_name = "UIInvite", .layout = "res/ui/RoomScene/UIInvite"}) {}

  void show();
};

}  // namespace zerov
