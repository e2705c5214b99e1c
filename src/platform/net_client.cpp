/*
 * Runs one TCP connection on an asio context that is driven only from `poll`, so handlers and
 * completions share the caller's thread and need no locks. `connect` starts a chain of resolving,
 * connecting and reading, in which each completion starts the next step. Bytes read go through the
 * frame reader and out as whole messages, as far as the budget of the current poll allows. A loss
 * drops the link at once but only notes when to report it; `poll` makes that report when its time
 * has come.
 */
#include "platform/net_client.h"

#include <array>
#include <asio/connect.hpp>
#include <asio/io_context.hpp>
#include <asio/ip/tcp.hpp>
#include <asio/write.hpp>
#include <chrono>
#include <optional>

#include "engine/log.h"
#include "platform/delivery_budget.h"
#include "platform/framing.h"

namespace zerov {
namespace {

using asio::ip::tcp;
using Steady = std::chrono::steady_clock;
using namespace std::chrono_literals;

constexpr auto kShortestAttempt = 500ms;
constexpr auto kLongestAttempt = 10s;
constexpr int kMostEventsAPoll = 256;

/// One attempt and what becomes of it. Pending operations keep it alive after it was given up.
struct Link {
  explicit Link(asio::io_context& io) : resolver(io), socket(io) {}

  tcp::resolver resolver;
  tcp::socket socket;
  FrameReader reader;
  std::array<char, 16384> chunk;
  std::string writing;
  std::string queued;
  /// Whole messages wait in the reader for a later poll, and nothing more is read meanwhile: the
  /// server's writes wait in the socket.
  bool held = false;
};

class TcpClient final : public NetClient {
  /// A completion handler that goes on with `next` unless the link has failed or was given up.
  template <class Next>
  auto step(Next next) {
    // The captured pointer keeps the buffers alive until asio is done with them, and tells a late
    // completion from a current one: after a reconnect `link_` differs, so an old failure cannot
    // bring down the new connection.
    return [this, link = link_, next](const asio::error_code& failure, const auto& result) {
      if (link != link_) return;
      if (failure) return fail();
      next(result);
    };
  }

 public:
  void listen(Handlers handlers) override { handlers_ = std::move(handlers); }
  NetClientState state() const override { return state_; }

  void connect(const std::string& host, int port) override {
    drop_link();
    // A loss of the earlier connection that is still waiting to be reported would otherwise reach
    // the handler as a failure of this attempt.
    report_at_.reset();
    state_ = NetClientState::Connectting;
    began_ = Steady::now();
    link_ = std::make_shared<Link>(io_);
    link_->resolver.async_resolve(host, std::to_string(port), step([this](const auto& endpoints) {
                                    asio::async_connect(
                                        link_->socket, endpoints,
                                        step([this](const auto&) { established(); }));
                                  }));
  }

  void send(const NetStream& stream) override {
    if (state_ != NetClientState::Connected) return;
    link_->queued += framed(stream.getReadData());
    // An empty `writing` means that no write is in flight. Otherwise its completion picks up
    // `queued`, so three sends during one write leave together in the next.
    if (link_->writing.empty()) write();
  }

  void close() override {
    if (link_) lose(Steady::now());
  }

  void poll() override {
    budget_ = DeliveryBudget();
    if (link_ && link_->held) hand_over();
    // A context that ran out of work stays stopped, and `poll_one` would then do nothing.
    io_.restart();
    for (int events = 0; events < kMostEventsAPoll && io_.poll_one() > 0;) ++events;
    const auto now = Steady::now();
    if (state_ == NetClientState::Connectting && now - began_ > kLongestAttempt) lose(now);
    if (report_at_ && now >= *report_at_) {
      // Cleared before the handler runs, because the handler may call `close`, which sets a new
      // time that must survive.
      report_at_.reset();
      report(NetClientState::Disconnect);
    }
  }

 private:
  void established() {
    asio::error_code ignored;
    link_->socket.set_option(tcp::no_delay(true), ignored);
    state_ = NetClientState::Connected;
    // Reading starts before the report: the handler may close the connection, and `link_` would
    // then be null here.
    read();
    report(state_);
  }

  void read() {
    link_->socket.async_read_some(asio::buffer(link_->chunk),
                                  step([this](std::size_t count) { deliver(count); }));
  }

  void deliver(std::size_t count) {
    link_->reader.feed({link_->chunk.data(), count});
    hand_over();
  }

  /// The messages read, as many as this poll's budget allows; then the next read.
  void hand_over() {
    // A handler may close or reconnect in the middle of the loop; this copy keeps the reader alive
    // until the comparison below ends it.
    const std::shared_ptr<Link> link = link_;
    link->held = false;
    for (;;) {
      if (!budget_.admit()) {
        link->held = true;
        return;
      }
      const auto body = link->reader.next();
      if (!body) break;
      NetStream stream;
      stream.writeUserData(*body);
      guarded([&, handler = handlers_.on_message] { handler(stream); });
      if (link != link_) return;
    }
    if (!link->reader.broken()) return read();
    log_warning("the game server sent an oversized message");
    fail();
  }

  void write() {
    // `writing` must stay unchanged while asio sends from it, which is why new data gathers in
    // `queued`. Finding nothing there leaves `writing` empty, the idle mark that `send` looks for.
    link_->writing = std::exchange(link_->queued, {});
    if (link_->writing.empty()) return;
    asio::async_write(link_->socket, asio::buffer(link_->writing),
                      step([this](std::size_t) { write(); }));
  }

  // Counted from the start of the attempt: a refusal after 20 ms is reported at 500 ms, the loss
  // of a connection older than that in the same poll.
  void fail() { lose(began_ + kShortestAttempt); }

  void lose(Steady::time_point report_at) {
    drop_link();
    state_ = NetClientState::Disconnect;
    report_at_ = report_at;
  }

  void drop_link() {
    if (const auto link = std::exchange(link_, nullptr)) {
      asio::error_code ignored;
      link->resolver.cancel();
      link->socket.close(ignored);
    }
  }

  void report(NetClientState state) {
    guarded([state, handler = handlers_.on_state] { handler(state); });
  }

  asio::io_context io_;
  std::shared_ptr<Link> link_;
  Handlers handlers_;
  DeliveryBudget budget_;
  NetClientState state_ = NetClientState::Disconnect;
  Steady::time_point began_;
  std::optional<Steady::time_point> report_at_;
};

}  // namespace

std::unique_ptr<NetClient> make_tcp_client() { return std::make_unique<TcpClient>(); }

}  // namespace zerov
