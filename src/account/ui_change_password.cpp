/*
 * Sets up the shared `AccountForm` for a password change. The constructor hands the base the
 * layout, node names, texts and the `ChangePassword` action, and the overrides decide which
 * address is filled in first and what a success does to the stored settings.
 */
#include "account/ui_change_password.h"

#include "account/configuration.h"

namespace zerov {

UIChangePassword::UIChangePassword()
    : AccountForm(
          {.ui_name = "UIChangePassword", .layout = "res/ui/LoginScene/changer_password"},
          {.heading = "head",
           .heading_text = Text::ChangePasswordTitle,
           .email_field = "Image_19",
           .password_field = "Image_21",
           .again_field = "Image_22",
           .security_field = "Image_20",
           .password_placeholder = Text::NewPasswordPlaceholder,
           .link = "Label_23",
           .caption = "btn_complete.Label_23",
           .submit_text = Text::ChangePasswordSubmit,
           .action = "ChangePassword",
           .throttle = 5,
           .password_invalid = "Password is more than six combination of Numbers and letters!",
           .mismatch = "The two password is not same!",
           .success = "Change success!"}) {}

void UIChangePassword::show() { show_over_login(); }

void UIChangePassword::hide() { hide_to_login(); }

std::string UIChangePassword::initial_email() const {
  const std::string& remembered = the<configuration>().account_login_name();
  return remembered.empty() ? temp1_email : remembered;
}

// Compares the address that was submitted with the remembered one. When account A is remembered
// and the change was for B, the form closes and the stored password of A stays as it is.
void UIChangePassword::on_success(const Submitted& request) {
  hide();
  auto& settings = the<configuration>();
  if (request.email == settings.account_login_name())
    settings.set_account_login_password(request.password);
}

}  // namespace zerov
