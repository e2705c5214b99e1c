/*
 * Puts the shared account form over a dim backdrop and turns a successful submit into the login
 * remembered for the next start. The constructor only supplies node names, texts and the action;
 * checking, requesting and sending happen in `AccountForm`, which calls back into `ctor`,
 * `add_parameters` and `on_success`. The backdrop's handle links `show` and `hide`: the first
 * stores it, the second uses it to take away that same backdrop.
 */
#include "account/account_binding.h"

#include "account/configuration.h"
#include "account/user_info.h"
#include "core/null_bk.h"
#include "core/ui.h"
#include "core/util.h"
#include "engine/log.h"
#include "lobby/play_info.h"
#include "net/http_util.h"

namespace zerov {
namespace {

constexpr double kDimBackdrop = 128;

}  // namespace

AccountBinding::AccountBinding()
    : AccountForm(
          {.ui_name = "AccountBinding", .layout = "res/ui/LoginScene/accountbinding"},
          {.heading = "head_label",
           .heading_text = Text::BindAccountTitle,
           .email_field = "Image_17",
           .password_field = "Image_16",
           .again_field = "Image_15",
           .security_field = "Image_14",
           .password_placeholder = Text::PasswordPlaceholder,
           .link = "Label_18",
           .caption = "btn_complete.Label_19",
           .submit_text = Text::BindAccountSubmit,
           .action = "BangDing",
           .throttle = 3,
           .password_invalid = "Password is more than six combination of numbers and letters!!",
           .mismatch = "the two password is not same!",
           .success = "Binging success!"}) {}

void AccountBinding::show() {
  if (already_up()) return;
  // Reached only when the form is not up yet; a repeated call would overwrite the handle that
  // `hide` needs.
  null_bk_ = &the<null_bk>().show({}, 1, kDimBackdrop);
  open();
}

void AccountBinding::ctor(Node& panel) {
  AccountForm::ctor(panel);
  moveCenter(back.get());
}

void AccountBinding::hide() {
  if (!is_up()) return log_trace("AccountBinding is already hide!");
  play_sound_effect("res/sound/onclick.ogg");
  close();
  the<null_bk>().hide(null_bk_.get());
  null_bk_ = nullptr;
}

void AccountBinding::add_parameters(ApiQuery& query) const { query.add("id", UserInfo().userId); }

void AccountBinding::on_success(const Submitted& request) {
  // The form may go first, since the values stored below come from `request` and not from its edit
  // boxes.
  hide();
  auto& settings = the<configuration>();
  settings.set_login_type(configuration::Account_login);
  settings.set_account_login_name(request.email);
  settings.set_account_login_password(request.password);
  if (has<PlayInfo>()) the<PlayInfo>().updata_binding(PlayInfo::AccountBound);
}

}  // namespace zerov
