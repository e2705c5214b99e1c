#pragma once

#include <string>

#include "core/panel.h"

namespace zerov {

class Label;
class TextField;

/// The form on the login screen through which a player logs in with an e-mail account. It hands
/// the reply to the login flow of `LoginScene`, which remembers the account after a good login.
class UIAccountLogin : public Panel {
 public:
  UIAccountLogin();

  /// The address and plain password of the last attempt that passed the field checks; never
  /// cleared. The login flow reads them.
  std::string email;
  std::string password;

  /// Hides the login screen's buttons while the form is up.
  void show();
  /// Shows the login buttons again.
  void hide() override;

  void btn_login_touch();
  /// Opens the registration form, which closes this one.
  void btn_register_touch();
  /// The help link: opens the password change form, which closes this one.
  void btn_change_touch();
  /// Shows the help box when it is hidden, and hides it when it is shown.
  void help_touch();
  void hide_help();

 protected:
  void ctor(Node& panel) override;

 private:
  void prefill();
  /// One item of the help list: a white wrapped text in a container of its size.
  std::unique_ptr<Node> getText(std::string_view text) const;

  Handle<> back;
  Handle<TextField> t_email, t_password;
  Handle<> help_des;
};

}  // namespace zerov
