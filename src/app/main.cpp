#include <CLI/CLI.hpp>
#include <chrono>
#include <cstdio>
#include <thread>

#include "app/launcher.h"
#include "engine/log_file.h"
#include "platform/display.h"

namespace {

using namespace zerov;

constexpr Seconds kFrame = 1.0 / 40;
/// A longer pause (a dragged window, a debugger) is not caught up on.
constexpr Seconds kLongestFrame = 0.25;
/// Hours of play at the pace of a busy table; the file before is kept beside it.
constexpr std::uintmax_t kLogBytes = 4 << 20;

int run(Launcher& launcher) {
  std::unique_ptr<Display> display;
  try {
    display = Display::open_window(launcher.assets(), "Zerov", 1280, 720);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "zerov: cannot open a window: %s\n", error.what());
    return 1;
  }
  launcher.open_audio();
  SystemClock clock;
  const std::unique_ptr<App> app = launcher.start(*display, clock);

  using Steady = std::chrono::steady_clock;
  auto last = Steady::now();
  while (!app->quitting()) {
    const auto now = Steady::now();
    const Seconds elapsed = std::chrono::duration<Seconds>(now - last).count();
    last = now;
    app->advance(std::min(elapsed, kLongestFrame));
    display->pump_events(app->stage());
    app->draw();
    std::this_thread::sleep_until(now + std::chrono::duration<Seconds>(kFrame));
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App command_line{"Zerov, no-limit hold'em"};
  LaunchOptions options;
  options.add_to(command_line);
  bool verbose = false;
  command_line.add_flag("--verbose", verbose,
                        "Every log line on the terminal too, not only warnings and errors");
  CLI11_PARSE(command_line, argc, argv);
  try {
    Launcher launcher(options);
    // The whole log stays in the data folder for a bug report; the terminal shows what matters.
    set_log_sink(
        file_and_terminal(std::make_shared<LogFile>(launcher.data_dir() + "/zerov.log", kLogBytes),
                          verbose ? LogLevel::Trace : LogLevel::Warning));
    return run(launcher);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "zerov: %s\n", error.what());
    return 1;
  }
}
