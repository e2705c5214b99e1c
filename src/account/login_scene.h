#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/panel.h"

namespace zerov {

class ApiQuery;

/// The login screen, and the whole road from a tap on a login button to the lobby: the guest,
/// account and social logins all send one request, whose reply fills the player's record; a
/// first login (not through the social network) fills in the profile first; then the caches load
/// and the game socket starts, and its connection opens the lobby.
class LoginScene : public Panel {
 public:
  /// An e-mail account as the player typed it.
  struct Account {
    std::string email;
    std::string password;  ///< plain; it is only ever sent wrapped
  };

  LoginScene();

  /// Shows the login screen unless it is up.
  void show();
  /// With the screen up, hides its three login buttons (for an account form over it) or shows
  /// them again.
  void hide_login_btn(bool hidden);
  /// The back key ends the app at once.
  void key_back() override;

  // The three logins

  /// The guest button: the guest login with this device's machine code.
  void btn_login_touch();
  void Guest_login(const std::string& machine_code);
  /// The account button: opens the account form.
  void btn_Account_login();
  /// The social button: the host logs in and then hands over the profile. Nothing without a host.
  void facebook_login();
  void facebook_login_success(const std::string& ignored);
  void facebook_login_fail(const std::string& ignored);
  /// The profile as JSON; one without its id, name or picture sends nothing.
  void facebook_info(const std::string& profile);

  /// The password as the login request carries it: Base64 of the login affixes round it.
  std::string wrap_login_password(std::string_view password) const;
  /// The account login request, which the account form and the automatic login both send.
  ApiQuery account_login_query(const Account& account) const;
  /// Sends it. From the form, the request has a 5-second throttle window, the wait indicator and
  /// the attempt's marks, and its account is remembered once its login succeeds; the automatic
  /// login has none of these. False when the throttle refused it.
  bool account_login(const Account& account, bool from_form);

  // The reply

  /// The reply of every login request. `from_form` is the account of a login from the account
  /// form: only that login's success remembers an account.
  void login_success(const std::string& body, std::optional<Account> from_form = std::nullopt);
  /// A login request that got no answer.
  void login_fail();
  /// What follows a complete record: the login kind (and the account of a login from the form)
  /// remembered, the caches loaded. The saved first-login profile calls it too.
  void init_data();
  void statu_return(const std::string& body);
  /// The socket has connected while a login screen is up: the lobby opens on a new scene.
  void connnet_server_return();

  /// The host's push registration id.
  void RegiserOnOurServer(const std::string& id);
  void RegiserOnOurServer_return(const std::string& body);

  /// Starts the game socket for the signed-in player, reconnecting after every loss until the
  /// logout, and shows the wait indicator until it connects.
  void start_game_socket();

  /// The default head addresses of the last `GetImage` reply of the run.
  std::optional<std::string> women_head_url;
  std::optional<std::string> man_heaqd_url;

 protected:
  void ctor(Node& panel) override;

 private:
  void first_login();
  void get_image_return(const std::string& body);
  void listen_for_connection();

  Handle<> bg;
  /// The account of the login whose reply came last, when it came from the account form.
  std::optional<Account> login_account_;
  bool listening_ = false;
};

}  // namespace zerov
