#pragma once

#include "account/account_form.h"

namespace zerov {

/// The form in the lobby through which a signed-in player binds the game account to an e-mail
/// address and a password. After a binding the next start logs in with that account; the running
/// login stays as it is.
class AccountBinding : public AccountForm {
 public:
  AccountBinding();

  /// Over a dim backdrop that swallows taps, in the middle of the screen.
  void show();
  /// With the click sound; removes the form, then its backdrop.
  void hide() override;

 protected:
  void ctor(Node& panel) override;
  /// The signed-in player's id.
  void add_parameters(ApiQuery& query) const override;
  /// Remembers the address and password that this very request bound, not whatever the form
  /// holds by the time the reply comes.
  void on_success(const Submitted& request) override;

 private:
  Handle<> null_bk_;
};

}  // namespace zerov
