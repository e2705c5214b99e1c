#pragma once

#include "core/panel.h"

namespace zerov {

/// A small table panel over a dim layer that swallows taps and does nothing when tapped, so
/// that only the panel's own buttons, the back key or a scene change close it. It appears and
/// goes at once.
class DimPanel : public Panel {
 public:
  using Panel::Panel;

  /// Closes at once with the click; only logs while the panel is not up.
  void hide() override;

  /// The dim layer's opacity.
  static constexpr double kDimBackdrop = 128;

 protected:
  /// Shows the panel over its dim layer; only logs while it is up. True when it showed it.
  bool open_dimmed();

 private:
  Handle<> null_bk_;
};

}  // namespace zerov
