/*
 * Starts the client on an offscreen display, then reads standard input line by line and prints one
 * JSON answer for each line that is not empty. The loop ends with the input or once the client is
 * quitting.
 */
#include <CLI/CLI.hpp>
#include <cstdio>
#include <iostream>

#include "app/launcher.h"
#include "tools/drive/driver.h"

int main(int argc, char** argv) {
  using namespace zerov;
  CLI::App command_line{"The Zerov client without a window, driven from standard input"};
  LaunchOptions options;
  options.add_to(command_line);
  std::string size = "1280x720";
  double speed = 1;
  command_line.add_option("--size", size, "The screen in pixels, WxH");
  command_line.add_option("--speed", speed, "How many times faster than real time the clock runs")
      ->check(CLI::PositiveNumber);
  CLI11_PARSE(command_line, argc, argv);

  int width = 0, height = 0;
  // Both numbers must be read: "800" fills only the width and is refused, as is "1280x32", whose
  // height is below 64.
  if (std::sscanf(size.c_str(), "%dx%d", &width, &height) != 2 || width < 64 || height < 64) {
    std::fprintf(stderr, "zerov-drive: --size takes WxH\n");
    return 2;
  }
  try {
    Launcher launcher(options);
    const auto display = Display::offscreen(launcher.assets(), width, height);
    SteppedClock clock(SystemClock().now());
    const auto app = launcher.start(*display, clock);
    Driver driver(*app, *display, clock, speed);
    driver.wait(0.1);
    for (std::string line; std::getline(std::cin, line);) {
      if (line.empty()) continue;
      // Invalid UTF-8 is replaced, since dump would otherwise throw and end the session. The flush
      // lets a program on a pipe read each answer before it sends its next command.
      std::cout << driver.run(line).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace)
                << std::endl;
      if (app->quitting()) break;
    }
  } catch (const std::exception& error) {
    std::fprintf(stderr, "zerov-drive: %s\n", error.what());
    return 1;
  }
  return 0;
}
