/*
 * Sets up the shared `AccountForm` for registration: the constructor supplies the layout, node
 * names, texts and the `Register` action.
 */
#include "account/ui_register.h"

namespace zerov {

// The field names are nodes of this form's own layout. The password change form numbers its nodes
// differently: the code field is `Image_14` here and `Image_20` there.
UIRegister::UIRegister()
    : AccountForm(
          {.ui_name = "UIRegister", .layout = "res/ui/LoginScene/register"},
          {.heading = "head_label",
           .heading_text = Text::RegisterTitle,
           .email_field = "Image_17",
           .password_field = "Image_16",
           .again_field = "Image_15",
           .security_field = "Image_14",
           .password_placeholder = Text::NewPasswordPlaceholder,
           .link = "Label_18",
           .caption = "btn_complete.Label_19",
           .submit_text = Text::RegisterSubmit,
           .action = "Register",
           .throttle = 5,
           .password_invalid = "Password is more than six combination of Numbers and letters!!",
           .mismatch = "the two password is not same!",
           .success = "Register success!"}) {}

void UIRegister::show() { show_over_login(); }

void UIRegister::hide() { hide_to_login(); }

void UIRegister::on_success(const Submitted&) { hide(); }

}  // namespace zerov
