/*
 * Encodes, hashes and draws random bytes with libsodium, and keeps secrets in sealed files. A
 * sealed file holds the nonce, then the authentication tag and ciphertext. Reading and writing
 * both take the key from key(), which starts libsodium first.
 */
#include "platform/crypto.h"

#include <sodium.h>

#include <stdexcept>

#include "engine/files.h"

namespace zerov {
namespace {

constexpr char kKeyFile[] = "/installation.key";
constexpr std::size_t kNonceSize = crypto_secretbox_NONCEBYTES;
// What sealing adds to a secret: 24 bytes of nonce and 16 of tag, so 10 bytes become 50.
constexpr std::size_t kSealSize = kNonceSize + crypto_secretbox_MACBYTES;

void start_sodium() {
  if (sodium_init() < 0) throw std::runtime_error("libsodium did not start");
}

const unsigned char* in(std::string_view text) {
  // An empty view may hold a null pointer; the literal gives C calls a real address.
  return reinterpret_cast<const unsigned char*>(text.empty() ? "" : text.data());
}

unsigned char* out(std::string& text) { return reinterpret_cast<unsigned char*>(text.data()); }

}  // namespace

std::string ToBase64(std::string_view bytes) {
  constexpr int kVariant = sodium_base64_VARIANT_ORIGINAL;
  std::string text(sodium_base64_encoded_len(bytes.size(), kVariant), '\0');
  sodium_bin2base64(text.data(), text.size(), in(bytes), bytes.size(), kVariant);
  // The encoded length counts a closing zero: "abc" takes 5 bytes, and 4 remain.
  text.pop_back();
  return text;
}

std::string sha256(std::string_view bytes) {
  unsigned char hash[crypto_hash_sha256_BYTES];
  crypto_hash_sha256(hash, in(bytes), bytes.size());
  char text[2 * sizeof hash + 1];
  return sodium_bin2hex(text, sizeof text, hash, sizeof hash);
}

std::string random_bytes(std::size_t count) {
  start_sodium();
  std::string bytes(count, '\0');
  randombytes_buf(bytes.data(), count);
  return bytes;
}

std::optional<std::string> ProtectedStore::key() const {
  start_sodium();
  auto bytes = read_file(folder_ + kKeyFile);
  // A key file of any other length counts as no key.
  return bytes && bytes->size() == crypto_secretbox_KEYBYTES ? bytes : std::nullopt;
}

std::optional<std::string> ProtectedStore::get(const std::string& name) const {
  const auto secret_key = key();
  const auto sealed = read_file(folder_ + "/" + name);
  // Exactly kSealSize bytes is valid: an empty secret.
  if (!secret_key || !sealed || sealed->size() < kSealSize) return std::nullopt;
  std::string secret(sealed->size() - kSealSize, '\0');
  const bool opened =
      crypto_secretbox_open_easy(out(secret), in(*sealed) + kNonceSize, sealed->size() - kNonceSize,
                                 in(*sealed), in(*secret_key)) == 0;
  return opened ? std::optional(secret) : std::nullopt;
}

bool ProtectedStore::set(const std::string& name, std::string_view secret) {
  // An absent or unopenable secret compares unequal, so it goes on to be written.
  if (get(name) == secret) return true;
  // A key that exists but cannot be read is never replaced: that would lose every secret.
  if (!file_exists(folder_ + kKeyFile)) {
    write_file(folder_ + kKeyFile, random_bytes(crypto_secretbox_KEYBYTES));
  }
  // Read back from the file, so a new key that was not stored whole ends in false here.
  const auto secret_key = key();
  if (!secret_key) return false;
  // A fresh nonce for each write: repeating one under the same key would expose how two secrets
  // relate.
  std::string sealed = random_bytes(kNonceSize);
  sealed.resize(kSealSize + secret.size());
  crypto_secretbox_easy(out(sealed) + kNonceSize, in(secret), secret.size(), in(sealed),
                        in(*secret_key));
  return write_file(folder_ + "/" + name, sealed);
}

}  // namespace zerov
