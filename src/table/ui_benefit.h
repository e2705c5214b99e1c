#pragma once

#include <string>

#include "core/game_data.h"
#include "table/dim_panel.h"

namespace zerov {

/// The relief panel: free chips for a player who went broke, while relief grants are left. The
/// server decides the chips credited; the panel names the usual amount. It never seats the
/// player.
///
/// The layout "res/ui/UIBenefit/UIBenefit_1" holds the box "back" with the picture "icon",
/// "Label_7", the grants left "Label_4", the amount "Label_5", "btn_collect" with its label
/// "Label_3", and "btn_close".
class UIBenefit : public DimPanel {
 public:
  UIBenefit() : DimPanel({.ui_name = "UIBenefit", .layout = "res/ui/UIBenefit/UIBenefit_1"}) {}

  /// Only logs while up.
  void show() { open_dimmed(); }

  /// Asks for the relief chips (BrokeGet) under the wait indicator, which takes every tap
  /// until the reply.
  void btn_collect_touch();
  /// The BrokeGet reply: on "SUCCESS" the new balance and grants, the panel closed and the
  /// chip shower with the gain; otherwise the panel stays.
  void collect_reply(const std::string& body);

  /// The amount the panel shows.
  static constexpr Chips benefit_num = 800;

 protected:
  void ctor(Node& panel) override;
};

}  // namespace zerov
