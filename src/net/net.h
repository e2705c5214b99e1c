#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/module.h"
#include "engine/timer.h"

class game;

namespace zerov {

/// The game socket: one connection, opened after a login, that hands every arriving message to
/// `SocketServer`, announces the player with the first heartbeat of each connection, and, while
/// the player is logged in, reconnects at once whenever it drops. The heartbeat runs every 10
/// seconds for the app's whole life; it goes out only while connected.
class net : public Module {
 public:
  net();
  ~net() override;

  /// True while a player is logged in: then a lost connection shows the reconnect banner and
  /// reconnects, again and again. The login screen and the first-login profile set it before
  /// `startNet`; the logout clears it before `closeNet`.
  bool login_api = false;

  /// Starts a connection to the game server, replacing any earlier one. The first call also
  /// starts the busy watchdog.
  void startNet(const std::string& ip, int port);
  /// Sends one serialized `game`, the body alone. Dropped without notice unless connected.
  void sendMsg(std::string_view pb_data);
  void sendMsg(const game& message);
  /// Closes the connection, if one was started.
  void closeNet();
  /// A new attempt to the stored endpoint; nothing before the first `startNet`.
  void connectNet();
  /// One heartbeat, when connected; the first of each connection carries the player's id and
  /// token.
  void head_beat_msg();

  /// Runs each time a connection comes up, after the heartbeat and the hidden signs: the table
  /// resumes its hand, the login screen opens the lobby. Every listener runs; each tests for its
  /// own screen.
  void on_connect(std::function<void()> listener);

  /// Set whenever an attempt starts; cleared by the heartbeat that announces the player.
  bool is_new_connected = true;

 private:
  struct Endpoint {
    std::string IP;
    int Port = 0;
  };

  void reconnect();
  void OnConnect();
  void OnDisconnect();
  void OnMessage(const std::string& body);

  std::optional<Endpoint> gNetClient;
  std::vector<std::function<void()>> connect_listeners_;
  Timer heartbeat_;
  Timer watchdog_;
};

}  // namespace zerov
