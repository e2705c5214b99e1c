#pragma once

#include <httplib.h>

#include <chrono>
#include <cstddef>

// cpp-httplib's server, with a bound on what one peer may hold. The library waits for each piece
// of a request up to its read time-out, but not for the whole: a peer that sends a header line
// every few seconds would hold a worker for good, and a few such peers every worker. Here each
// request must come in whole, and each response go out whole, within a deadline of its own, and
// a request's head may hold only so many bytes; a peer past either is closed.

namespace zerov::devserver {

class BoundedServer : public httplib::Server {
 public:
  struct Limits {
    /// Workers serving connections at once: far more than a few slow peers, and idle ones cost
    /// little but their stacks' address space.
    std::size_t workers = 64;
    /// The wait for any piece of a request or of a response.
    std::chrono::seconds piece_wait{5};
    /// The time for a whole request to come in, and for a whole response to go out.
    std::chrono::seconds whole{10};
    /// The request line and headers; a body is bounded by the payload's length on its own.
    std::size_t largest_head = 64 << 10;
  };

  explicit BoundedServer(Limits limits);
  BoundedServer() : BoundedServer(Limits{}) {}

 private:
  bool process_and_close_socket(socket_t sock) override;

  Limits limits_;
};

}  // namespace zerov::devserver
