/*
 * Runs the game's TCP server on one thread, which drives the acceptor, the clock and every
 * connection. Received bytes become frames and then messages; handle checks the login and passes
 * them to the lobby, and deliver sends out what the lobby has queued. Calls from other threads are
 * posted to that thread, so the lobby and the list of connections need no lock. Only at_table
 * answers directly, from a copy under a mutex.
 */
#include "devserver/game_server.h"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <array>
#include <asio/post.hpp>
#include <asio/write.hpp>
#include <deque>
#include <optional>

#include "devserver/listening.h"
#include "devserver/output.h"
#include "platform/framing.h"

namespace zerov::devserver {
namespace {

constexpr std::size_t kReadChunk = 4096;
/// How often the tables look at the clock, in real time.
constexpr std::chrono::milliseconds kTickPeriod{20};

game forced_logout() {
  game message = message_of(Cmd::Push);
  message.set_msgid(int(PushKind::ForcedLogout));
  return message;
}

/// One line for each payout with the number of pots and every seat's stack after it, so that a
/// test can hold the screen to it.
void print_stacks(const Table& table, const game& payout) {
  std::vector<std::string> seats;
  // Seats count from 1, and empty ones are left out: "1=500 3=1200".
  for (int seat = 1; seat <= kSeatCount; ++seat) {
    if (const Player* p = table.player(seat)) seats.push_back(fmt::format("{}={}", seat, p->stack));
  }
  report(fmt::format("payout at table {}/{}, hand {}, {} pots: {}", table.tier(), table.desk(),
                     table.hands(), payout.user_list_size(), fmt::join(seats, " ")));
}

/// One line for each sit-and-go that ends, with its prizes and the winners' new balances.
void print_prizes(const Table& table, const std::vector<Prize>& prizes) {
  std::vector<std::string> paid;
  for (const Prize& prize : prizes) {
    paid.push_back(fmt::format("place {} user {} +{} balance {}", prize.place, prize.user_id,
                               prize.chips, prize.balance));
  }
  report(
      fmt::format("prizes at table {}/{}: {}", table.tier(), table.desk(), fmt::join(paid, ", ")));
}

}  // namespace

// The handlers of pending reads and writes hold the shared pointers that keep a connection alive,
// while the server's list holds weak ones. Once nothing is pending, the connection goes by itself.
class GameServer::Connection : public std::enable_shared_from_this<Connection> {
 public:
  Connection(asio::ip::tcp::socket socket, GameServer& server)
      : socket_(std::move(socket)), server_(server) {}

  void start() { read(); }

  void send(const game& message) {
    outgoing_.push_back(framed(message.SerializeAsString()));
    // Only the first message in the queue starts a write; later ones wait for write_next, as two
    // overlapping writes could mix their bytes.
    if (outgoing_.size() == 1) write_next();
  }

  /// Reads nothing more, and closes once what is queued has gone out.
  void close_after_sending() {
    closing_ = true;
    if (outgoing_.empty()) close();
  }

  // Empty until the login is accepted; handle uses it to tell whether the peer may play.
  std::optional<std::int64_t> user_id;
  std::string token;

 private:
  void read() {
    socket_.async_read_some(asio::buffer(chunk_), [self = shared_from_this()](
                                                      asio::error_code fault, std::size_t size) {
      // The peer's closing arrives here as a fault too.
      if (fault) return self->close();
      self->reader_.feed({self->chunk_.data(), size});
      // One chunk may hold several messages or a part of one: with two and a half, the loop runs
      // twice and the rest waits for the next read.
      while (auto body = self->reader_.next()) {
        game message;
        if (message.ParseFromString(*body)) {
          self->server_.handle(self, message);
        } else {
          fmt::print(stderr, "game: dropped a message that does not parse\n");
        }
        // Handling the message may have ended the connection; what else was received is dropped
        // and no new read begins.
        if (self->closing_) return;
      }
      if (self->reader_.broken()) {
        fmt::print(stderr, "game: closed a connection that sent an oversized message\n");
        return self->close();
      }
      self->read();
    });
  }

  void write_next() {
    // The buffer only points at the queue's front, which must stay until the write is done.
    // Appending to a deque does not move its elements, so send may queue more meanwhile.
    asio::async_write(socket_, asio::buffer(outgoing_.front()),
                      [self = shared_from_this()](asio::error_code fault, std::size_t) {
                        if (fault) return self->close();
                        self->outgoing_.pop_front();
                        if (!self->outgoing_.empty()) return self->write_next();
                        if (self->closing_) self->close();
                      });
  }

  void close() {
    // May run more than once, from a failed read and a failed write; the error codes keep a second
    // closing from throwing.
    closing_ = true;
    asio::error_code ignored;
    socket_.shutdown(asio::ip::tcp::socket::shutdown_both, ignored);
    socket_.close(ignored);
  }

