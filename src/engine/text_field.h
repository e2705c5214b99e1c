#pragma once

#include "engine/image.h"
#include "engine/stage.h"

namespace zerov {

/// An edit box over an optional picture. A tap gives it the keyboard; a touch elsewhere takes it.
class TextField : public Cloneable<TextField, Image> {
 public:
  enum class Event { Began, Changed, Return, Ended };
  /// When a focused field draws its caret: always, only once something is typed (a panel's
  /// cursor blinks over the empty field), or never (a panel's cursor stands in for it).
  enum class Caret { Always, OverText, Never };
  using Listener = std::function<void(TextField&, Event)>;

  struct Options {
    Font font;
    Color text_color = kWhite;
    Color placeholder_color{135, 148, 178};
    double padding = 0;          ///< between the box and the text
    std::size_t max_length = 0;  ///< in characters; 0 for no limit
    bool masked = false;         ///< shows dots, also to `text()`
    bool multiline = false;      ///< wraps from the top left corner
    Seconds blink = 0.5;         ///< how long the caret stays on, and off
    Caret caret = Caret::Always;
  };

  TextField() { set_touch_enabled(true); }

  /// What was typed.
  const std::string& value() const { return value_; }
  /// Cut to the length limit. Does not tell the listener.
  void set_value(std::string_view value);
  std::string text() const override;
  void set_placeholder(std::string text) { placeholder_ = std::move(text); }
  Options& options() { return options_; }
  /// The caret's bottom left corner, in the field's own units, where the text scrolls to.
  Vec2 caret_point() const { return view_with_caret_at(caret_).caret; }
  void on_edit(Listener listener) { listener_ = std::move(listener); }

  // For the stage.

  void set_focused(bool focused);
  void insert(std::string_view text);
  void key(Key key);

 protected:
  void paint(const Painter& painter) const override;
  void touched(const Touch& touch) override;

 private:
  /// The shown text in lines, scrolled so that the caret is in view; a field without the
  /// keyboard shows its text from the start, wherever the caret stands.
  struct View {
    std::vector<std::string> lines;
    Vec2 first_line;  ///< its bottom left corner
    Vec2 caret;
  };

  View view_with_caret_at(std::size_t offset) const;
  Rect text_box() const;
  double line_height() const { return options_.font.size * kLineHeight; }
  void put(std::string_view text);
  void erase(std::size_t from, std::size_t to);
  void place_caret_near(Vec2 point);
  void restart_blinking();
  void notify(Event event);

  Options options_;
  std::string value_;
  std::string placeholder_;
  std::size_t caret_ = 0;  ///< a byte offset into `value_`
  bool caret_lit_ = false;
  bool focused_ = false;
  OwnJob blinking_;
  Listener listener_;
};

}  // namespace zerov
