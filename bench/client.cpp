// The client's own speed and size: the start to the login screen, every screen of the tour
// opening within one frame, the memory after the whole tour and over a thousand hands at a
// table, the cost of a screen on which nothing moves, and of the login screen, the lobby, the
// room list and a watched table left alone, in a window and offscreen. Exits non-zero when a
// figure is out of bounds.
//
// A busy machine stretches what the wall clock shows: the start counts the fastest of a few,
// each in a fresh process, and a frame counts the processor time of the client's thread. The
// slowest frame is also given in painted frames of a full table, timed in the same process.

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "bench/figures.h"
#include "support/scripted_client.h"
#include "support/table_script.h"
#include "table/ui_wait_panel.h"
#include "tools/tour/tour.h"

namespace zerov {
namespace {

using Steady = std::chrono::steady_clock;

constexpr double kMegabyte = 1024.0 * 1024.0;
constexpr Seconds kFrame = 1.0 / 40;

constexpr double kStartLimitMs = 90;
constexpr int kStarts = 5;
constexpr int kTableHands = 3;
constexpr double kHandGrowthLimitMb = 2;
constexpr double kIdleCoreLimit = 0.02;

constexpr double kRestCoreLimit = 0.10;
constexpr Seconds kRestSpan = 10;

constexpr int kFirstCountedHand = 100;
constexpr int kLastHand = 1000;
constexpr Seconds kIdleSpan = 4;

using bench::kClientMemoryLimitMb;
using bench::kFrameLimitMs;
using bench::within;

/// From the start of the client to the end of the first frame that shows its login screen, in
/// milliseconds.
double start_to_login() {
  tour::TourClient client({1280, 720});
  do client.driver().wait(kFrame);
  while (!client.driver().find("LoginScene.guest_login"));
  return bench::milliseconds(Steady::now() - client.launched_at());
}

/// The still login screen in real time, frame by frame as the client's own loop paces them.
bool idle_screen() {
  tour::TourClient client({1280, 720}, 1);
  while (!client.driver().find("LoginScene.guest_login")) client.driver().wait(kFrame);
  client.driver().wait(1);  // the buttons finish growing in
  const long drawn_before = client.display().frames_drawn();
  const double cpu_before = thread_cpu_seconds();
  const auto start = Steady::now();
  auto next = start;
  while (Steady::now() - start < std::chrono::duration<Seconds>(kIdleSpan)) {
    client.clock().advance(kFrame);
    client.app().advance(kFrame);
    client.app().draw();
    next += std::chrono::duration_cast<Steady::duration>(std::chrono::duration<Seconds>(kFrame));
    std::this_thread::sleep_until(next);
  }
  const double share = (thread_cpu_seconds() - cpu_before) / kIdleSpan;
  const long redrawn = client.display().frames_drawn() - drawn_before;
  std::printf("%-40s %10ld frames of %d\n", "still login screen, drawn again", redrawn,
              int(kIdleSpan / kFrame));
  return within("still login screen, share of a core", share * 100, kIdleCoreLimit * 100, "%") &&
         redrawn == 0;
}

/// The processor time of this process, less that of the threads `others`.
double cpu_seconds_without(const std::vector<int>& others) {
  timespec now{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
  double seconds = double(now.tv_sec) + double(now.tv_nsec) / 1e9;
  for (const int thread : others) {
    seconds -= bench::stat_cpu_seconds("/proc/self/task/" + std::to_string(thread) + "/stat");
  }
  return seconds;
}

/// Leaves the client alone for a while in real time, frame by frame as its own loop paces them,
/// and prints the share of a core that it took, the threads `others` left out.
bool left_alone(const std::string& name, App& app, Display& display, SteppedClock& clock,
                const std::vector<int>& others) {
  const long drawn_before = display.frames_drawn();
  const double cpu_before = cpu_seconds_without(others);
  const auto start = Steady::now();
  auto next = start;
  while (Steady::now() - start < std::chrono::duration<Seconds>(kRestSpan)) {
    clock.advance(kFrame);
    app.advance(kFrame);
    display.pump_events(app.stage());
    app.draw();
    next += std::chrono::duration_cast<Steady::duration>(std::chrono::duration<Seconds>(kFrame));
    std::this_thread::sleep_until(next);
  }
  const double share = (cpu_seconds_without(others) - cpu_before) / kRestSpan;
  std::printf("%-40s %10ld of %d frames drawn\n", name.c_str(),
              display.frames_drawn() - drawn_before, int(kRestSpan / kFrame));
  return within(name, share * 100, kRestCoreLimit * 100, "% of a core");
}

/// The memory of a real window, whose renderer's driver is loaded or not: what this process
/// holds now and the most it held.
bool window_memory(const std::string& name) {
  const bool now = within(name + ", resident", double(tour::resident_bytes()) / kMegabyte,
                          kClientMemoryLimitMb, "MB");
  return within(name + ", peak", double(tour::peak_resident_bytes()) / kMegabyte,
                kClientMemoryLimitMb, "MB") &&
         now;
}

std::string rest_name(const std::string& screen, bool on_screen) {
  return "at rest: " + screen + (on_screen ? ", window" : ", offscreen");
}

/// The login screen, the lobby and the room list left alone, reached as a player does, in a
/// window or offscreen.
bool tour_at_rest(bool on_screen) {
  std::optional<tour::TourClient> client;
  try {
    client.emplace(Size(1280, 720), 4, on_screen);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "no window: %s (bench/run-all starts a private display)\n", error.what());
    return false;
  }
  std::vector<int> server = client->threads_before_client();
  std::erase(server, int(getpid()));
  bool good = true;
  for (const tour::Stop& stop : tour::stops()) {
    if (!client->go(stop)) return false;
    if (stop.name == "login" || stop.name == "lobby" || stop.name == "room-list") {
      const std::string screen = stop.name == "room-list" ? "room list" : stop.name;
      good = left_alone(rest_name(screen, on_screen), client->app(), client->display(),
                        client->clock(), server) &&
             good;
      if (on_screen) good = window_memory(rest_name(screen, on_screen)) && good;
    }
    if (stop.name == "room-list") break;
  }
  return good;
}

bool tour_at_rest_offscreen() { return tour_at_rest(false); }
bool tour_at_rest_in_window() { return tour_at_rest(true); }

/// Runs frames for that much game time.
using Frames = std::function<void(Seconds)>;

/// A quick hand at a scripted table of seven: blinds, everyone folds to the big blind, which
/// takes the pot.
void play_hand(testing::ScriptedClient& client, int number, const Frames& run) {
  using testing::action;
  using testing::message;
  const auto receive = [&](const game& sent) {
    std::string body;
    sent.SerializeToString(&body);
    client.net().receive(std::move(body));
  };
  game start = testing::hand_start();
  start.clear_amount();
  for (const Chips stack : {5000, 4950, 4900, 5000, 5000, 5000, 5000}) start.add_amount(stack);
  start.set_round_num(number);
  receive(start);
  game deal = message(Cmd::SendCard);
  deal.add_back_card(12);
  deal.add_back_card(25);
  receive(deal);
  run(0.5);
  for (const int seat : {4, 5, 6, 7, 1, 2}) {
    receive(action(Cmd::Fold, seat, 0, seat == 2 ? 0 : seat % 7 + 1));
  }
  game over = message(Cmd::GameOver);
  for (int seat = 1; seat <= 7; ++seat) over.add_indexs(seat);
  over.add_user_list("3,150");
  for (const std::int64_t value : {1, 5000, 2, 4950, 3, 5050, 4, 5000, 5, 5000, 6, 5000, 7, 5000}) {
    over.add_values(value);
  }
  receive(over);
  run(3);
}

/// The signed-in client watching a table of seven.
void seat_seven(testing::ScriptedClient& client) {
  testing::sign_in(client);
  the<UIWaitPanel>().show();
  std::vector<std::string> players;
  for (int seat = 1; seat <= 7; ++seat) {
    players.push_back(testing::record(seat, seat == 4 ? testing::kOwnId : 10 + seat,
                                      "Player " + std::to_string(seat), 2, ",,5000,,,"));
  }
  std::string body;
  testing::room_state(players).SerializeToString(&body);
  client.net().receive(std::move(body));
  client.driver().wait(1);
}

/// A watched table of seven left alone after a hand, before the next.
bool table_at_rest(bool on_screen) {
  std::optional<testing::ScriptedClient> client;
  try {
    client.emplace(Settings{}, false, 1280, 720, on_screen);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "no window: %s (bench/run-all starts a private display)\n", error.what());
    return false;
  }
  testing::sign_in(*client);
  the<UIWaitPanel>().show();
  std::vector<std::string> players;
  for (int seat = 1; seat <= 7; ++seat) {
    players.push_back(
        testing::record(seat, 10 + seat, "Player " + std::to_string(seat), 2, ",,5000,,,"));
  }
  std::string body;
  testing::room_state(players).SerializeToString(&body);
  client->net().receive(std::move(body));
  client->driver().wait(1);
  play_hand(*client, 1, [&](Seconds game_time) { client->driver().wait(game_time); });
  const std::string name = rest_name("table between hands", on_screen);
  const bool rest = left_alone(name, client->app(), client->display(), client->clock(), {});
  return (!on_screen || window_memory(name)) && rest;
}

bool table_at_rest_offscreen() { return table_at_rest(false); }
bool table_at_rest_in_window() { return table_at_rest(true); }

/// The median processor time of a painted frame over a few hands at a table of seven, in
/// milliseconds: the steady frame that an opening frame is measured against.
double full_table_frame() {
  testing::ScriptedClient client({}, false, 1280, 720);
  seat_seven(client);
  std::vector<double> painted;
  const Frames timed = [&](Seconds game_time) {
    for (Seconds waited = 0; waited < game_time - kFrame / 2; waited += kFrame) {
      const long drawn_before = client.display().frames_drawn();
      const double start = thread_cpu_seconds();
      client.clock().advance(kFrame);
      client.app().advance(kFrame);
      client.app().draw();
      const double work = (thread_cpu_seconds() - start) * 1000;
      if (client.display().frames_drawn() > drawn_before) painted.push_back(work);
    }
  };
  for (int hand = 1; hand <= kTableHands; ++hand) play_hand(client, hand, timed);
  if (painted.empty()) return 0;
  std::ranges::nth_element(painted, painted.begin() + std::ptrdiff_t(painted.size() / 2));
  return painted[painted.size() / 2];
}

/// The memory from the 100th hand to the 1,000th at a table of seven.
bool thousand_hands() {
  testing::ScriptedClient client({}, false, 1280, 720);
  seat_seven(client);
  const Frames wait = [&](Seconds game_time) { client.driver().wait(game_time); };
  std::int64_t at_first = 0;
  for (int hand = 1; hand <= kLastHand; ++hand) {
    play_hand(client, hand, wait);
    if (hand == kFirstCountedHand) at_first = tour::resident_bytes();
  }
  const double growth = double(tour::resident_bytes() - at_first) / kMegabyte;
  return within("growth from hand 100 to hand 1,000", growth, kHandGrowthLimitMb, "MB");
}

/// Every stop of the tour, its slowest frame timed, then the memory after all of them, and the
/// slowest frame against a full table's.
bool every_screen() {
  std::vector<std::pair<double, std::string>> slowest;
  bool reached = true;
  bool memory = false;
  {
    tour::TourClient client({1280, 720});
    for (const tour::Stop& stop : tour::stops()) {
      client.driver().take_slowest_frame();
      reached = client.go(stop) && reached;
      const double worst = client.driver().take_slowest_frame() * 1000;
      if (stop.one_frame) slowest.emplace_back(worst, stop.name);
    }
    const double resident = double(tour::resident_bytes()) / kMegabyte;
    std::printf("%-40s %10.2f MB\n", "of which before the client started",
                double(client.resident_before_client()) / kMegabyte);
    memory = within("resident after every screen", resident, kClientMemoryLimitMb, "MB");
  }
  std::ranges::sort(slowest, std::greater<>());
  std::printf("slowest frames of the %zu stops of the tour, once their pictures are made:",
              slowest.size());
  for (std::size_t n = 0; n < std::min<std::size_t>(5, slowest.size()); ++n) {
    std::printf(" %s %.1f ms%s", slowest[n].second.c_str(), slowest[n].first, n < 4 ? "," : "\n");
  }
  const bool frames =
      within("slowest frame of any screen", slowest.front().first, kFrameLimitMs, "ms");
  const double table = full_table_frame();
  std::printf("%-40s %10.2f ms\n", "painted frame at a full table, median", table);
  // Told, not bounded: that frame too paints what stood still from a kept picture, so that it
  // costs as much as moves at the table.
  if (table > 0) {
    std::printf("%-40s %10.2f frames\n", "slowest frame of any screen, in those",
                slowest.front().first / table);
  }
  return reached && frames && memory;
}

}  // namespace
}  // namespace zerov

