#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/launcher.h"
#include "devserver/devserver.h"
#include "engine/geometry.h"
#include "platform/clock.h"
#include "platform/display.h"
#include "tools/drive/driver.h"

// One walk through every screen of the client, the way a player reaches each: the real local
// server in this process, a player with a long non-Latin name and the most chips, and the whole
// client on the software renderer. The screenshots and the speed checks both take this walk.

namespace zerov::tour {

/// The player of the tour: twelve CJK characters, and the most chips that the API's 32-bit
/// balance carries, less room for the rewards that the tour collects.
inline constexpr char kPlayerName[] = "龍之介東山月光花影雪風雲";
inline constexpr std::int64_t kPlayerChips = 2'147'000'000;

class TourClient;

/// The resident memory of this process, in bytes.
std::int64_t resident_bytes();
/// The most resident memory that this process has had, in bytes.
std::int64_t peak_resident_bytes();
/// The ids of this process's threads.
std::vector<int> thread_ids();

/// One screen of the tour: the driver's commands that lead there from the stop before, then
/// `act`, when the server cannot bring the screen about by itself.
struct Stop {
  std::string name;  ///< of the screen, and of its screenshot
  std::vector<std::string> commands;
  std::function<void(TourClient&)> act;
  /// False for a stop that does more than open a screen: a purchase, written to disk at once.
  bool one_frame = true;
};

/// Every stop, in the order a player meets them.
const std::vector<Stop>& stops();

/// The local server on a fresh database with the tour's player in it, and a client at that size
/// on it, started, before its first frame. One lives at a time: the modules are reached globally.
class TourClient {
 public:
  /// What stands between the client and the server: given the server's API and game ports, the
  /// API's address (ending in api.php) and the game server's HOST:PORT that the client is to use.
  using Front = std::function<std::pair<std::string, std::string>(int api_port, int game_port)>;

  /// `window` in pixels; the game clock runs `speed` times faster than real time. `on_screen`:
  /// in a real window with the renderer the client picks, else offscreen on the software one.
  /// Without a front the client speaks to the server itself.
  explicit TourClient(Size window, double speed = 4, bool on_screen = false,
                      const Front& front = {});
  ~TourClient();

  Driver& driver() { return *driver_; }
  SteppedClock& clock() { return *clock_; }
  App& app() { return *app_; }
  Display& display() { return *display_; }
  devserver::Accounts& accounts() { return *accounts_; }
  std::int64_t player_id() const { return player_id_; }
  /// When the client began to start, after the server was up and the player in it.
  std::chrono::steady_clock::time_point launched_at() const { return launched_at_; }
  /// The resident memory of this process just before the client started: the server's share.
  std::int64_t resident_before_client() const { return resident_before_client_; }
  /// The threads of this process just before the client started: the server's, and this one.
  const std::vector<int>& threads_before_client() const { return threads_before_client_; }

  /// Runs the stop's commands and its act; false, with the reason on standard error, when one
  /// fails.
  bool go(const Stop& stop);
  /// Runs the wait that lets a stop's panel come in: a driver's "wait SECONDS". With a hook set,
  /// the hook runs 0.1 s into it, while the panel still moves.
  void settle(const std::string& wait);
  /// Runs at every settling of a stop, once its panel has moved for 0.1 s; none by default.
  void set_while_moving(std::function<void()> hook) { while_moving_ = std::move(hook); }

 private:
  std::string folder_;
  std::unique_ptr<devserver::DevServer> server_;
  std::unique_ptr<devserver::Accounts> accounts_;
  std::int64_t player_id_ = 0;
  std::chrono::steady_clock::time_point launched_at_;
  std::int64_t resident_before_client_ = 0;
  std::vector<int> threads_before_client_;
  std::unique_ptr<Launcher> launcher_;
  std::unique_ptr<Display> display_;
  std::unique_ptr<SteppedClock> clock_;
  std::unique_ptr<App> app_;
  std::unique_ptr<Driver> driver_;
  std::function<void()> while_moving_;
};

}  // namespace zerov::tour
