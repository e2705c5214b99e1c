/*
 * Numbers requests with tickets so that a late end cannot free the next request's guard, and
 * merges repeated asks into one follow-up.
 */
#include "net/request_guard.h"

#include <utility>

namespace zerov {

int RequestGuard::take(std::function<void()> given_up) {
  held_ = true;
  const int ticket = ++ticket_;
  limit_ = Timer::after(kLimit, [this, ticket, given_up = std::move(given_up)] {
    if (release(ticket) && given_up) given_up();
  });
  return ticket;
}

bool RequestGuard::release(int ticket) {
  // With ticket 1 given up on and ticket 2 taken, a late `release(1)` finds 1 != 2 and changes
  // nothing.
  if (ticket != ticket_ || !held_) return false;
  held_ = false;
  limit_.reset();
  return true;
}

void CoalescedRequest::ask() {
  if (guard_.held()) {
    again_ = true;
    return;
  }
  const int ticket = guard_.take([this] { ended(); });
  send_([this, ticket] {
    if (guard_.release(ticket)) ended();
  });
}

void CoalescedRequest::ended() {
  // Cleared before asking, so one waiting ask sends one request.
  if (std::exchange(again_, false)) ask();
}

}  // namespace zerov
