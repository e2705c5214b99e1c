/*
 * Shows backdrops that each own their tap function and are closed by node, as `_panel` is not set
 * here.
 */
#include "core/null_bk.h"

#include "core/node_helpers.h"
#include "core/ui.h"
#include "engine/stage.h"

namespace zerov {

std::string null_bk::ui_name() const { return "null_bk" + std::to_string(c_index); }

Node& null_bk::show(TapFunction tap, int order, double opacity) {
  // Must come before `showUI`, as `ui_name` reads it: the first backdrop is "null_bk1".
  ++c_index;
  fun = std::move(tap);
  Node& backdrop = MainScene().showUI(*this, order);
  backdrop.set_background({0, 0, 0, static_cast<std::uint8_t>(std::clamp(opacity, 0.0, 255.0))});
  return backdrop;
}

void null_bk::ctor(Node& panel) {
  cover_screen(panel);
  // Moved into the handler, so a later `show` cannot change this backdrop's tap.
  set_touch_end(&panel, [own = std::move(fun)](Node&) {
    if (own) own();
  });
}

void null_bk::hide(Node* backdrop) {
  if (backdrop) MainScene().hide(backdrop);
}

}  // namespace zerov
