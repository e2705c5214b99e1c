#pragma once

#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "engine/geometry.h"

namespace zerov {

/// Frame times add up inexactly; anything due within this much of a frame runs in that frame.
inline constexpr Seconds kTimeSlack = 1e-6;

/// Work that the frame loop steps until it says that it has ended, or is stopped.
struct Job {
  std::function<bool(Seconds elapsed, Job& self)> step;
  bool stopped = false;
};

/// Refers to a running job without owning it. Tests false once the job has ended.
class Running {
 public:
  Running() = default;
  explicit Running(std::weak_ptr<Job> job) : job_(std::move(job)) {}

  explicit operator bool() const;
  void stop() const;

 private:
  std::weak_ptr<Job> job_;
};

/// A widget's reference to a job of its own, such as a glide. A copy of the widget runs nothing,
/// so it starts without one rather than sharing the original's.
class OwnJob : public Running {
 public:
  OwnJob() = default;
  OwnJob(const OwnJob&) : Running() {}
  OwnJob& operator=(Running job) {
    Running::operator=(std::move(job));
    return *this;
  }
};

/// Steps jobs in the order they were started. One started during a step waits for the next frame.
class Scheduler {
 public:
  Running start(Job job);
  void advance(Seconds elapsed);

 private:
  std::vector<std::shared_ptr<Job>> jobs_;
};

/// A timer outside the node tree. It never fires after it was reset, replaced or destroyed, all of
/// which may happen inside its own callback. It fires at most once a frame.
class [[nodiscard]] Timer {
 public:
  Timer() = default;
  explicit Timer(Running job) : job_(std::move(job)) {}
  Timer(Timer&& other) noexcept : job_(std::exchange(other.job_, {})) {}
  Timer& operator=(Timer&& other) noexcept;
  ~Timer() { reset(); }

  /// Tests false from the moment its callback starts.
  static Timer after(Seconds delay, std::function<void()> callback);
  /// Fires first after one interval; an interval of 0 means every frame.
  static Timer every(Seconds interval, std::function<void()> callback);

  explicit operator bool() const { return static_cast<bool>(job_); }
  void reset() { job_.stop(); }

 private:
  Running job_;
};

/// A job that calls `tick` every `interval` until it returns true.
Job polling_job(Seconds interval, std::function<bool()> tick);

}  // namespace zerov