/// True when the check passed in a process of its own.
bool passes_on_its_own(bool (*check)()) {
  return zerov::bench::on_its_own<double>([check] { return check() ? 1.0 : 0.0; }) == 1.0;
}

/// The fastest of a few starts, each in a fresh process.
bool fastest_start() {
  std::vector<double> starts;
  for (int n = 0; n < zerov::kStarts; ++n) {
    if (const auto start = zerov::bench::on_its_own<double>(zerov::start_to_login))
      starts.push_back(*start);
  }
  if (starts.size() != std::size_t(zerov::kStarts)) {
    std::fprintf(stderr, "a start failed\n");
    return false;
  }
  std::printf("starts to the login screen:");
  for (const double start : starts) std::printf(" %.1f ms", start);
  std::printf("\n");
  return zerov::bench::within("start to the login screen, the fastest", std::ranges::min(starts),
                              zerov::kStartLimitMs, "ms");
}

int main() {
  using namespace zerov;
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  bool good = fastest_start();
  for (const auto check :
       {every_screen, idle_screen, tour_at_rest_in_window, table_at_rest_in_window,
        tour_at_rest_offscreen, table_at_rest_offscreen, thousand_hands}) {
    good = passes_on_its_own(check) && good;
  }
  return good ? 0 : 1;
}
