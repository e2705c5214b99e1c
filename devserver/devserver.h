#pragma once

#include <string>

#include "devserver/accounts.h"
#include "devserver/api.h"
#include "devserver/game_server.h"

// The local stand-in for the operator's servers: the HTTP API and the game server on the loopback
// address, over one database file.

namespace zerov::devserver {

struct DevServerOptions {
  int api_port = 8780;   ///< 0 for any free one
  int game_port = 7788;  ///< 0 for any free one
  std::string database = "zerov-devserver.sqlite";
  std::uint64_t seed = 0;
  double speed = 1;
  int code_interval = Accounts::kCodeInterval;
  PasswordAffixes affixes;
  /// The client's built "res" folder, for the default heads.
  std::string res_folder;
  Accounts::Mailer mailer;
};

/// Serves from construction to destruction; throws `PortInUse`, or when the database does not
/// open.
class DevServer {
 public:
  explicit DevServer(const DevServerOptions& options);

  int api_port() const { return api_.port(); }
  int game_port() const { return game_.port(); }
  /// Closes the player's game connections: a network fault, on request.
  void drop_game_connections(std::int64_t user_id) { game_.drop(user_id); }

 private:
  Accounts accounts_;
  GameServer game_;
  Api api_;  ///< last, so that it stops first: it calls the others
};

}  // namespace zerov::devserver
