#pragma once

#include <string>
#include <string_view>

#include "core/settings.h"

class RequestData;

// The values of the login road, apart from its screens: what a login reply writes into the
// player's record, how a password is wrapped for the server, and which login the start makes by
// itself.

namespace zerov {

struct UserInfoTable;

/// The reply's `msg` of a good login, and of most other actions.
inline constexpr char kSuccess[] = "SUCCESS";

/// Fills the record from a login reply that said "SUCCESS". The two texts of numbers joined by
/// "," (sign-in and unread mail) are read only when they hold two parts; otherwise their fields
/// keep what they had. VIP and diamond codes that name no card give 0.
void fill_login_record(UserInfoTable& record, const RequestData& reply);

/// The Base64 of prefix, password and suffix, joined byte for byte: six ASCII characters give
/// 15 bytes and 20 characters of text.
std::string wrap_password(std::string_view password, const PasswordAffixes& affixes);

/// The shortest password that the automatic login sends, in bytes.
inline constexpr std::size_t kShortestPassword = 6;

/// The login that the start makes by itself, without a tap.
enum class Relogin {
  None,     ///< the login screen waits for a tap
  Account,  ///< the remembered e-mail account
  Social,   ///< the social network, through the phone host
};

/// By the kind of the last good login: the remembered account when its address looks like one
/// and its password is long enough; the social network only with a phone host to ask.
Relogin relogin_road(int login_type, std::string_view email, std::string_view password,
                     bool has_host);

}  // namespace zerov
