// Times the frames of a full table through a showdown and its payout: the whole client on an
// offscreen 1280 by 720 display, a hand of seven seats driven by the server's messages. Exits
// non-zero when the logic or the whole frame is slower than its limits.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "bench/figures.h"
#include "support/scripted_client.h"
#include "support/table_script.h"
#include "table/ui_player.h"
#include "table/ui_room_scene.h"
#include "table/ui_wait_panel.h"

namespace zerov {
namespace {

using testing::action;
using testing::kOwnId;
using testing::message;
using testing::room_state;
using testing::ScriptedClient;
using testing::street;
using Clock = std::chrono::steady_clock;

constexpr int kWidth = 1280;
constexpr int kHeight = 720;
constexpr Seconds kFrame = 1.0 / 40;
/// The status of a player in the hand.
constexpr int kPlaying = 2;
constexpr int kOwnSeat = 4;
constexpr int kSeats = 7;
/// Game time for the bets to land and the cards to be dealt between two streets.
constexpr Seconds kStreetTime = 2.5;
/// The payout ends well within this.
constexpr Seconds kShowdownLimit = 20;

constexpr double kLogicP99LimitMs = 0.5;
constexpr double kFrameMedianLimitMs = 8;
constexpr double kFrameP99LimitMs = 16;

/// Milliseconds per frame, of the logic alone and of the whole frame; `drawn` holds the whole
/// frames that were painted, the display skipping a frame that shows nothing new.
struct Timings {
  std::vector<double> logic;
  std::vector<double> whole;
  std::vector<double> drawn;
  /// Whether the hand ran as scripted: seven seats with their cards, five on the board, and the
  /// stacks paid out. A stale script would time an empty table.
  bool as_scripted = false;
};
std::optional<Timings> last_run;

using bench::milliseconds;
using bench::within;

/// The client with a hand on its table, stepped a frame at a time.
class Table {
 public:
  Table() : client_({}, false, kWidth, kHeight) {
    testing::sign_in(client_);
    the<UIWaitPanel>().show();
  }

  /// One message from the server, delivered in the next frame.
  void receive(const game& message) {
    std::string body;
    message.SerializeToString(&body);
    client_.net().receive(std::move(body));
  }

  /// Runs frames for that much game time, timing each when `timings` is given.
  void run(Seconds game_time, Timings* timings = nullptr) {
    for (Seconds waited = 0; waited < game_time - kFrame / 2; waited += kFrame) {
      frame(timings);
    }
  }

  /// Runs timed frames from the showdown to the payout's end; false when it never ends.
  bool run_payout(Timings& timings) {
    for (Seconds waited = 0; waited < kShowdownLimit; waited += kFrame) {
      frame(&timings);
      if (waited > 1 && !the<UIRoomScene>().allocation_chip) return true;
    }
    return false;
  }

 private:
  /// As the client's own loop: the logic, then the drawing and the store's commit.
  void frame(Timings* timings) {
    const long drawn_before = client_.display().frames_drawn();
    const auto start = Clock::now();
    client_.clock().advance(kFrame);
    App& app = client_.app();
    app.advance(kFrame);
    const DrawList& list = app.stage().finish_frame();
    const auto listed = Clock::now();
    client_.display().draw(list);
    client_.store().commit();
    const auto drawn = Clock::now();
    if (!timings) return;
    timings->logic.push_back(milliseconds(listed - start));
    timings->whole.push_back(milliseconds(drawn - start));
    if (client_.display().frames_drawn() > drawn_before) {
      timings->drawn.push_back(milliseconds(drawn - start));
    }
  }

