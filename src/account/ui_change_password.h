#pragma once

#include "account/account_form.h"

namespace zerov {

/// The form of the login screen that sets a new password for an e-mail account with a mailed
/// code, without logging in. When it closes, the account login form opens again.
class UIChangePassword : public AccountForm {
 public:
  UIChangePassword();

  /// Closes the account login form and hides the login screen's buttons.
  void show();
  /// Shows the login buttons again and opens the account login form.
  void hide() override;

 protected:
  /// The remembered account, else the address of this form's last code request.
  std::string initial_email() const override;
  /// The remembered password follows the change only when the changed account is the
  /// remembered one: another account's password must not replace it.
  void on_success(const Submitted& request) override;
};

}  // namespace zerov
