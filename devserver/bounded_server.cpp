/*
 * Serves each connection through a stream that bounds its time and size. process_and_close_socket
 * loops over the requests of one connection: next_request starts a fresh deadline and byte count,
 * then process_request parses and answers through read and write. The first write of a response
 * replaces the request's deadline with one of its own. The socket belongs to that loop, which
 * closes it on the way out.
 */
#include "devserver/bounded_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>
#include <utility>

namespace zerov::devserver {
namespace {

using Clock = std::chrono::steady_clock;

// Another address family leaves `ip` empty and `port` as it was.
void address_of(const sockaddr_storage& address, std::string& ip, int& port) {
  char text[INET6_ADDRSTRLEN] = {};
  if (address.ss_family == AF_INET) {
    const auto& v4 = reinterpret_cast<const sockaddr_in&>(address);
    inet_ntop(AF_INET, &v4.sin_addr, text, sizeof text);
    port = ntohs(v4.sin_port);
  } else if (address.ss_family == AF_INET6) {
    const auto& v6 = reinterpret_cast<const sockaddr_in6&>(address);
    inet_ntop(AF_INET6, &v6.sin6_addr, text, sizeof text);
    port = ntohs(v6.sin6_port);
  }
  ip = text;
}

/// One connection, read through a buffer as the library reads a line a byte at a time. Every
/// wait ends at the piece's wait or at the deadline of the request or response under way.
class DeadlineStream final : public httplib::Stream {
 public:
  // Keeps a reference to `limits`, so they must outlive the stream; the server's own member does.
  DeadlineStream(socket_t sock, const BoundedServer::Limits& limits, std::size_t largest_request)
      : sock_(sock), limits_(limits), largest_request_(largest_request) {}

  /// Waits for the next request up to `idle`; true when one begins.
  bool next_request(std::chrono::seconds idle) {
    // Bytes left in the buffer already belong to the next request, so it begins without a wait.
    if (start_ == end_ && !wait(POLLIN, Clock::now() + idle)) return false;
    deadline_ = Clock::now() + limits_.whole;
    read_ = 0;
    writing_ = false;
    return true;
  }

  bool is_readable() const override { return start_ != end_ || wait(POLLIN, deadline_); }
  bool is_writable() const override { return wait(POLLOUT, deadline_); }

  ssize_t read(char* ptr, size_t size) override {
    if (start_ == end_) {
      if (!wait(POLLIN, deadline_)) return -1;
      const ssize_t got = recv(sock_, buffer_.data(), buffer_.size(), 0);
      // 0 means that the peer has closed, -1 a fault. The buffer still counts as empty, as start_
      // and end_ are unchanged.
      if (got <= 0) return got;
      start_ = 0;
      end_ = std::size_t(got);
    }
    // May give less than asked: with 100 bytes buffered and 500 wanted, it gives 100.
    const std::size_t taken = std::min(size, end_ - start_);
    // Counts bytes handed out, not received, so those of a following request that came in the same
    // chunk count for that one.
    read_ += taken;
    if (read_ > largest_request_) return -1;
    std::memcpy(ptr, buffer_.data() + start_, taken);
    start_ += taken;
    return ssize_t(taken);
  }

  ssize_t write(const char* ptr, size_t size) override {
    // Only the first write of a response sets the deadline; if each did, a slow reader could
    // stretch the response without end.
    if (!std::exchange(writing_, true)) deadline_ = Clock::now() + limits_.whole;
    for (std::size_t sent = 0; sent < size;) {
      if (!wait(POLLOUT, deadline_)) return -1;
      // MSG_NOSIGNAL turns a write to a closed peer into an error instead of a SIGPIPE that would
      // end the process. send may take only a part, hence the loop.
      const ssize_t wrote = send(sock_, ptr + sent, size - sent, MSG_NOSIGNAL);
      if (wrote < 0) return -1;
      sent += std::size_t(wrote);
    }
    return ssize_t(size);
  }

  void get_remote_ip_and_port(std::string& ip, int& port) const override {
    sockaddr_storage address{};
    socklen_t length = sizeof address;
    if (getpeername(sock_, reinterpret_cast<sockaddr*>(&address), &length) == 0) {
      address_of(address, ip, port);
    }
  }
  void get_local_ip_and_port(std::string& ip, int& port) const override {
    sockaddr_storage address{};
    socklen_t length = sizeof address;
    if (getsockname(sock_, reinterpret_cast<sockaddr*>(&address), &length) == 0) {
      address_of(address, ip, port);
    }
  }
  socket_t socket() const override { return sock_; }

 private:
  /// Whether the socket is ready before the piece's wait or `until` ends, whichever comes first.
  bool wait(short events, Clock::time_point until) const {
    // With 8 s left to the deadline and a piece wait of 5 s this waits 5 s; with 3 s left, 3 s.
    until = std::min(until, Clock::now() + limits_.piece_wait);
    for (;;) {
      const auto left =
          std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now()).count();
      // Less than a millisecond counts as over. poll must not get a negative time-out, which would
      // wait for ever.
      if (left <= 0) return false;
      pollfd wanted{.fd = sock_, .events = events, .revents = 0};
      const int ready = poll(&wanted, 1, int(left));
      // A hang-up or socket error also counts as ready; the recv or send that follows reports it.
      if (ready > 0) return true;
      // A signal starts another round with the time left computed anew, so signals do not lengthen
      // the wait.
      if (ready == 0 || errno != EINTR) return false;
    }
  }

  socket_t sock_;
  const BoundedServer::Limits& limits_;
  std::size_t largest_request_;
  std::array<char, 4096> buffer_{};
  std::size_t start_ = 0;
  std::size_t end_ = 0;
  Clock::time_point deadline_ = Clock::now();
  std::size_t read_ = 0;  ///< of the request under way
  bool writing_ = false;  ///< the response has begun
};

}  // namespace

BoundedServer::BoundedServer(Limits limits) : limits_(limits) {
  const auto piece = time_t(limits_.piece_wait.count());
  set_read_timeout(piece);
  set_write_timeout(piece);
  new_task_queue = [workers = limits_.workers] { return new httplib::ThreadPool(workers); };
}

bool BoundedServer::process_and_close_socket(socket_t sock) {
  const std::size_t most = std::numeric_limits<std::size_t>::max();
  // The sum stays at the largest value instead of wrapping round to a tiny limit when the
  // payload's length is unbounded.
  const std::size_t largest_request = payload_max_length_ > most - limits_.largest_head
                                          ? most
                                          : payload_max_length_ + limits_.largest_head;
  DeadlineStream stream(sock, limits_, largest_request);
  bool served = false;
  const std::chrono::seconds idle(keep_alive_timeout_sec_);
  for (std::size_t left = keep_alive_max_count_; left > 0 && is_running(); --left) {
    if (!stream.next_request(idle)) break;
    bool closed = false;
    // The last request allowed is flagged with `left == 1`, so that the library can tell the peer
    // that the connection closes.
    served = process_request(stream, left == 1, closed, [](httplib::Request&) {});
    if (!served || closed) break;
  }
  shutdown(sock, SHUT_RDWR);
  close(sock);
  return served;
}

}  // namespace zerov::devserver
