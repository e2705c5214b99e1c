#pragma once

#include <optional>
#include <string>
#include <string_view>

// Passwords, tokens and security codes. Passwords are kept only as slow salted hashes, tokens
// only as digests, so that the database file gives neither away.

namespace zerov::devserver {

/// The fixed texts that the client joins around a password before it encodes it in Base64.
struct Affixes {
  std::string prefix;
  std::string suffix;
};

struct PasswordAffixes {
  Affixes login{"mkwa", "PRSOT"};
  /// Registration, password change and binding.
  Affixes registration{"tqZN", "bXLEW"};
};

/// Nothing when the text is not standard padded Base64.
std::optional<std::string> from_base64(std::string_view text);

/// The password inside a wrapped one; nothing when the affixes do not match or nothing is left.
std::optional<std::string> unwrap_password(std::string_view wrapped, const Affixes& affixes);

/// Letters and digits, at least six.
bool is_password_valid(std::string_view password);
/// Something, "@", letters and digits, ".", letters: the client's own test.
bool is_email_valid(std::string_view email);

/// Slow on purpose; call it outside any lock.
std::string hash_password(std::string_view password);
bool password_matches(const std::string& hash, std::string_view password);

/// A new login token: 32 random bytes in hexadecimal.
std::string new_token();
/// What the database keeps of a token.
std::string token_digest(std::string_view token);

/// Six random digits, leading zeros included.
std::string new_security_code();

}  // namespace zerov::devserver
