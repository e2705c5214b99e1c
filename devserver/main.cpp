#include <fmt/format.h>

#include <CLI/CLI.hpp>
#include <csignal>
#include <filesystem>
#include <iostream>
#include <nlohmann/json.hpp>
#include <random>
#include <sstream>
#include <thread>

#include "devserver/devserver.h"
#include "devserver/listening.h"
#include "devserver/output.h"
#include "engine/files.h"

namespace {

using namespace zerov::devserver;

/// The affixes of the settings that the client ships, when that file names them.
PasswordAffixes affixes_in(const std::string& settings_file) {
  PasswordAffixes affixes;
  const auto json =
      nlohmann::json::parse(zerov::read_file(settings_file).value_or(""), nullptr, false);
  if (!json.is_object()) return affixes;
  const auto read = [&](const char* key, std::string& value) {
    if (json.contains(key) && json[key].is_string()) value = json[key];
  };
  read("login_password_prefix", affixes.login.prefix);
  read("login_password_suffix", affixes.login.suffix);
  read("register_password_prefix", affixes.registration.prefix);
  read("register_password_suffix", affixes.registration.suffix);
  return affixes;
}

std::string res_folder() {
  std::error_code fault;
  const auto program = std::filesystem::canonical("/proc/self/exe", fault);
  return (program.parent_path() / "res").string();
}

/// The player needs the code to finish a form: it stays on a quiet terminal.
void print_code(const std::string& email, const std::string& code) {
  report(fmt::format("security code for {}: {}", email, code), true);
}

/// Commands on the standard input, for tests: "drop USER_ID" closes that player's game
/// connections as a network fault would. The thread ends with the input; it never outlives the
/// server but by the moment of the process's exit, and reads nothing then.
void read_commands(DevServer& server) {
  std::thread([&server] {
    for (std::string line; std::getline(std::cin, line);) {
      std::istringstream words(line);
      std::string command;
      std::int64_t user_id = 0;
      if (words >> command >> user_id && command == "drop") {
        server.drop_game_connections(user_id);
      } else {
        warn("zerov-devserver: unknown command: " + line);
      }
    }
  }).detach();
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App command_line{"The local stand-in for the servers of Zerov, on the loopback address"};
  DevServerOptions options;
  std::optional<std::uint64_t> seed;
  // Port 0 takes any free one; the first line of the output names the ports taken.
  command_line.add_option("--api-port", options.api_port, "Port of the HTTP API (0: any free)")
      ->capture_default_str()
      ->check(CLI::Range(0, 65535));
  command_line.add_option("--game-port", options.game_port, "Port of the game server (0: any)")
      ->capture_default_str()
      ->check(CLI::Range(0, 65535));
  command_line.add_option("--db", options.database, "The database file")->capture_default_str();
  command_line.add_option("--seed", seed, "Repeats the deals of an earlier run with this seed");
  command_line.add_option("--speed", options.speed, "Runs the game clock this many times faster")
      ->capture_default_str()
      ->check(CLI::PositiveNumber);
  command_line
      .add_option("--code-interval", options.code_interval,
                  "Seconds between two security codes for one address")
      ->capture_default_str()
      ->check(CLI::NonNegativeNumber);
  std::string log_file;
  bool quiet = false;
  command_line.add_option("--log-file", log_file,
                          "Keeps every line in this file too (the one before beside it, as .1)");
  command_line.add_flag("--quiet", quiet,
                        "With --log-file, shows only the ports, the security codes, the warnings "
                        "and the errors");
  CLI11_PARSE(command_line, argc, argv);
  // A few hours of play; the file before is kept beside it.
  constexpr std::uintmax_t kLogBytes = 4 << 20;
  if (!log_file.empty()) keep_output(std::make_shared<zerov::LogFile>(log_file, kLogBytes), quiet);

  options.seed = seed.value_or(std::random_device{}());
  options.res_folder = res_folder();
  options.affixes = affixes_in(options.res_folder + "/settings.json");
  options.mailer = print_code;

  // Every thread inherits the mask, so that the signals come only to `sigwait` below.
  sigset_t stop_signals;
  sigemptyset(&stop_signals);
  sigaddset(&stop_signals, SIGINT);
  sigaddset(&stop_signals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &stop_signals, nullptr);

  try {
    DevServer server(options);
    report(fmt::format("zerov-devserver: API at http://{0}:{1}/Qelva/api.php, game server at "
                       "{0}:{2}, seed {3}, speed {4}, database {5}",
                       kLoopback, server.api_port(), server.game_port(), options.seed,
                       options.speed, options.database),
           true);
    read_commands(server);
    int signal = 0;
    sigwait(&stop_signals, &signal);
  } catch (const std::exception& error) {
    fmt::print(stderr, "zerov-devserver: {}\n", error.what());
    return 1;
  }
  return 0;
}
