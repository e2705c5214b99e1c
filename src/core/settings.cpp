/*
 * Reads the operator's JSON file into a Settings value, filling whatever the file leaves out from
 * the defaults in the struct. read() loads the text and hands it to parse(), which uses two small
 * helpers for the nested endpoint sets and the flat password pairs. parse() reports trouble by
 * throwing; read() turns that into a log line and an empty result.
 */
#include "core/settings.h"

#include <nlohmann/json.hpp>

#include "engine/files.h"
#include "engine/log.h"

namespace zerov {
namespace {

// Falls back at two levels: without the key the whole fallback set is returned, and a set that
// names only game_port keeps the fallback's host and API address. A key that holds something other
// than an object makes value() throw.
Endpoints endpoints(const nlohmann::json& json, const char* key, const Endpoints& fallback) {
  if (!json.contains(key)) return fallback;
  const nlohmann::json& set = json.at(key);
  return {.game_host = set.value("game_host", fallback.game_host),
          .game_port = set.value("game_port", fallback.game_port),
          .api_url = set.value("api_url", fallback.api_url)};
}

/// The pair under "NAME_prefix" and "NAME_suffix", the names that the server's side reads too.
PasswordAffixes affixes(const nlohmann::json& json, const std::string& name,
                        const PasswordAffixes& fallback) {
  // Each half falls back alone, so a file may replace the prefix and keep the default suffix.
  return {.prefix = json.value(name + "_prefix", fallback.prefix),
          .suffix = json.value(name + "_suffix", fallback.suffix)};
}

}  // namespace

Settings Settings::parse(const std::string& text) {
  const nlohmann::json json = nlohmann::json::parse(text);
  // Starts from the defaults, and each line below passes the field's present value as its own
  // fallback. A key set to null counts as present, with the wrong kind of value, and throws.
  Settings settings;
  settings.update_manifest_url = json.value("update_manifest_url", settings.update_manifest_url);
  settings.api_url = json.value("api_url", settings.api_url);
  settings.game_host = json.value("game_host", settings.game_host);
  settings.game_port = json.value("game_port", settings.game_port);
  settings.desktop_machine_code = json.value("desktop_machine_code", settings.desktop_machine_code);
  settings.contact_email = json.value("contact_email", settings.contact_email);
  settings.login_password = affixes(json, "login_password", settings.login_password);
  settings.develop = json.value("develop", settings.develop);
  settings.outside_test = endpoints(json, "outside_test", settings.outside_test);
  settings.local_develop = endpoints(json, "local_develop", settings.local_develop);
  settings.local_test = endpoints(json, "local_test", settings.local_test);
  settings.register_password = affixes(json, "register_password", settings.register_password);
  return settings;
}

std::optional<Settings> Settings::read(const std::string& file) {
  const auto text = read_file(file);
  if (!text) {
    log_error("settings file not found: " + file);
    return std::nullopt;
  }
  // Malformed JSON and values of the wrong kind both throw types derived from std::exception, so
  // one handler covers them and no half-filled Settings gets out.
  try {
    return parse(*text);
  } catch (const std::exception& error) {
    log_error("settings file " + file + " is broken: " + error.what());
    return std::nullopt;
  }
}

}  // namespace zerov
