/*
 * Checks and makes the secrets of an account with libsodium: wrapped passwords, password hashes,
 * login tokens and security codes. A password from the client goes through unwrap_password, which
 * decodes and strips it, before it can be checked, hashed or compared. Tokens are random and are
 * recognised later by their digest. The functions share no state but the one-time start of the
 * library.
 */
#include "devserver/credentials.h"

#include <sodium.h>

#include <algorithm>
#include <cctype>
#include <regex>
#include <stdexcept>

#include "devserver/stored_text.h"

namespace zerov::devserver {
namespace {

constexpr std::size_t kShortestPassword = 6;
constexpr std::size_t kTokenBytes = 32;
constexpr std::uint32_t kCodeRange = 1000000;

/// Every function here starts it; later calls cost nothing.
void start_sodium() {
  // The static runs sodium_init once, even with several threads; 1, for a library already started,
  // passes as well.
  static const bool started = sodium_init() >= 0;
  if (!started) throw std::runtime_error("libsodium does not start");
}

std::string hex(const unsigned char* bytes, std::size_t count) {
  // sodium_bin2hex writes a closing zero, which needs room and is then removed: 32 bytes take 65
  // characters and give 64.
  std::string text(count * 2 + 1, '\0');
  sodium_bin2hex(text.data(), text.size(), bytes, count);
  text.pop_back();
  return text;
}

}  // namespace

std::optional<std::string> from_base64(std::string_view text) {
  start_sodium();
  // Room for the longest result: 8 characters decode to at most 6 bytes, and 9 are set aside.
  std::string bytes(text.size() / 4 * 3 + 3, '\0');
  std::size_t length = 0;
  const char* end = nullptr;
  const int fault =
      sodium_base642bin(reinterpret_cast<unsigned char*>(bytes.data()), bytes.size(), text.data(),
                        text.size(), nullptr, &length, &end, sodium_base64_VARIANT_ORIGINAL);
  // The end must be the text's own end, or trailing characters would be ignored.
  if (fault != 0 || end != text.data() + text.size()) return std::nullopt;
  bytes.resize(length);
  return bytes;
}

std::optional<std::string> unwrap_password(std::string_view wrapped, const Affixes& affixes) {
  const auto bytes = from_base64(wrapped);
  if (!bytes) return std::nullopt;
  const std::string_view joined = *bytes;
  // Without this test the affixes could overlap in a short text, and the length below would wrap.
  // With affixes of 4 and 5 characters, 9 are refused and 15 leave a password of 6.
  if (joined.size() <= affixes.prefix.size() + affixes.suffix.size()) return std::nullopt;
  if (!joined.starts_with(affixes.prefix) || !joined.ends_with(affixes.suffix)) return std::nullopt;
  return std::string(joined.substr(affixes.prefix.size(),
                                   joined.size() - affixes.prefix.size() - affixes.suffix.size()));
}

bool is_password_valid(std::string_view password) {
  // Taking an unsigned char keeps isalnum defined for bytes above 127, and the bound refuses those
  // whatever the locale.
  const auto letter_or_digit = [](unsigned char c) { return std::isalnum(c) != 0 && c < 128; };
  return password.size() >= kShortestPassword &&
         std::all_of(password.begin(), password.end(), letter_or_digit);
}

bool is_email_valid(std::string_view email) {
  static const std::regex kShape("^.+@[A-Za-z0-9]+\\.[A-Za-z]+$");
  return is_clean_text(email) && std::regex_match(email.begin(), email.end(), kShape);
}

std::string hash_password(std::string_view password) {
  start_sodium();
  char hash[crypto_pwhash_STRBYTES];
  // The result is a zero-terminated text that holds the salt and the cost settings, so verifying
  // needs nothing else.
  if (crypto_pwhash_str(hash, password.data(), password.size(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                        crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0) {
    throw std::runtime_error("out of memory while hashing a password");
  }
  return hash;
}

bool password_matches(const std::string& hash, std::string_view password) {
  start_sodium();
  // An account without a hash matches no password.
  return !hash.empty() &&
         crypto_pwhash_str_verify(hash.c_str(), password.data(), password.size()) == 0;
}

std::string new_token() {
  start_sodium();
  unsigned char bytes[kTokenBytes];
  randombytes_buf(bytes, sizeof bytes);
  return hex(bytes, sizeof bytes);
}

std::string token_digest(std::string_view token) {
  start_sodium();
  unsigned char digest[crypto_generichash_BYTES];
  // No key and no salt: the same token gives the same digest, so it can be looked up by it.
  crypto_generichash(digest, sizeof digest, reinterpret_cast<const unsigned char*>(token.data()),
                     token.size(), nullptr, 0);
  return hex(digest, sizeof digest);
}

std::string new_security_code() {
  start_sodium();
  std::string code = std::to_string(randombytes_uniform(kCodeRange));
  // The number is at most 999999, so the count of zeros is never negative: 42 becomes "000042".
  return std::string(6 - code.size(), '0') + code;
}

}  // namespace zerov::devserver
