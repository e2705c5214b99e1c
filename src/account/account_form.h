#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "core/panel.h"
#include "core/texts.h"
#include "engine/timer.h"

namespace zerov {

class ApiQuery;
class Label;
class TextField;

// What the account forms share: the field checks, the password wrapping, their edit boxes and
// links, and the code request with its countdown and submit of the three forms that ask for a
// security code.

/// Something, "@", letters or digits, ".", letters, and nothing after; whole texts, untrimmed.
bool is_email_valid(std::string_view text);
/// Only ASCII letters and digits, at least 6 of them.
bool is_password_valid(std::string_view text);
/// Exactly 6 ASCII digits.
bool is_security_valid(std::string_view text);

/// The password as registration, password change and binding send it: `wrap_password` with the
/// settings' `register_password`.
std::string wrap_register_password(std::string_view password);

/// What an edit box of an account form takes.
enum class FieldKind { Email, Password, Code };

/// Makes the layout's field at `path` an account form's edit box: text and grey placeholder of
/// size 25, masked for a password, no length limit. The field must be there.
TextField& make_edit_box(Node& parent, std::string_view path, Text placeholder, FieldKind kind);

/// Makes a text a link: underlined, growing to 1.2 under the finger, and `action` when the touch
/// ends on it. A clear pad gives it a touch area of at least 64 units.
void bind_link(Label& link, std::function<void()> action);
/// Whether the link takes touches: a counting code link does not.
void set_link_enabled(Label& link, bool on);

/// A form that asks the server to mail a security code to an address, then submits the address,
/// the code and a password typed twice. Registration, password change and binding are such
/// forms, each with its nodes, action, messages and success.
///
/// The code link is idle (text 864, underlined, takes touches) or counting ("60s", neither):
/// a `GetCode` reply with a `bankerNum` above 0 starts the count, which returns to idle after
/// that many seconds, or at once when the address is edited to another than the one the code
/// was asked for. The count and the notice box end with the panel.
class AccountForm : public Panel {
 public:
  /// The layout's node paths below `back`, and the form's texts.
  struct Form {
    std::string heading;  ///< the heading label
    Text heading_text;
    std::string email_field, password_field, again_field, security_field;
    Text password_placeholder;
    std::string link;     ///< the code-request link
    std::string caption;  ///< the submit button's caption
    Text submit_text;
    /// The submit.
    std::string action;
    Seconds throttle;
    std::string password_invalid;  ///< the toast of a password that fails its check
    std::string mismatch;          ///< the toast of a confirmation that differs
    std::string success;           ///< the toast of a submit that the server took
  };

  /// The address and plain password of one submit.
  struct Submitted {
    std::string email;
    std::string password;
  };

  /// The address for which this form last asked a code; never cleared.
  std::string temp1_email;
  /// The address and plain password of the last submit; cleared at each showing and by a
  /// refusal.
  std::string temp_email;
  std::string temp_password;

  /// The link's touch ended on it: asks a code for the address in the e-mail box.
  void btn_security_touch();
  void security_return(const std::string& body);
  /// Counts down `time` seconds on the link, while the form is shown.
  void security_updata(int time);
  void btn_complete_touch();

 protected:
  AccountForm(Kind kind, Form form) : Panel(std::move(kind)), form_(std::move(form)) {}

  void ctor(Node& panel) override;
  /// For the forms of the login screen: shows the form in place of the account login form, with
  /// the login buttons hidden.
  void show_over_login();
  /// And closes it again, back to the account login form.
  void hide_to_login();
  /// The address that the e-mail box starts with.
  virtual std::string initial_email() const { return temp1_email; }
  /// Parameters of the submit after the password.
  virtual void add_parameters(ApiQuery& query) const { (void)query; }
  /// The server took the submit; `request` is what that submit sent.
  virtual void on_success(const Submitted& request) = 0;

  /// The panel's box, `back` of the layout.
  Handle<> back;
  Handle<TextField> t_email, t_password, t_again, t_security;

 private:
  void submit_return(const std::string& body, const Submitted& request);
  /// Stops the count and makes the link idle.
  void reset_link();
  void add_notice();
  void email_edited();

  Form form_;
  Handle<Label> link_;
  Running countdown_;
  int seconds_left_ = 0;
};

}  // namespace zerov
