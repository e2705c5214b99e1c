// Evaluates every seven-card hand once, on one core, and checks the count of each pattern and
// the time taken. Exits non-zero when a count is wrong or the run is too slow.

#include <benchmark/benchmark.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <optional>

#include "poker/hand_evaluator.h"

namespace zerov {
namespace {

using Counts = std::array<std::int64_t, kHandPatternCount>;

/// How often each pattern is the best of seven cards, from the high card up.
constexpr Counts kSevenCardCounts = {23294460, 58627800, 31433400, 6461620, 6180020,
                                     4047644,  3473184,  224848,   37260,   4324};
constexpr double kTimeLimitSeconds = 30;

constexpr const char* kPatternNames[kHandPatternCount] = {
    "high card", "pair",       "two pair",       "three of a kind", "straight",
    "flush",     "full house", "four of a kind", "straight flush",  "royal flush"};

struct Run {
  Counts counts{};
  double seconds = 0;
};
std::optional<Run> last_run;

/// Adds `left` more cards to `hand`, each above `from`, in every way, and counts the patterns.
void count_hands(CardSet hand, int from, int left, Counts& counts) {
  if (left == 1) {
    for (int code = from; code < kCardCount; ++code) {
      ++counts[static_cast<int>(evaluate(hand.with(code)).pattern())];
    }
    return;
  }
  for (int code = from; code <= kCardCount - left; ++code) {
    count_hands(hand.with(code), code + 1, left - 1, counts);
  }
}

void AllSevenCardHands(benchmark::State& state) {
  for (auto _ : state) {
    Run run;
    const auto start = std::chrono::steady_clock::now();
    count_hands(CardSet(), 0, kMaxCards, run.counts);
    run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    benchmark::DoNotOptimize(run.counts);
    last_run = run;
  }
  std::int64_t hands = 0;
  for (int pattern = 0; pattern < kHandPatternCount; ++pattern) {
    state.counters[kPatternNames[pattern]] = static_cast<double>(last_run->counts[pattern]);
    hands += last_run->counts[pattern];
  }
  state.SetItemsProcessed(hands * state.iterations());
}
BENCHMARK(AllSevenCardHands)->Iterations(1)->Unit(benchmark::kMillisecond);

/// Prints the counts beside the known ones; true when all is well.
bool judge(const Run& run) {
  bool good = true;
  std::int64_t hands = 0;
  std::printf("%-16s %10s %10s\n", "pattern", "counted", "expected");
  for (int pattern = 0; pattern < kHandPatternCount; ++pattern) {
    const bool right = run.counts[pattern] == kSevenCardCounts[pattern];
    good = good && right;
    hands += run.counts[pattern];
    std::printf("%-16s %10lld %10lld%s\n", kPatternNames[pattern],
                static_cast<long long>(run.counts[pattern]),
                static_cast<long long>(kSevenCardCounts[pattern]), right ? "" : "  WRONG");
  }
  const bool fast = run.seconds <= kTimeLimitSeconds;
  std::printf("%lld hands in %.2f s (%.1f ns a hand; limit %.0f s)%s\n",
              static_cast<long long>(hands), run.seconds, run.seconds * 1e9 / hands,
              kTimeLimitSeconds, fast ? "" : "  TOO SLOW");
  return good && fast;
}

}  // namespace
}  // namespace zerov

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  if (!zerov::last_run) {
    std::fprintf(stderr, "the seven-card hands were not run\n");
    return 1;
  }
  return zerov::judge(*zerov::last_run) ? 0 : 1;
}
