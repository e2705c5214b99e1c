#include "core/blinking_cursor.h"

#include "engine/label.h"
#include "engine/text_field.h"

namespace zerov {

void BlinkingCursor::start(Label& cursor, TextField& field,
                           std::function<void(const std::string&)> tick) {
  stop();
  running_ = cursor.every(kPeriod, [cursor = Handle<Label>(cursor),
                                    field = Handle<TextField>(field), tick = std::move(tick)] {
    if (!cursor || !field) return;
    const std::string& typed = field->value();
    if (typed.empty()) {
      cursor->set_text(cursor->text() == kShown ? "" : kShown);
      cursor->set_visible(true);
    } else {
      cursor->set_visible(false);
    }
    if (tick) tick(typed);
  });
}

}  // namespace zerov
