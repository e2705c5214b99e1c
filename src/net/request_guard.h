#pragma once

#include <functional>

#include "engine/timer.h"
#include "net/http_util.h"

namespace zerov {

/// Held by one request at a time, and freed however that request ends: by its reply, by its
/// failure, or, when the API client drops the reply unanswered (the "logout" body), once the
/// request's time-out and a margin have passed. A request given up on frees nothing when it ends
/// after all, so that it cannot free the guard of the next one.
class RequestGuard {
 public:
  /// The request's time-out, and a margin for a reply already on its way.
  static constexpr Seconds kLimit = HttpUtil::kRequestTimeout + 5;

  RequestGuard() = default;
  RequestGuard(const RequestGuard&) = delete;
  RequestGuard& operator=(const RequestGuard&) = delete;

  bool held() const { return held_; }
  /// Takes the guard for a request about to go out and returns its ticket. `given_up` runs once
  /// the limit passes with the request still out; the guard is free by then.
  int take(std::function<void()> given_up = {});
  /// Frees the guard when the request of `ticket` holds it. False for a request given up on or
  /// ended already: what it answers is to change nothing.
  bool release(int ticket);

 private:
  int ticket_ = 0;
  bool held_ = false;
  Timer limit_;
};

/// A request that many events may ask for: it is out once at a time, and a request asked for
/// while one is out goes once more after it ends, so that what changed meanwhile is fetched too.
/// However many events come, at most one is out and one waits.
class CoalescedRequest {
 public:
  /// Sends the request; `on_end` must run when it ends, by its reply or its failure.
  using Send = std::function<void(std::function<void()> on_end)>;

  explicit CoalescedRequest(Send send) : send_(std::move(send)) {}

  void ask();
  bool out() const { return guard_.held(); }

 private:
  void ended();

  Send send_;
  RequestGuard guard_;
  bool again_ = false;
};

}  // namespace zerov
