#include "account/ui_account_login.h"

#include "account/account_form.h"
#include "account/configuration.h"
#include "account/login_scene.h"
#include "account/ui_change_password.h"
#include "account/ui_register.h"
#include "core/texts.h"
#include "core/ui_show_string.h"
#include "engine/label.h"
#include "engine/log.h"
#include "engine/scroll_view.h"
#include "engine/text_field.h"

namespace zerov {
namespace {

constexpr double kHelpFontSize = 28;
constexpr double kHelpWidth = 350;
constexpr Text kHelpItems[] = {Text::AccountHelp1, Text::AccountHelp2, Text::AccountHelp3,
                               Text::AccountHelp4};

void toast(const std::string& text) { the<UIShowString>().show_only(text); }

}  // namespace

UIAccountLogin::UIAccountLogin()
    : Panel({.ui_name = "UIAccountLogin", .layout = "res/ui/LoginScene/account_login"}) {}

void UIAccountLogin::show() {
  if (!open()) return;
  the<LoginScene>().hide_login_btn(true);
}

void UIAccountLogin::hide() {
  if (!is_up()) return log_trace("UIAccountLogin is already hide!");
  close();
  the<LoginScene>().hide_login_btn(false);
}

void UIAccountLogin::ctor(Node& panel) {
  back = &panel.child("back");
  const auto set_text = [&](std::string_view path, Text text) {
    back->child<Label>(path).set_text(String_table(text));
  };
  set_text("head", Text::AccountLoginTitle);
  set_text("Email", Text::EmailLabel);
  set_text("password", Text::PasswordLabel);
  set_text("Login.Label_20", Text::LoginButton);
  set_text("register.Label_21", Text::RegisterButton);
  set_text("change.Label_22", Text::ChangePasswordButton);
  set_text("help_label", Text::ForgotPasswordLink);
  t_email = &make_edit_box(*back, "Image_19", Text::EmailPlaceholder, FieldKind::Email);
  t_password = &make_edit_box(*back, "Image_18", Text::PasswordPlaceholder, FieldKind::Password);

  help_des = &back->child("help_des");
  help_des->child<Label>("head").set_text(String_table(Text::AccountHelpTitle));
  auto& list = help_des->child<ListView>("list");
  list.remove_children();
  for (Text item : kHelpItems) list.add(getText(String_table(item)));

  back->on_tap([this](Node&) { hide_help(); });
  back->child("Login").on_tap([this](Node&) { btn_login_touch(); });
  back->child("register").on_tap([this](Node&) { btn_register_touch(); });
  // The change button only names what the help link does; it leads to the same form.
  back->child("change").on_tap([this](Node&) { btn_change_touch(); });
  bind_link(back->child<Label>("help_label"), [this] { btn_change_touch(); });
  back->child("help").on_tap([this](Node&) { help_touch(); });
  back->child("btn_close").on_tap([this](Node&) { hide(); });
  prefill();
}

void UIAccountLogin::prefill() {
  const auto fill = [this](const AccountForm& form) {
    if (form.temp_email.empty()) return false;
    t_email->set_value(form.temp_email);
    if (!form.temp_password.empty()) t_password->set_value(form.temp_password);
    return true;
  };
  if (fill(the<UIRegister>()) || fill(the<UIChangePassword>())) return;
  t_email->set_value(the<configuration>().account_login_name());
}

std::unique_ptr<Node> UIAccountLogin::getText(std::string_view text) const {
  auto label = std::make_unique<Label>(
      text,
      TextStyle{.font = {.size = kHelpFontSize}, .wrap_width = kHelpWidth, .align = Align::Left});
  label->set_color(kWhite);
  auto item = std::make_unique<Node>(label->size());
  label->set_anchor({0, 0});
  item->add(std::move(label));
  return item;
}

void UIAccountLogin::btn_login_touch() {
  if (!t_email) return;
  const std::string typed_email = t_email->value();
  const std::string typed_password = t_password->value();
  if (!is_email_valid(typed_email)) return toast("Please input valid email!");
  if (typed_password.empty()) return toast("Password must not be null!");
  email = typed_email;
  password = typed_password;

  // The login road sends it: with its throttle window, the wait indicator and the login marks.
  the<LoginScene>().account_login({.email = email, .password = password}, true);
}

void UIAccountLogin::btn_register_touch() { the<UIRegister>().show(); }

void UIAccountLogin::btn_change_touch() { the<UIChangePassword>().show(); }

void UIAccountLogin::help_touch() {
  if (is_up() && help_des) help_des->set_visible(!help_des->visible());
}

void UIAccountLogin::hide_help() {
  if (help_des) help_des->set_visible(false);
}

}  // namespace zerov
