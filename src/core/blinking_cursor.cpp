/*
 * Drives a text cursor by timer and by edits: a tick flips the text and then refreshes, while an
 * edit refreshes alone unless it shortened the text. Both paths meet in `refresh`, which runs the
 * owner's callback last.
 */
#include "core/blinking_cursor.h"

#include <utility>

#include "engine/label.h"
#include "engine/text_field.h"

namespace zerov {

void BlinkingCursor::start(Label& cursor, TextField& field, Typed typed,
                           std::function<void(const std::string&)> tick) {
  stop();
  cursor_ = Handle<Label>(cursor);
  field_ = Handle<TextField>(field);
  typed_ = typed;
  on_tick_ = std::move(tick);
  length_ = field.value().size();
  field.options().caret =
      typed == Typed::Hides ? TextField::Caret::OverText : TextField::Caret::Never;
  place();
  running_ = cursor.every(kPeriod, [this] { this->tick(); });
}

void BlinkingCursor::tick() {
  if (!cursor_) return;
  cursor_->set_text(cursor_->text() == kShown ? "" : kShown);
  refresh();
}

void BlinkingCursor::edited() {
  if (!field_) return;
  // Going from "abc" to "ab" compares 2 with 3 and ticks; a replacement of the same length only
  // refreshes.
  const std::size_t length = std::exchange(length_, field_->value().size());
  if (!running()) return;
  if (field_->value().size() < length) return tick();
  refresh();
}

void BlinkingCursor::refresh() {
  if (!cursor_ || !field_) return;
  const std::string& typed = field_->value();
  cursor_->set_visible(typed.empty() || typed_ == Typed::Follows);
  place();
  if (on_tick_) on_tick_(typed);
}

void BlinkingCursor::place() {
  // A hiding cursor keeps the place that its panel gave it.
  if (typed_ != Typed::Follows || !cursor_ || !field_) return;
  cursor_->set_x(field_->caret_point().x);
}

}  // namespace zerov