  ScriptedClient client_;
};

/// A seated player with that stack.
std::string seated(int seat, std::int64_t id, const std::string& name, Chips stack) {
  return testing::record(seat, id, name, kPlaying, ",," + std::to_string(stack) + ",,,");
}

/// The seat after `seat`, round the table.
int next(int seat) { return seat % kSeats + 1; }

/// Every seat but the one all in checks, from seat 2.
void check_round(Table& table) {
  const int order[] = {2, 4, 5, 6, 7, 1};
  for (std::size_t n = 0; n < std::size(order); ++n) {
    const int next_user = n + 1 < std::size(order) ? order[n + 1] : 0;
    table.receive(action(Cmd::Check, order[n], 0, next_user));
  }
}

/// Seven seats, blinds 50/100 from seats 2 and 3, everyone to the showdown. Seat 3 is all in on
/// the flop; its straight takes the main pot, the own wheel the side pot.
void play_to_the_river(Table& table) {
  const char* names[] = {"Lucy", "Bo", "Cy", "", "Dee", "Eve", "Flo"};
  const Chips stacks[] = {5000, 1000, 150, 2000, 5000, 3000, 3000};
  std::vector<std::string> players;
  for (int seat = 1; seat <= kSeats; ++seat) {
    if (seat != kOwnSeat)
      players.push_back(seated(seat, 10 + seat, names[seat - 1], stacks[seat - 1]));
  }
  const game state = room_state(players);
  table.receive(state);
  table.run(0.5);
  game sat = message(Cmd::SitDown);
  sat.set_is_success(true);
  sat.add_user_list(seated(kOwnSeat, kOwnId, "Ann", stacks[kOwnSeat - 1]));
  table.receive(sat);
  table.run(0.5);

  table.receive(testing::hand_start());
  game deal = message(Cmd::SendCard);
  deal.add_back_card(12);  // the aces of diamonds and spades
  deal.add_back_card(25);
  table.receive(deal);
  table.run(kStreetTime);

  // Everyone calls the big blind, which checks.
  for (int seat = kOwnSeat; seat != 3; seat = next(seat)) {
    table.receive(action(Cmd::Call, seat, seat == 2 ? 50 : 100, next(seat)));
  }
  table.receive(action(Cmd::Check, 3, 0, 0));
  table.run(1);

  // The flop, 2 of diamonds, 3 of spades, 4 of hearts: seat 2 bets 300, seat 3 is all in.
  table.receive(street(2, {0, 14, 28}, {700}, 2));
  table.run(kStreetTime);
  table.receive(action(Cmd::Raise, 2, 300, 3));
  table.receive(action(Cmd::AllIn, 3, 50, 4));
  for (int seat = kOwnSeat; seat != 2; seat = next(seat)) {
    table.receive(action(Cmd::Call, seat, 300, seat == 1 ? 0 : next(seat)));
  }
  table.run(1);

  // The turn, the 5 of clubs, and the river, the 10 of spades: checked through.
  table.receive(street(3, {42}, {1050, 1500}, 2));
  table.run(kStreetTime);
  check_round(table);
  table.receive(street(4, {21}, {1050, 1500}, 2));
  table.run(kStreetTime);
  check_round(table);
  table.run(1);
}

/// The widget of a seat; null when nobody sits there.
const UIPlayer* seat_widget(int seat) {
  const auto& seats = the<UIRoomScene>().sit_player_list;
  const auto found = seats.find(seat);
  return found == seats.end() ? nullptr : found->second.get();
}

/// Seven seats hold their cards and the board is full.
bool all_dealt() {
  bool good = the<UIRoomScene>().desk_cards.size() == 5;
  for (int seat = 1; seat <= kSeats; ++seat) {
    const UIPlayer* player = seat_widget(seat);
    const bool dealt = player && player->get_card_size() == 2;
    if (!dealt) std::fprintf(stderr, "seat %d has no cards before the showdown\n", seat);
    good = good && dealt;
  }
  return good;
}

/// Every stack is the one after the payout.
bool all_paid() {
  const Chips stacks[] = {4600, 600, 1050, 3100, 4600, 2600, 2600};
  bool good = true;
  for (int seat = 1; seat <= kSeats; ++seat) {
    const UIPlayer* player = seat_widget(seat);
    const Chips chips = player ? player->get_chip() : -1;
    if (chips != stacks[seat - 1]) {
      std::fprintf(stderr, "seat %d holds %lld after the payout, not %lld\n", seat,
                   static_cast<long long>(chips), static_cast<long long>(stacks[seat - 1]));
      good = false;
    }
  }
  return good;
}

/// All seven hands open, the pots paid, and the frames timed until the next hand's wait.
Timings show_down(Table& table) {
  game showdown = message(Cmd::OpenCard);
  for (int seat = 1; seat <= kSeats; ++seat) showdown.add_indexs(seat);
  showdown.set_card_data_list(
      "[{1,[37,50,21,42,28]},{2,[10,23,21,42,28]},{3,[31,30,42,28,14]},{4,[42,28,14,0,12]},"
      "{5,[5,18,21,42,28]},{6,[8,21,47,42,28]},{7,[11,24,21,42,28]}]");
  for (const int pattern : {1, 1, 4, 4, 1, 1, 1}) showdown.add_card_type_list(pattern);
  table.receive(showdown);
  game over = message(Cmd::GameOver);
  for (int seat = 1; seat <= kSeats; ++seat) over.add_indexs(seat);
  over.set_back_card_list(
      "[{1,[37,50]},{2,[10,23]},{3,[30,31]},{4,[12,25]},{5,[5,18]},{6,[8,47]},{7,[11,24]}]");
  over.add_user_list("3,1050");
  over.add_user_list("4,1500");
  for (const std::int64_t value :
       {1, 14600, 2, 10600, 3, 11050, 4, 51100, 5, 14600, 6, 12600, 7, 12600}) {
    over.add_values(value);
  }
  table.receive(over);
  Timings timings;
  const bool dealt = all_dealt();
  const bool paid = table.run_payout(timings);
  if (!paid) std::fprintf(stderr, "the payout never ended\n");
  timings.as_scripted = dealt && paid && all_paid();
  return timings;
}

void FullTableShowdown(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    Table table;
    play_to_the_river(table);
    state.ResumeTiming();
    last_run = show_down(table);
  }
  state.counters["frames"] = static_cast<double>(last_run->whole.size());
  state.counters["drawn"] = static_cast<double>(last_run->drawn.size());
}
BENCHMARK(FullTableShowdown)->Iterations(1)->Unit(benchmark::kMillisecond);

/// The value below which that share of the figures lie.
double percentile(std::vector<double> figures, double share) {
  if (figures.empty()) return 0;
  const auto rank = static_cast<std::size_t>(share * static_cast<double>(figures.size() - 1));
  std::ranges::nth_element(figures, figures.begin() + static_cast<std::ptrdiff_t>(rank));
  return figures[rank];
}

/// The whole frames are judged on those painted: a skipped frame costs next to nothing. Without
/// `limits`, only that the hand ran as scripted.
bool judge(const Timings& timings, bool limits) {
  if (!timings.as_scripted || timings.drawn.empty()) {
    std::fprintf(stderr, "the hand did not run as scripted\n");
    return false;
  }
  std::printf("%zu frames of the showdown and payout at %dx%d, %zu of them painted\n",
              timings.whole.size(), kWidth, kHeight, timings.drawn.size());
  std::printf("%-40s %10.3f ms\n", "logic, median", percentile(timings.logic, 0.5));
  const bool logic =
      within("logic, 99th percentile", percentile(timings.logic, 0.99), kLogicP99LimitMs);
  std::printf("%-40s %10.3f ms\n", "every frame, median", percentile(timings.whole, 0.5));
  std::printf("%-40s %10.3f ms\n", "every frame, 99th pct.", percentile(timings.whole, 0.99));
  const bool median =
      within("painted frame, median", percentile(timings.drawn, 0.5), kFrameMedianLimitMs);
  const bool tail =
      within("painted frame, 99th pct.", percentile(timings.drawn, 0.99), kFrameP99LimitMs);
  return !limits || (logic && median && tail);
}

}  // namespace
}  // namespace zerov

int main(int argc, char** argv) {
  const bool limits = zerov::bench::limits_hold(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  if (!zerov::last_run) {
    std::fprintf(stderr, "the showdown was not run\n");
    return 1;
  }
  return zerov::judge(*zerov::last_run, limits) ? 0 : 1;
}
