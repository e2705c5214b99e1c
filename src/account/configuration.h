#pragma once

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "core/module.h"
#include "platform/crypto.h"
#include "platform/store.h"

namespace zerov {

using MaskList = std::set<std::int64_t>;

/// The mute list as it is stored: every id followed by ",".
std::string table_mask_to_str(const MaskList& ids);
/// Reads the stored mute list; what is no number is dropped.
MaskList str_mask_to_table(std::string_view text);

/// The player's settings on this device, kept in the key-value store; a logout clears none of
/// them. The account password is a secret and lies in protected storage instead, under the same
/// name. Every setter saves all of them; nothing is saved before `init`.
class configuration : public Module {
 public:
  /// The kinds of the last login, which the automatic login at start branches on.
  enum LoginKind : int {
    None_login = -1,
    Guest_login = 1,
    Account_login = 5,
    FaceBook_login = 6,
  };

  configuration();

  /// Loads the settings from the app's store and asks the phone host for the machine code; off
  /// the phone it is the operator's `desktop_machine_code`, or else the installation's own.
  void init();
  /// The same with the pieces given; `device_id` is the host's answer, absent off the phone or
  /// when the host call failed.
  void init(Store& store, ProtectedStore secrets, std::optional<std::string> device_id);
  void save();

  bool sound() const { return sound_; }
  bool vibration() const { return vibration_; }
  void set_sound(bool on);
  void set_vibration(bool on);

  int get_login_type() const { return login_type_; }
  void set_login_type(int login_type);

  const std::string& account_login_name() const { return account_login_name_; }
  /// For the automatic re-login only.
  const std::string& account_login_password() const { return account_login_password_; }
  void set_account_login_name(std::string name);
  void set_account_login_password(std::string password);

  void add_masker(std::int64_t user_id);
  void del_masker(std::int64_t user_id);
  bool get_is_masker(std::int64_t user_id) const { return mask_list_.contains(user_id); }

  /// The device's identity for the guest and account logins. Asked anew at every start.
  const std::string& machineCode() const { return machineCode_; }

 private:
  bool sound_ = true;
  bool vibration_ = true;
  int login_type_ = None_login;
  std::string account_login_name_;
  std::string account_login_password_;
  MaskList mask_list_;
  std::string machineCode_;

  Store* savefile_ = nullptr;
  std::optional<ProtectedStore> secrets_;
};

}  // namespace zerov
