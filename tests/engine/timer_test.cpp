/*
 * Checks that a job whose callback resets its own timer runs once: the count stays at 1 through a
 * second advance.
 */
#include "engine/timer.h"

#include <gtest/gtest.h>

namespace zerov {
namespace {

TEST(Scheduler, TimerResetInsideItsOwnCallbackNeverFiresAgain) {
  Scheduler scheduler;
  int fired = 0;
  Timer timer;
  Job job{[&](Seconds, Job&) {
    ++fired;
    timer.reset();
    return false;
  }};
  timer = Timer(scheduler.start(std::move(job)));
  scheduler.advance(0.1);
  scheduler.advance(0.1);
  EXPECT_EQ(fired, 1);
}

}  // namespace
}  // namespace zerov
