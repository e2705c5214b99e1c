/*
 * Steps the running jobs once a frame and builds timers on them. The scheduler owns each job
 * through a shared pointer, while `Running` and `Timer` hold weak ones, so stopping only sets a
 * flag and `advance()` erases flagged jobs after its loop.
 */
#include "engine/timer.h"

#include <algorithm>

#include "engine/log.h"
#include "engine/stage.h"

namespace zerov {

Running::operator bool() const {
  const auto job = job_.lock();
  return job && !job->stopped;
}

void Running::stop() const {
  if (const auto job = job_.lock()) job->stopped = true;
}

Running Scheduler::start(Job job) {
  return Running(jobs_.emplace_back(std::make_shared<Job>(std::move(job))));
}

void Scheduler::advance(Seconds elapsed) {
  // The count is fixed first, so a job appended by a step waits a frame. Indexing and the
  // reference to the job itself both survive growth of the vector.
  const std::size_t count = jobs_.size();
  for (std::size_t i = 0; i < count; ++i) {
    Job& job = *jobs_[i];
    if (job.stopped) continue;
    bool ended = true;  // also when the step throws
    guarded([&] { ended = job.step(elapsed, job); });
    if (ended) job.stopped = true;
  }
  std::erase_if(jobs_, [](const auto& job) { return job->stopped; });
}

Timer& Timer::operator=(Timer&& other) noexcept {
  reset();
  job_ = std::exchange(other.job_, {});
  return *this;
}

Timer Timer::after(Seconds delay, std::function<void()> callback) {
  auto step = [delay, callback = std::move(callback)](Seconds elapsed, Job& self) mutable {
    delay -= elapsed;
    if (delay > kTimeSlack) return false;
    // Set before the callback, so that the timer already tests false inside it.
    self.stopped = true;
    callback();
    return true;
  };
  return Timer(stage().scheduler().start({std::move(step)}));
}

Timer Timer::every(Seconds interval, std::function<void()> callback) {
  return Timer(stage().scheduler().start(polling_job(interval, [callback = std::move(callback)] {
    guarded(callback);
    return false;
  })));
}

Job polling_job(Seconds interval, std::function<bool()> tick) {
  return {[interval, left = interval, tick = std::move(tick)](Seconds elapsed, Job&) mutable {
    left -= elapsed;
    if (left > kTimeSlack) return false;
    // The overshoot shortens the next wait: an interval of 0.1 after a 0.12 step leaves 0.08. A
    // longer backlog is dropped, since a negative rest becomes 0.
    left = std::max(left + interval, 0.0);
    return tick();
  }};
}

}  // namespace zerov
