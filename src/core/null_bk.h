#pragma once

#include <functional>

#include "core/panel.h"

namespace zerov {

/// A full-screen layer that swallows every tap on what lies beneath, black at a chosen opacity.
/// Several may be up at once; each is closed only by the panel that showed it.
class null_bk : public Panel {
 public:
  using TapFunction = std::function<void()>;

  null_bk() : Panel({.ui_name = "null_bk"}) {}

  /// "null_bk" and the counter of the backdrop being built.
  std::string ui_name() const override;
  /// A tap released on the backdrop runs `fun`; without one the tap is only swallowed.
  Node& show(TapFunction fun = {}, int order = 1, double opacity = 0);
  void hide(Node* backdrop);
  void hide() override {}
  void key_back() override {}

 protected:
  void ctor(Node& panel) override;

 private:
  int c_index = 0;  ///< counts every backdrop of the run, never reset
  TapFunction fun;
};

}  // namespace zerov
