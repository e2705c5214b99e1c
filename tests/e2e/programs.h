#pragma once

#include <sys/types.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "app/launcher.h"
#include "engine/geometry.h"
#include "platform/display.h"
#include "platform/scratch_folder.h"
#include "tools/drive/driver.h"

// The real programs of an end-to-end test: the local server and a second client as child
// processes, and the client under test in this process, on real sockets.

namespace zerov::e2e {

/// Waits on the other side of a socket are real time; they end well before ctest's limit.
inline constexpr double kPatience = 30;

/// A child process whose standard output is read line by line, and which may be written to.
class Program {
 public:
  Program(const std::string& path, const std::vector<std::string>& arguments);
  /// Kills the process if it still runs.
  ~Program();
  Program(const Program&) = delete;
  Program& operator=(const Program&) = delete;

  /// The line of the output, from the start of the run, that holds `part` after `skip` earlier
  /// ones; waits for it.
  std::optional<std::string> line_with(const std::string& part, double seconds = kPatience,
                                       int skip = 0);
  /// One line to the standard input.
  void write_line(const std::string& line);
  /// Ends the standard input, and waits for the end of the process.
  void finish();
  /// SIGKILL, and waits for the end.
  void kill();

 private:
  void read_output(int fd);

  pid_t pid_ = -1;
  int input_ = -1;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<std::string> lines_;
  bool output_ended_ = false;
  std::thread reader_;
};

/// `zerov-devserver` over a fresh database, on ports that it chose.
class LocalServer {
 public:
  /// `options` go to the server besides the ports and the database: a seed, a speed.
  explicit LocalServer(std::vector<std::string> options = {});
  ~LocalServer();

  int api_port() const { return api_port_; }
  int game_port() const { return game_port_; }
  std::string api_url() const;
  std::string game_address() const;

  /// The next security code that the server mails to the address.
  std::string code_for(const std::string& email);
  /// The server's line of the `count`-th payout, from 0, with every seat's stack; waits for it.
  std::optional<std::string> payout(int count, double seconds = kPatience);
  /// The server's line of the sit-and-go prizes that ends the `count`-th one; waits for it.
  std::optional<std::string> prizes(int count, double seconds = kPatience);
  /// Closes the player's game connections, as a network fault would.
  void drop(std::int64_t user_id);
  /// Kills the server without warning.
  void kill();
  /// Starts it again on the same ports and database.
  void restart();

 private:
  void start(int api_port, int game_port);

  ScratchFolder folder_;
  std::vector<std::string> options_;
  std::unique_ptr<Program> program_;
  std::map<std::string, int> codes_read_;
  int api_port_ = 0;
  int game_port_ = 0;
};

/// A whole client in this process, on the real transports against the local server, and the
/// driver's commands on it. Only one lives at a time: the modules are reached globally.
class LiveClient {
 public:
  /// `game_address` replaces the server's game endpoint, for a fake peer; `settings_file`, when
  /// given, the shipped settings (another machine code is another guest).
  LiveClient(const LocalServer& server, const std::string& data_dir, bool phone = false,
             const std::string& game_address = {}, Size window = {1280, 720},
             const std::string& settings_file = {});
  ~LiveClient();

  App& app() { return *app_; }
  /// Runs a driver command; fails the test when it fails.
  void run(const std::string& command);
  Node* find(const std::string& path) { return driver_->find(path); }
  /// Runs frames until the path is visible, in at most `seconds` of real time.
  bool until(const std::string& path, double seconds = kPatience);
  /// Runs frames until the test holds, in at most `seconds` of real time.
  bool until(const std::function<bool()>& test, double seconds = kPatience);
  /// Runs frames until the path is gone.
  bool gone(const std::string& path, double seconds = kPatience);
  /// Whether a visible node shows exactly this text.
  bool shows(const std::string& text);
  /// Taps a text box and types into it.
  void fill(const std::string& path, const std::string& text);
  /// Saves the screen in the folder of the test's pictures, when ZEROV_E2E_SHOTS names one.
  void shot(const std::string& name);
  /// From the login screen as a new guest, through the first-login profile to the lobby, which
  /// offers the tutorial first.
  bool new_guest();
  /// A new player's lobby offers the tutorial first: skips it, as a player in a hurry does.
  bool skip_tutorial_offer();
  /// Skips the tutorial offer, then closes the sign-in and the first-purchase offer after it.
  bool close_lobby_popups();

 private:
  std::unique_ptr<Launcher> launcher_;
  std::unique_ptr<Display> display_;
  std::unique_ptr<SteppedClock> clock_;
  std::unique_ptr<App> app_;
  std::unique_ptr<Driver> driver_;
};

}  // namespace zerov::e2e
