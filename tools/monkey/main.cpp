/*
 * Sets up a complete run in one process: a local server with its database in a scratch folder, and
 * a random player whose client connects to it. The exit status tells the outcomes apart: 0 for a
 * run without a fault, 1 for a fault found, and 2 for an exception.
 */
#include <fmt/format.h>

#include <CLI/CLI.hpp>
#include <filesystem>

#include "devserver/devserver.h"
#include "platform/folders.h"
#include "platform/scratch_folder.h"
#include "tools/monkey/monkey.h"

int main(int argc, char** argv) {
  using namespace zerov;
  CLI::App command_line{
      "A player who presses anything, against the local server behind a bad network"};
  monkey::MonkeyOptions options;
  command_line.add_option("--seed", options.seed, "Chooses every action and every fault")
      ->capture_default_str();
  command_line.add_option("--steps", options.steps, "How many actions")
      ->capture_default_str()
      ->check(CLI::PositiveNumber);
  command_line
      .add_option("--check-every", options.check_every,
                  "Steps between two checks that the screen can be left")
      ->capture_default_str()
      ->check(CLI::PositiveNumber);
  command_line.add_option("--speed", options.speed, "Most times faster than real time")
      ->capture_default_str()
      ->check(CLI::PositiveNumber);
  command_line.add_flag("--phone", options.phone, "Run the phone's paths with a stand-in host");
  command_line.add_flag("--verbose", options.verbose, "Log every step and every log line");
  command_line.add_option("--shot", options.shot, "Saves the screen of a fault in this PNG file");
  double worse = 1;
  command_line.add_option("--faults", worse, "Times as many network faults")
      ->capture_default_str()
      ->check(CLI::NonNegativeNumber);
  CLI11_PARSE(command_line, argc, argv);
  // Scaling waits until parsing is done, as worse holds its final value only then; 0 turns every
  // chance of a network fault off.
  options.faults = options.faults.scaled(worse);

  try {
    // The folder, the server and the monkey are declared in this order so that they are destroyed
    // in reverse: the client goes before the server it talks to, and the folder goes last.
    const ScratchFolder folder;
    options.data_dir = folder / "device";
    std::filesystem::create_directories(options.data_dir);
    // Port 0 lets the system pick free ports, so several runs can share a machine; the real
    // numbers are read back from the server below. The mailer discards every mail.
    devserver::DevServer server({.api_port = 0,
                                 .game_port = 0,
                                 .database = folder / "server.sqlite",
                                 .seed = options.seed,
                                 .speed = options.speed,
                                 .res_folder = package_folder() + "/res",
                                 .mailer = [](const std::string&, const std::string&) {}});
    options.api_url = fmt::format("http://127.0.0.1:{}/Qelva/api.php", server.api_port());
    options.game_port = server.game_port();

    monkey::Monkey monkey(options);
    const auto fault = monkey.run();
    if (fault) {
      fmt::print(stderr, "zerov-monkey: the latest steps:\n");
      for (const auto& line : monkey.recent_steps()) fmt::print(stderr, "  {}\n", line);
      fmt::print(stderr, "zerov-monkey: seed {}, step {}: {}\n", options.seed, fault->step,
                 fault->what);
      // The fault's step works as the new step count because run tries the way home after its last
      // step too: a screen that could not be left at step 750 is checked again at the end of 750
      // steps.
      fmt::print(stderr, "zerov-monkey: repeat with --seed {} --steps {}\n", options.seed,
                 fault->step);
      return 1;
    }
    fmt::print("zerov-monkey: seed {}, {} steps, {:.0f} s of game time, {} restarts: no fault\n",
               options.seed, options.steps, monkey.game_time(), monkey.restarts());
  } catch (const std::exception& error) {
    fmt::print(stderr, "zerov-monkey: {}\n", error.what());
    return 2;
  }
  return 0;
}
