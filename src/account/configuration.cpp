/*
 * Keeps the player's settings in memory and mirrors them to the key-value store, with the password
 * going to protected storage. `init` picks the machine code, loads the values and writes them
 * straight back; after that a setter changes its member and calls `save`, which writes the whole
 * set.
 */
#include "account/configuration.h"

#include "core/services.h"
#include "core/text_util.h"
#include "engine/log.h"
#include "platform/machine_code.h"

namespace zerov {
namespace {

constexpr char kSound[] = "sound";
constexpr char kVibration[] = "vibration";
constexpr char kLoginType[] = "login_type";
constexpr char kAccountName[] = "account_login_name";
constexpr char kAccountPassword[] = "account_login_password";
constexpr char kMask[] = "mask";

/// Beside the store, in the data folder.
constexpr char kSecretsFolder[] = "/secrets";

}  // namespace

std::string table_mask_to_str(const MaskList& ids) {
  std::string text;
  // The ids 7 and 42 become "7,42,"; an empty list becomes an empty text.
  for (const std::int64_t id : ids) text += std::to_string(id) + ",";
  return text;
}

MaskList str_mask_to_table(std::string_view text) {
  MaskList ids;
  for (const auto& id : split(text, ",", as_numbers)) {
    // The set sorts and merges what it reads, so "42,7,7," gives 7 and 42.
    if (id) ids.insert(*id);
  }
  return ids;
}

configuration::configuration() {
  // Without `Services` the code stays empty until `init` fills it.
  if (has<Services>()) machineCode_ = services().settings().desktop_machine_code;
}

void configuration::init() {
  PhoneHost* host = services().host();
  std::optional<std::string> device_id = host ? host->getMacID() : std::nullopt;
  // Without a phone: the operator's code for every desktop, or this installation's own.
  if (!device_id && machineCode_.empty()) machineCode_ = installation_code(services().data_dir());
  init(services().store(), ProtectedStore(services().data_dir() + kSecretsFolder),
       std::move(device_id));
}

void configuration::init(Store& store, ProtectedStore secrets,
                         std::optional<std::string> device_id) {
  savefile_ = &store;
  secrets_ = std::move(secrets);
  sound_ = store.get_bool(kSound, true);
  vibration_ = store.get_bool(kVibration, true);
  login_type_ = static_cast<int>(store.get_int(kLoginType, None_login));
  account_login_name_ = store.get_text(kAccountName, "");
  // An older client kept the password in the clear: it moves to protected storage now.
  if (store.contains(kAccountPassword)) {
    account_login_password_ = store.get_text(kAccountPassword);
    // The clear copy goes only after protected storage has taken the password. If that fails the
    // copy stays, and the next `init` tries the move again.
    if (secrets_->set(kAccountPassword, account_login_password_)) store.remove(kAccountPassword);
  } else {
    account_login_password_ = secrets_->get(kAccountPassword).value_or("");
  }
  mask_list_ = str_mask_to_table(store.get_text(kMask, ""));
  // The host's answer wins over a code set earlier; without an answer that earlier code stays.
  if (device_id) machineCode_ = std::move(*device_id);
  save();
}

void configuration::save() {
  // Before `init` a setter changes only the member, and the load in `init` then replaces that
  // value.
  if (!savefile_) return;
  savefile_->set_bool(kSound, sound_);
  savefile_->set_bool(kVibration, vibration_);
  savefile_->set_int(kLoginType, login_type_);
  savefile_->set_text(kAccountName, account_login_name_);
  // A password that cannot be kept is logged and does not stop the mute list below from being
  // saved.
  if (!secrets_->set(kAccountPassword, account_login_password_)) {
    log_warning("the account password could not be kept");
  }
  savefile_->set_text(kMask, table_mask_to_str(mask_list_));
}

void configuration::set_sound(bool on) {
  sound_ = on;
  save();
}

void configuration::set_vibration(bool on) {
  vibration_ = on;
  save();
}

void configuration::set_login_type(int login_type) {
  login_type_ = login_type;
  save();
}

void configuration::set_account_login_name(std::string name) {
  account_login_name_ = std::move(name);
  save();
}

void configuration::set_account_login_password(std::string password) {
  account_login_password_ = std::move(password);
  save();
}

void configuration::add_masker(std::int64_t user_id) {
  mask_list_.insert(user_id);
  save();
}

void configuration::del_masker(std::int64_t user_id) {
  mask_list_.erase(user_id);
  save();
}

}  // namespace zerov
