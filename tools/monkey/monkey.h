#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "engine/assets.h"
#include "engine/geometry.h"
#include "platform/clock.h"
#include "platform/display.h"
#include "tools/monkey/faulty_transports.h"

// A player who presses anything: the whole client against the local server, behind a bad
// network, driven by random touches, drags, text and the back key, all from one seed. It checks
// that nothing logs a fault of our own and that every screen can be left.

namespace zerov {
class Node;
}

namespace zerov::monkey {

struct MonkeyOptions {
  std::uint64_t seed = 1;
  long steps = 2000;
  /// Every this many steps, and after the last, the way back home is tried.
  long check_every = 250;
  /// The game clock runs at most this many times faster than real time, and the server's too.
  double speed = 20;
  /// The local server's API, ending in "api.php", and its game server.
  std::string api_url;
  int game_port = 0;
  /// A fresh folder for the player's data.
  std::string data_dir;
  /// With the stand-in phone host, so that the phone's paths run too.
  bool phone = false;
  /// Each step's action, and every log line, goes to standard error.
  bool verbose = false;
  /// Where the screen is saved when a fault is found; empty for nowhere.
  std::string shot;
  NetworkFaults faults;
};

/// What went wrong, at which step.
struct Fault {
  long step = 0;
  std::string what;
};

class Monkey {
 public:
  explicit Monkey(MonkeyOptions options);
  ~Monkey();

  /// Runs the steps; stops at the first fault.
  std::optional<Fault> run();
  /// The latest steps, oldest first, to show with a fault.
  std::vector<std::string> recent_steps() const;
  /// How often the player quit and the client was started again.
  int restarts() const { return restarts_ - 1; }
  Seconds game_time() const { return clock_.now() - kStartTime; }

 private:
  struct Client;

  void start_client();
  /// One random action; returns its description for the log.
  std::string act();
  std::string tap_somewhere();
  std::string drag_somewhere();
  std::string type_something();
  std::string press_back();
  std::string wait_a_while();

  /// Presses back, taps the ways out and waits, until the lobby or the login screen is in
  /// front; false when it is not reached within the bound.
  bool find_way_home();
  bool at_home();
  /// What is in front, for the report.
  std::string screen();
  /// A visible button that closes its screen, picked in turn; null when there is none.
  Node* way_out(int turn);

  /// The touchable nodes on screen that a touch at their centre would reach.
  std::vector<Node*> reachable();
  Vec2 centre_on_screen(const Node& node);

  void frames(Seconds game_time);
  void tap_at(Vec2 point);
  /// A fault of our own logged since the last call, if any.
  std::optional<std::string> logged_fault();
  void log_step(const std::string& action);
  void log_home(const std::string& attempt);

  MonkeyOptions options_;
  std::mt19937_64 random_;
  Assets assets_;
  std::unique_ptr<Display> display_;
  static constexpr Seconds kStartTime = 1'800'000'000;
  SteppedClock clock_;
  std::unique_ptr<Client> client_;
  long step_ = 0;
  long frame_ = 0;
  int restarts_ = 0;
};

}  // namespace zerov::monkey
