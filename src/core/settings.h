#pragma once

#include <optional>
#include <string>

namespace zerov {

/// Where a client plays and asks: the game server and the HTTP API.
struct Endpoints {
  std::string game_host;
  int game_port = 0;
  /// The address that ends in "api.php"; head pictures lie in its folder.
  std::string api_url;
};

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
  /// The guest identity of every client without a phone host; empty for none, and each
  /// installation makes its own (`installation_code`).
  std::string desktop_machine_code;
  /// The operator's contact address, named at the end of the terms of use; empty for none.
  std::string contact_email;

  /// The login's pair: four lower-case letters, then five upper-case ones.
  PasswordAffixes login_password{.prefix = "mkwa", .suffix = "PRSOT"};
  /// The pair of registration, password change and binding: two lower-case letters and two
  /// upper-case ones, then one lower-case letter and four upper-case ones.
  PasswordAffixes register_password{.prefix = "tqZN", .suffix = "bXLEW"};

  /// A development build: the endpoint picker shows at start, offering the game server and API
  /// above (production) and the three sets below.
  bool develop = false;
  Endpoints outside_test{"127.0.0.1", 7788, "http://127.0.0.1:8780/Qelva/api.php"};
  Endpoints local_develop{"127.0.0.1", 7788, "http://127.0.0.1:8780/Qelva/api.php"};
  Endpoints local_test{"127.0.0.1", 7789, "http://127.0.0.1:8781/Qelva/api.php"};

  /// Reads the file; nothing, with a log line, when it is missing or broken.
  static std::optional<Settings> read(const std::string& file);
  /// Reads JSON text; throws on a value of the wrong kind.
  static Settings parse(const std::string& json);
};

}  // namespace zerov
