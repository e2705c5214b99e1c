#pragma once

#include <optional>
#include <string>

namespace zerov {

/// The fixed texts that the client joins around a password before it sends it in Base64. The
/// server knows the same pair.
struct PasswordAffixes {
  std::string prefix;
  std::string suffix;
};

/// The operator's settings, from one JSON file. Every field has the value that the shipped file
/// gives it, so that a partial file still runs.
struct Settings {
  /// The manifest of the asset update; empty for none, and the client starts at once.
  std::string update_manifest_url;
  /// The HTTP API, the address that ends in "api.php"; head pictures lie in its folder.
  std::string api_url = "http://127.0.0.1:8780/Qelva/api.php";
  /// The game server.
  std::string game_host = "127.0.0.1";
  int game_port = 7788;
  /// The guest identity of a client without a phone host, so every desktop is the same guest.
  std::string desktop_machine_code = "zerov-desktop-0001";

  /// The pair of registration, password change and binding: two lower-case letters and two
  /// upper-case ones, then one lower-case letter and four upper-case ones.
  PasswordAffixes register_password{.prefix = "tqZN", .suffix = "bXLEW"};

  /// Reads the file; nothing, with a log line, when it is missing or broken.
  static std::optional<Settings> read(const std::string& file);
  /// Reads JSON text; throws on a value of the wrong kind.
  static Settings parse(const std::string& json);
};

}  // namespace zerov
