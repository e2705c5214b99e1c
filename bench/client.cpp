// The client's own speed and size: the start to the login screen, every screen of the tour
// opening within one frame, the memory after the whole tour and over a thousand hands at a
// table, and the cost of a screen on which nothing moves. Exits non-zero when a figure is out
// of bounds.

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "support/scripted_client.h"
#include "support/table_script.h"
#include "table/ui_wait_panel.h"
#include "tools/tour/tour.h"

namespace zerov {
namespace {

using Steady = std::chrono::steady_clock;

constexpr double kMegabyte = 1024.0 * 1024.0;
constexpr Seconds kFrame = 1.0 / 40;

constexpr double kStartLimitMs = 150;
constexpr double kPanelFrameLimitMs = 25;
constexpr double kResidentLimitMb = 120;
constexpr double kHandGrowthLimitMb = 2;
constexpr double kIdleCoreLimit = 0.02;

constexpr int kFirstCountedHand = 100;
constexpr int kLastHand = 1000;
constexpr Seconds kIdleSpan = 4;

double milliseconds_since(Steady::time_point start) {
  return std::chrono::duration<double, std::milli>(Steady::now() - start).count();
}

/// Prints one figure beside its limit; true when within it.
bool within(const char* name, double figure, double limit, const char* unit) {
  const bool good = figure <= limit;
  std::printf("%-40s %10.2f %s  (limit %g %s)%s\n", name, figure, unit, limit, unit,
              good ? "" : "  OUT OF BOUNDS");
  return good;
}

/// CPU time of this thread: the client's, not the local server's.
double thread_cpu_seconds() {
  rusage usage{};
  getrusage(RUSAGE_THREAD, &usage);
  const auto seconds = [](const timeval& time) { return time.tv_sec + time.tv_usec / 1e6; };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

/// From the start of the client to its login screen, drawn.
bool start_to_login() {
  tour::TourClient client({1280, 720});
  while (!client.driver().find("LoginScene.guest_login")) client.driver().wait(kFrame);
  return within("start to the login screen", milliseconds_since(client.launched_at()),
                kStartLimitMs, "ms");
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

/// Every stop of the tour, its slowest frame timed, then the memory after all of them.
bool every_screen() {
  tour::TourClient client({1280, 720});
  std::vector<std::pair<double, std::string>> slowest;
  bool reached = true;
  for (const tour::Stop& stop : tour::stops()) {
    client.driver().take_slowest_frame();
    reached = client.go(stop) && reached;
    const double worst = client.driver().take_slowest_frame() * 1000;
    if (stop.one_frame) slowest.emplace_back(worst, stop.name);
  }
  std::ranges::sort(slowest, std::greater<>());
  std::printf("slowest frames of the %zu stops of the tour, once their pictures are made:",
              slowest.size());
  for (std::size_t n = 0; n < std::min<std::size_t>(5, slowest.size()); ++n) {
    std::printf(" %s %.1f ms%s", slowest[n].second.c_str(), slowest[n].first, n < 4 ? "," : "\n");
  }
  const bool frames =
      within("slowest frame of any screen", slowest.front().first, kPanelFrameLimitMs, "ms");
  const double resident = double(tour::resident_bytes()) / kMegabyte;
  std::printf("%-40s %10.2f MB\n", "of which before the client started",
              double(client.resident_before_client()) / kMegabyte);
  const bool memory = within("resident after every screen", resident, kResidentLimitMb, "MB");
  if (!reached) std::fprintf(stderr, "the tour did not reach every screen\n");
  return reached && frames && memory;
}

/// A quick hand at a scripted table of seven: blinds, everyone folds to the big blind, which
/// takes the pot.
void play_hand(testing::ScriptedClient& client, int number) {
  using testing::action;
  using testing::message;
  const auto receive = [&](const game& sent) {
    std::string body;
    sent.SerializeToString(&body);
    client.net().receive(std::move(body));
  };
  game start = message(Cmd::StartGame);
  for (int seat = 1; seat <= 7; ++seat) start.add_indexs(seat);
  for (const Chips posted : {0, 50, 100, 0, 0, 0, 0}) start.add_ante_circle(posted);
  for (const Chips stack : {5000, 4950, 4900, 5000, 5000, 5000, 5000}) start.add_amount(stack);
  start.set_banker(1);
  start.set_small_blind(2);
  start.set_big_blind(3);
  start.set_next_user(4);
  start.set_time(12000);
  start.set_round_num(number);
  receive(start);
  game deal = message(Cmd::SendCard);
  deal.add_back_card(12);
  deal.add_back_card(25);
  receive(deal);
  client.driver().wait(0.5);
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
  client.driver().wait(3);
}

/// The memory from the 100th hand to the 1,000th at a table of seven.
bool thousand_hands() {
  testing::ScriptedClient client({}, false, 1280, 720);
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
  std::int64_t at_first = 0;
  for (int hand = 1; hand <= kLastHand; ++hand) {
    play_hand(client, hand);
    if (hand == kFirstCountedHand) at_first = tour::resident_bytes();
  }
  const double growth = double(tour::resident_bytes() - at_first) / kMegabyte;
  return within("growth from hand 100 to hand 1,000", growth, kHandGrowthLimitMb, "MB");
}

}  // namespace
}  // namespace zerov

/// Runs the check in a process of its own, so that its start and its memory owe nothing to the
/// checks before it; true when it passed.
bool on_its_own(bool (*check)()) {
  std::fflush(stdout);
  const pid_t child = fork();
  if (child == 0) _exit(check() ? 0 : 1);
  int status = 0;
  return child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status) &&
         WEXITSTATUS(status) == 0;
}

int main() {
  using namespace zerov;
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  bool good = true;
  for (const auto check : {start_to_login, every_screen, idle_screen, thousand_hands}) {
    good = on_its_own(check) && good;
  }
  return good ? 0 : 1;
}