  asio::ip::tcp::socket socket_;
  GameServer& server_;
  std::array<char, kReadChunk> chunk_{};
  FrameReader reader_;
  std::deque<std::string> outgoing_;
  bool closing_ = false;
};

GameServer::GameServer(Accounts& accounts, Options options)
    : accounts_(accounts), options_(options), lobby_(accounts, options.seed) {
  lobby_.on_payout(print_stacks);
  lobby_.on_prizes(print_prizes);
  const asio::ip::tcp::endpoint endpoint(asio::ip::make_address(kLoopback),
                                         asio::ip::port_type(options_.port));
  asio::error_code fault;
  acceptor_.open(endpoint.protocol());
  acceptor_.set_option(asio::ip::tcp::acceptor::reuse_address(true));
  acceptor_.bind(endpoint, fault);
  if (fault) throw PortInUse("game server", options_.port);
  acceptor_.listen();
  // Asks the socket, since port 0 lets the system choose one.
  port_ = acceptor_.local_endpoint().port();
  // The accept and the clock are set up before the thread starts: run returns at once when it has
  // no work.
  accept();
  tick();
  thread_ = std::thread([this] { io_.run(); });
}

Ms GameServer::now() const {
  const std::chrono::duration<double, std::milli> since = std::chrono::steady_clock::now() - start_;
  // At a speed of 10, 20 ms of real time count as 200 ms at the tables.
  return Ms(since.count() * options_.speed);
}

void GameServer::tick() {
  lobby_.tick(now());
  deliver();
  clock_.expires_after(kTickPeriod);
  clock_.async_wait([this](asio::error_code fault) {
    // A cancelled wait comes with a fault and ends the chain of ticks.
    if (!fault) tick();
  });
}

void GameServer::deliver() {
  for (const Delivery& delivery : lobby_.take_outbox()) {
    // Goes to each connection of the player; without one the message is not kept.
    for (const auto& connection : connections_of(delivery.to)) connection->send(delivery.message);
  }
  // The set is built before the lock is taken, and the old one is freed after its release, so
  // at_table waits for no more than a swap.
  std::set<std::int64_t> people = lobby_.people_at_tables();
  const std::lock_guard lock(presence_mutex_);
  at_tables_.swap(people);
}

bool GameServer::at_table(std::int64_t user_id) const {
  const std::lock_guard lock(presence_mutex_);
  return at_tables_.contains(user_id);
}

GameServer::~GameServer() {
  // Lets the handler under way finish and starts no other. The join must come before the members
  // go, as handlers use them.
  io_.stop();
  thread_.join();
}

void GameServer::accept() {
  acceptor_.async_accept([this](asio::error_code fault, asio::ip::tcp::socket socket) {
    if (!fault) {
      auto connection = std::make_shared<Connection>(std::move(socket), *this);
      // Drops ended connections at each new one, so the list does not grow with every
      // reconnection.
      std::erase_if(connections_, [](const auto& weak) { return weak.expired(); });
      connections_.push_back(connection);
      connection->start();
    }
    accept();
  });
}

std::vector<std::shared_ptr<GameServer::Connection>> GameServer::connections_of(
    std::int64_t user_id) {
  std::vector<std::shared_ptr<Connection>> found;
  for (const auto& weak : connections_) {
    // A connection that has not logged in has no user_id and never matches. The shared pointers
    // returned keep the connections alive while the caller sends and closes.
    if (auto connection = weak.lock(); connection && connection->user_id == user_id) {
      found.push_back(std::move(connection));
    }
  }
  return found;
}

void GameServer::logged_in(std::int64_t user_id, const std::string& token) {
  asio::post(io_, [this, user_id, token] {
    for (const auto& connection : connections_of(user_id)) {
      // The new login may have connected before this runs; its connection carries the same token
      // and stays.
      if (connection->token == token) continue;
      trace(fmt::format("game: player {} logged in elsewhere", user_id));
      connection->send(forced_logout());
      connection->close_after_sending();
    }
  });
}

void GameServer::notice(std::int64_t user_id, Notice notice) {
  asio::post(io_, [this, user_id, notice] {
    game message = message_of(Cmd::Push);
    message.add_indexs(int(notice));
    for (const auto& connection : connections_of(user_id)) connection->send(message);
  });
}

void GameServer::drop(std::int64_t user_id) {
  asio::post(io_, [this, user_id] {
    for (const auto& connection : connections_of(user_id)) {
      trace(fmt::format("game: dropped the connection of player {}", user_id));
      // Messages already queued still go out first.
      connection->close_after_sending();
    }
  });
}

void GameServer::handle(const std::shared_ptr<Connection>& connection, const game& message) {
  const Cmd cmd = Cmd(message.cmd());
  if (!connection->user_id) {
    if (cmd == Cmd::Heartbeat) return authenticate(connection, message);
    // The refusal repeats the command and leaves the connection open, so the peer can still log in
    // with a heartbeat.
    game refused = message_of(cmd);
    refused.set_return_code(int(ReturnCode::NoToken));
    return connection->send(refused);
  }
  if (cmd == Cmd::Heartbeat) return connection->send(message_of(Cmd::Heartbeat));
  lobby_.handle(*connection->user_id, message, now());
  // Answers go out now instead of at the next tick.
  deliver();
}

void GameServer::authenticate(const std::shared_ptr<Connection>& connection,
                              const game& heartbeat) {
  const auto user = accounts_.user_of_token(heartbeat.token());
  // The token must be current and belong to the player that the message names.
  if (!user || user->id != heartbeat.user_id()) {
    // Not a current login: another one has replaced it, or it never was.
    trace("game: refused a connection without a current login");
    connection->send(forced_logout());
    return connection->close_after_sending();
  }
  // Runs before the new connection gets its user_id; otherwise connections_of would find it too
  // and it would be closed with the others.
  for (const auto& older : connections_of(user->id)) {
    // A reconnection with the same token closes the older connection without the forced logout,
    // which would tell the player of another login.
    if (older->token != heartbeat.token()) older->send(forced_logout());
    older->close_after_sending();  // the same login that came back, or an older one
  }
  connection->user_id = user->id;
  // Kept for logged_in and for later heartbeats, which compare it to tell the same login from
  // another.
  connection->token = heartbeat.token();
  connection->send(message_of(Cmd::Heartbeat));
  for (const game& list : lobby_.room_lists()) connection->send(list);
}

}  // namespace zerov::devserver
