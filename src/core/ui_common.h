#pragma once

#include <functional>
#include <optional>
#include <string>

#include "core/panel.h"

namespace zerov {

/// The app's one confirm dialog: a message and two buttons, each with its function. It opens and
/// closes at once, over a dim backdrop unless asked otherwise.
class UICommon : public Panel {
 public:
  using Function = std::function<void()>;

  UICommon() : Panel({.ui_name = "UICommon", .layout = "res/ui/Common/Common_1"}) {}

  /// Does nothing while a dialog is up. A text not given keeps the layout's.
  void show(std::optional<std::string> message, std::optional<std::string> text1,
            std::optional<std::string> text2, Function fn1, Function fn2, bool backdrop = true);
  /// Closes the dialog and its backdrop; runs neither function.
  void hide() override;

  void btn_look_touch();
  void btn_shop_touch();

 protected:
  void ctor(Node& panel) override;

 private:
  std::optional<std::string> des, btn1_str, btn2_str;
  Function btn1_func, btn2_func;
  bool null_back_chow = false;
  Handle<> null_back;
  Handle<> back;
};

/// A message with one button. However it closes, by the button or the back key, its function
/// runs.
class UICommon1 : public Panel {
 public:
  using Function = std::function<void()>;

  UICommon1() : Panel({.ui_name = "UICommon1", .layout = "res/ui/Common/Common_2"}) {}

  void show(std::optional<std::string> message, std::optional<std::string> text, Function fn);
  void hide() override;

  void btn_shop_touch() { hide(); }

 protected:
  void ctor(Node& panel) override;

 private:
  std::optional<std::string> des, btn1_str;
  Function btn1_func;
  Handle<> null_bk_;
  Handle<> back;
};

}  // namespace zerov
