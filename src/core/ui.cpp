/*
 * Places nodes against the design screen's current size and starts a dialog box's pop-in growth.
 */
#include "core/ui.h"

#include "engine/stage.h"

namespace zerov {

Size screenSize() { return stage().size(); }

void moveCenter(Node* node) {
  if (!node) return;
  const Size screen = screenSize();
  const Rect box = node->bounding_box();
  const Vec2 anchor = node->anchor();
  // The anchor term moves the box's centre, not its anchor, to mid-screen: a box 400 units wide
  // with anchor x 0 on the 1280 screen gets 640 - 200 = 440.
  node->set_position({screen.width / 2 + box.size.width * (anchor.x - 0.5),
                      screen.height / 2 + box.size.height * (anchor.y - 0.5)});
}

void keep_at_top_edge(Node& strap) {
  stage().keep_placed(strap, [](Node& node) {
    if (const Node* parent = node.parent()) {
      node.set_position({0, parent->size().height / 2 + screenSize().height / 2});
    }
  });
}

void showDialog(Node* box, PopIn pop_in) {
  if (!box) return;
  box->set_scale(kDialogSmallScale);
  auto growth = act::scale_to(pop_in.duration, 1.0, Ease::BackOut);
  if (pop_in.grown) growth = act::sequence({growth, act::call(std::move(pop_in.grown))});
  box->run(std::move(growth));
}

}  // namespace zerov
