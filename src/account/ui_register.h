#pragma once

#include "account/account_form.h"

namespace zerov {

/// The registration form of the login screen. Registering logs nobody in: on success the form
/// closes and the account login form opens with the new address and password filled in.
class UIRegister : public AccountForm {
 public:
  UIRegister();

  /// Closes the account login form and hides the login screen's buttons.
  void show();
  /// Shows the login buttons again and opens the account login form.
  void hide() override;

 protected:
  void on_success(const Submitted& request) override;
};

}  // namespace zerov
