/*
 * Runs two message dialogs, with two buttons or with one, through the same cycle. Show stores the
 * texts and functions and puts up the panel, ctor fills the layout from them and binds the
 * buttons, and hide takes down the panel and its backdrop, if it has one. They differ in who runs
 * a function: the two-button dialog leaves it to its button handlers, the one-button dialog does
 * it inside hide.
 */
#include "core/ui_common.h"

#include "core/node_helpers.h"
#include "core/null_bk.h"
#include "core/ui.h"
#include "core/util.h"
#include "engine/image.h"
#include "engine/label.h"
#include "engine/log.h"

namespace zerov {
namespace {

constexpr char kBoxPicture[] = "res/temp/head_information_box.png";
constexpr double kDimBackdrop = 128;

/// A text not given keeps the layout's. Buttons, and the one-button notice, take the app's font.
void set_label(Node& panel, std::string_view path, const std::optional<std::string>& text,
               bool custom_font = true) {
  // Null for a missing node and for one that is no Label; the layout then stays as it is.
  auto* label = dynamic_cast<Label*>(panel.get_child(path));
  if (!label) return;
  if (text) label->set_text(*text);
  if (custom_font) set_custom_font(label);
}

Node* build_box(Node& panel) {
  Node* box = panel.get_child("back");
  if (auto* image = dynamic_cast<Image*>(box)) image->set_picture(kBoxPicture);
  moveCenter(box);
  return box;
}

void bind(Node& panel, std::string_view path, std::function<void()> handler) {
  set_touch_end(panel.get_child(path), [handler](Node&) { handler(); });
}

}  // namespace

// UICommon

void UICommon::show(std::optional<std::string> message, std::optional<std::string> text1,
                    std::optional<std::string> text2, Function fn1, Function fn2, bool backdrop) {
  if (already_up()) return;
  null_back_chow = backdrop;
  null_back = backdrop ? &the<null_bk>().show({}, 1, kDimBackdrop) : nullptr;
  // Stored before showUI, because ctor reads the texts to fill the panel.
  des = std::move(message);
  btn1_str = std::move(text1);
  btn2_str = std::move(text2);
  btn1_func = std::move(fn1);
  btn2_func = std::move(fn2);
  _panel = MainScene().showUI(*this);
}

void UICommon::ctor(Node& panel) {
  back = build_box(panel);
  set_label(panel, "back.Label_2", des, false);
  set_label(panel, "back.btn_look.Label_5", btn1_str);
  set_label(panel, "back.btn_shop.Label_6", btn2_str);
  bind(panel, "back.btn_look", [this] { btn_look_touch(); });
  bind(panel, "back.btn_shop", [this] { btn_shop_touch(); });
}

void UICommon::hide() {
  if (!is_up() || !_panel) {
    log_trace("UICommon is already hide!");
    return;
  }
  if (null_back_chow && null_back) the<null_bk>().hide(null_back.get());
  close();
}

void UICommon::btn_look_touch() {
  // A copy, run only after hide: the function may call show for a next dialog, which does nothing
  // while one is up and would otherwise overwrite btn1_func in mid-call.
  const Function function = btn1_func;
  hide();
  if (function) function();
}

void UICommon::btn_shop_touch() {
  const Function function = btn2_func;
  hide();
  if (function) function();
}

// UICommon1

void UICommon1::show(std::optional<std::string> message, std::optional<std::string> text,
                     Function fn) {
  if (already_up()) return;
  null_bk_ = &the<null_bk>().show({}, 1, kDimBackdrop);
  des = std::move(message);
  btn1_str = std::move(text);
  btn1_func = std::move(fn);
  _panel = MainScene().showUI(*this);
}

void UICommon1::ctor(Node& panel) {
  back = build_box(panel);
  set_label(panel, "back.Label_2", des);
  set_label(panel, "back.btn_shop.Label_6", btn1_str);
  bind(panel, "back.btn_shop", [this] { btn_shop_touch(); });
}

void UICommon1::hide() {
  // A call while the dialog is down ends here, so the function below does not run again.
  if (!is_up() || !_panel) {
    log_trace("UICommon1 is already hide!");
    return;
  }
  the<null_bk>().hide(null_bk_.get());
  close();
  // Runs last, from a copy, so that it can open this dialog again with another function.
  if (const Function function = btn1_func) function();
}

}  // namespace zerov
