#pragma once

namespace zerov {

/// The request that a loading state (a spinner, a page on its way) waits for. Only that
/// request's end, by its reply or its failure, ends the state: an earlier request, of an earlier
/// showing or an older page, may end after a newer one was sent and leaves the state standing.
class PendingRequest {
 public:
  /// A new request puts the state up; its number goes with the request to its end.
  int start() { return waiting_ = ++sent_; }
  /// A request has ended: true, with the state over, when the state waited for this one.
  bool end(int request) {
    if (request == 0 || request != waiting_) return false;
    waiting_ = 0;
    return true;
  }
  /// The state is over without its request's end (a new showing): no request sent so far ends a
  /// later state.
  void drop() { waiting_ = 0; }
  bool waiting() const { return waiting_ != 0; }

 private:
  int sent_ = 0;
  int waiting_ = 0;
};

}  // namespace zerov
