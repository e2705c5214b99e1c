#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace zerov {

/// The standard alphabet, padded, without line breaks.
std::string ToBase64(std::string_view bytes);

/// In lower-case hexadecimal.
std::string sha256(std::string_view bytes);

std::string random_bytes(std::size_t count);

/// Secrets, each in a file of its own, sealed with a key that is made once an installation and
/// that only the user can read.
class ProtectedStore {
 public:
  explicit ProtectedStore(std::string folder) : folder_(std::move(folder)) {}

  /// Nothing when it is absent or does not open. `name` is one of the app's own, never input.
  std::optional<std::string> get(const std::string& name) const;
  bool set(const std::string& name, std::string_view secret);

 private:
  std::optional<std::string> key() const;

  std::string folder_;
};

}  // namespace zerov
