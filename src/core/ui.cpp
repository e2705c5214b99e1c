#include "core/ui.h"

#include "engine/stage.h"

namespace zerov {

Size screenSize() { return stage().size(); }

void moveCenter(Node* node) {
  if (!node) return;
  const Size screen = screenSize();
  const Rect box = node->bounding_box();
  const Vec2 anchor = node->anchor();
  node->set_position({screen.width / 2 + box.size.width * (anchor.x - 0.5),
                      screen.height / 2 + box.size.height * (anchor.y - 0.5)});
}

void showDialog(Node* box, Seconds duration) {
  if (!box) return;
  box->set_scale(kDialogSmallScale);
  box->run(act::scale_to(duration, 1.0, Ease::BackOut));
}

}  // namespace zerov
