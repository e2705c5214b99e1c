#pragma once

#include <asio/io_context.hpp>
#include <asio/ip/tcp.hpp>
#include <asio/steady_timer.hpp>
#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "devserver/accounts.h"
#include "devserver/lobby_rooms.h"
#include "game.pb.h"

// The game socket: each message one serialized `game` behind a 4-byte length. A connection
// speaks for a player once its first heartbeat has carried a current login; from then on its
// table commands go to the lobby, whose messages go to every connection of their player.

namespace zerov::devserver {

enum class ReturnCode { NoToken = 20001 };

class GameServer {
 public:
  struct Options {
    int port = 7788;  ///< 0 for any free one
    /// Seeds the deals, so that a run can be repeated.
    std::uint64_t seed = 0;
    /// Game time runs this many times faster than real time.
    double speed = 1;
  };

  /// Listens at once and serves on a thread of its own; throws `PortInUse`.
  GameServer(Accounts& accounts, Options options);
  ~GameServer();
  GameServer(const GameServer&) = delete;
  GameServer& operator=(const GameServer&) = delete;

  int port() const { return port_; }

  /// From any thread: the player's connections under an older login are pushed out.
  void logged_in(std::int64_t user_id, const std::string& token);
  /// From any thread: whether the player sits at a table, as of the latest message or tick.
  bool playing(std::int64_t user_id) const;
  /// From any thread: a notice of new mail or of a feedback reply to the player's connections.
  void notice(std::int64_t user_id, Notice notice);
  /// From any thread: the player's connections close, as a network fault would close them; the
  /// seat stays, so that the client can come back and resume.
  void drop(std::int64_t user_id);
  /// From any thread: whether the player watches or sits at a table, as of the last message or
  /// tick that the server handled.
  bool at_table(std::int64_t user_id) const;

 private:
  class Connection;

  void accept();
  void handle(const std::shared_ptr<Connection>& connection, const game& message);
  void authenticate(const std::shared_ptr<Connection>& connection, const game& heartbeat);
  std::vector<std::shared_ptr<Connection>> connections_of(std::int64_t user_id);
  /// Game time: real time since the start, times the speed.
  Ms now() const;
  void tick();
  void deliver();

  Accounts& accounts_;
  Options options_;
  asio::io_context io_;
  asio::ip::tcp::acceptor acceptor_{io_};
  int port_ = 0;
  const std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
  asio::steady_timer clock_{io_};
  /// The wait before accepting again after a failure, such as too many open files.
  asio::steady_timer accept_pause_{io_};
  bool accept_failing_ = false;  ///< told once for each run of failures
  /// Touched only on the server's thread.
  std::vector<std::weak_ptr<Connection>> connections_;
  Lobby lobby_;
  /// `lobby_`'s people at tables, for other threads.
  mutable std::mutex presence_mutex_;
  std::set<std::int64_t> at_tables_;
  std::thread thread_;
};

}  // namespace zerov::devserver
