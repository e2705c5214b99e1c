#pragma once

#include "engine/image.h"
#include "engine/label.h"

namespace zerov {

/// A picture with a title, which sinks and darkens under the finger and greys when disabled.
class Button : public Cloneable<Button, Image> {
 public:
  Button() { set_touch_enabled(true); }
  explicit Button(const std::string& picture) : Button() { set_picture(picture); }

  std::string text() const override { return title_.text(); }
  /// A title too long for the button is drawn smaller.
  void set_title(std::string_view text) { title_.set_text(text); }
  Label& title() { return title_; }

  /// Shown in place of the darkened picture.
  void set_pressed_picture(const std::string& path);

  bool enabled() const { return enabled_; }
  /// A disabled button still covers what lies beneath it, but tells nobody of a touch.
  void set_enabled(bool on) { enabled_ = on; }

 protected:
  Transform local_transform() const override;
  void prepare() override;
  void paint(const Painter& painter) const override;
  void touched(const Touch& touch) override;

 private:
  mutable Label title_{"", 28};  ///< painted as part of the button, not a child of it
  std::string pressed_picture_;
  bool enabled_ = true;
  bool pressed_ = false;
};

/// Two pictures, of which a tap chooses the other. It also serves as a switch or a tab.
class CheckBox : public Cloneable<CheckBox, Image> {
 public:
  using Listener = std::function<void(CheckBox&)>;

  CheckBox() { set_touch_enabled(true); }

  void set_pictures(std::string off, std::string on);
  bool selected() const { return selected_; }
  /// Does not tell the listener.
  void set_selected(bool selected);
  /// Called after a tap has changed the state.
  void on_change(Listener listener) { listener_ = std::move(listener); }

 protected:
  void touched(const Touch& touch) override;

 private:
  std::string off_picture_;
  std::string on_picture_;
  bool selected_ = false;
  Listener listener_;
};

}  // namespace zerov
