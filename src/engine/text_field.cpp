/*
 * Edits text at a caret and draws it scrolled so that the caret stays in view. Typed text passes
 * through `put`, which cleans and cuts it, and `insert` and `erase` then tell the listener.
 * `view_with_caret_at` does the layout for painting, for `caret_point` and for finding the caret
 * place nearest to a tap. The caret is a byte offset and must stand between whole characters of
 * `value_`.
 */
#include "engine/text_field.h"

#include <algorithm>
#include <limits>

#include "engine/painter.h"
#include "engine/text_layout.h"
#include "engine/utf8.h"

namespace zerov {
namespace {

constexpr std::string_view kDot = "\u2022";
constexpr double kCaretWidth = 2;
constexpr Color kCaretColor{255, 208, 92};
/// Bounds a paste into a field without a limit of its own.
constexpr std::size_t kLongestValue = 1000;

/// Pasted lines as one: joined by spaces, without the breaks at either end, so that neither words
/// run together nor a copied password gains a blank.
std::string one_line(std::string_view text) {
  std::string line;
  for (std::size_t start = 0; start < text.size();) {
    const std::size_t end = std::min(text.find('\n', start), text.size());
    // Empty lines add no blank of their own: "\na\n\nb\n" becomes "a b".
    if (end > start && !line.empty()) line += ' ';
    line += text.substr(start, end - start);
    start = end + 1;
  }
  return line;
}

}  // namespace

void TextField::set_value(std::string_view value) {
  value_.clear();
  // `put` inserts at the caret, so the caret must be back at 0 before it runs; afterwards it
  // stands at the end.
  caret_ = 0;
  put(value);
}

std::string TextField::text() const {
  if (!options_.masked) return value_;
  std::string dots;
  for (std::size_t left = utf8::count(value_); left > 0; --left) dots += kDot;
  return dots;
}

// Editing

void TextField::put(std::string_view text) {
  std::string clean = utf8::sanitized(text);
  if (!options_.multiline) clean = one_line(clean);
  const std::size_t limit = options_.max_length ? options_.max_length : kLongestValue;
  std::size_t end = 0;
  // Counts characters but moves `end` by bytes, so the cut never splits a character. With a limit
  // of 10 and 8 characters there, a paste of 5 adds 2; a full field takes nothing.
  for (std::size_t length = utf8::count(value_); length < limit && end < clean.size(); ++length) {
    utf8::next(clean, end);
  }
  value_.insert(caret_, clean, 0, end);
  caret_ += end;
}

void TextField::insert(std::string_view text) {
  const std::size_t before = value_.size();
  put(text);
  restart_blinking();
  // `put` can only add, so an equal size means that nothing went in and there is no change to
  // tell.
  if (value_.size() != before) notify(Event::Changed);
}

void TextField::erase(std::size_t from, std::size_t to) {
  value_.erase(from, to - from);
  caret_ = from;
  if (to > from) notify(Event::Changed);
}

void TextField::key(Key key) {
  std::size_t after = caret_;
  if (after < value_.size()) utf8::next(value_, after);
  const std::size_t before = utf8::previous(value_, caret_);
  restart_blinking();
  switch (key) {
    case Key::Backspace: return erase(before, caret_);
    case Key::Delete: return erase(caret_, after);
    case Key::Left: caret_ = before; return;
    case Key::Right: caret_ = after; return;
    case Key::Home: caret_ = 0; return;
    case Key::End: caret_ = value_.size(); return;
    case Key::Back: return;
    case Key::Enter:
      if (options_.multiline) return insert("\n");
      // Giving up the focus comes first, so the listener gets `Ended` before `Return`.
      stage().focus(nullptr);
      return notify(Event::Return);
  }
}

void TextField::notify(Event event) {
  // Calls a copy, because the listener may replace `listener_` while it runs.
  if (const Listener listener = listener_) listener(*this, event);
}

// Focus

void TextField::set_focused(bool focused) {
  focused_ = focused;
  blinking_.stop();
  caret_lit_ = false;
  if (focused) restart_blinking();
  notify(focused ? Event::Began : Event::Ended);
}

void TextField::restart_blinking() {
  blinking_.stop();
  // Lit at once, so the caret stays visible while keys follow each other faster than the blink.
  caret_lit_ = true;
  blinking_ = every(options_.blink, [this] { caret_lit_ = !caret_lit_; });
}

void TextField::touched(const Touch& touch) {
  if (touch.phase == Touch::Phase::Ended && stage().focused_field() == this) {
    place_caret_near(from_screen(touch.point));
  } else if (touch.phase == Touch::Phase::Ended) {
    // The tap that gives the focus puts the caret at the end; only later taps place it by their
    // point.
    caret_ = value_.size();
    stage().focus(this);
  }
  Node::touched(touch);
}

void TextField::place_caret_near(Vec2 point) {
  // Measured from the first line, because each offset tried below may scroll the text differently.
  // Half a line is taken off since carets are bottom corners: a tap at mid-height of a line then
  // misses it by 0.
  const Vec2 target = point - view_with_caret_at(caret_).first_line - Vec2{0, line_height() / 2};
  double nearest = std::numeric_limits<double>::max();
  for (std::size_t offset = 0;; utf8::next(value_, offset)) {
    const View view = view_with_caret_at(offset);
    const Vec2 miss = view.caret - view.first_line - target;
    const double distance = std::abs(miss.x) + std::abs(miss.y) * size().width;  // the line first
    if (distance < nearest) {
      nearest = distance;
      caret_ = offset;
    }
    // Tested after the measuring, so that the end of the text is a candidate too, and the only one
    // in an empty field.
    if (offset == value_.size()) return restart_blinking();
  }
}

// Drawing

Rect TextField::text_box() const {
  const double x = options_.padding;
  const double y = options_.multiline ? x : 0;
  return {{x, y}, {size().width - 2 * x, size().height - 2 * y}};
}

TextField::View TextField::view_with_caret_at(std::size_t offset) const {
  const std::string shown = value_.empty() ? placeholder_ : text();
  // The shown text has one dot of 3 bytes for each character: behind two characters the caret
  // moves to byte 6, however long they are in `value_`.
  if (options_.masked) offset = utf8::count(value_.substr(0, offset)) * kDot.size();
  const Rect area = text_box();

  View view;
  Vec2 caret;
  for (const std::string_view line :
       wrap_text(shown, options_.font, options_.multiline ? area.size.width : 0)) {
    // Lines are views into `shown`, so the pointers give their byte offsets. The last line that
    // starts at or before the caret wins, which puts a caret at a wrap on the lower line.
    const std::size_t start = line.data() - shown.data();
    if (start <= offset) {
      caret = {text_width(line.substr(0, offset - start), options_.font),
               -line_height() * view.lines.size()};
    }
    view.lines.emplace_back(line);
  }

  if (options_.multiline) {
    const double top_line = area.top() - line_height();
    view.first_line = {area.origin.x, std::max(top_line, area.origin.y - caret.y)};
  } else {
    // In a box from 10 to 210, a caret 300 into the text moves the start to -92, which leaves the
    // caret at 208 with its 2 units of width inside.
    view.first_line = {std::min(area.origin.x, area.right() - kCaretWidth - caret.x),
                       (size().height - line_height()) / 2};
  }
  view.caret = view.first_line + caret;
  return view;
}

void TextField::paint(const Painter& outer) const {
  Image::paint(outer);
  const Painter painter = outer.clipped(text_box());
  const View view = view_with_caret_at(focused_ ? caret_ : 0);
  const Color ink = value_.empty() ? options_.placeholder_color : options_.text_color;
  Vec2 corner = view.first_line;
  for (const std::string& line : view.lines) {
    const Size extent{text_width(line, options_.font), line_height()};
    painter.text({line, options_.font}, {corner, extent}, ink);
    corner.y -= line_height();
  }
  const bool drawn =
      options_.caret == Caret::Always || (options_.caret == Caret::OverText && !value_.empty());
  if (caret_lit_ && drawn) painter.fill({view.caret, {kCaretWidth, line_height()}}, kCaretColor);
}

}  // namespace zerov
