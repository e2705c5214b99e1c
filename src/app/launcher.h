#pragma once

#include <memory>
#include <optional>
#include <string>

#include "app/app.h"
#include "platform/stand_in_host.h"

namespace CLI {
class App;
}

namespace zerov {

/// The command-line options that the client and the driver share.
struct LaunchOptions {
  std::string settings_file;  ///< empty: the shipped one
  std::string data_dir;       ///< empty: the user's data folder
  bool phone = false;         ///< plugs in the stand-in phone host
  std::string api_url;        ///< empty: the settings' own
  std::string game_address;   ///< HOST:PORT; empty: the settings' own

  void add_to(CLI::App& command_line);
};

/// The real transports, store and host, for a client on this machine. The canvas and the clock
/// are the caller's: a window and the wall clock, or memory and a faster one.
class Launcher {
 public:
  /// Throws with a message for the user when the settings or the data folder cannot be had.
  explicit Launcher(const LaunchOptions& options);
  ~Launcher();

  Assets& assets() { return assets_; }
  /// The player's data folder, made.
  const std::string& data_dir() const { return data_dir_; }
  /// Opens the sound device, or silence.
  void open_audio();
  std::unique_ptr<App> start(Canvas& canvas, Clock& clock);

 private:
  Assets assets_;
  std::string data_dir_;
  Settings settings_;
  std::unique_ptr<Audio> audio_;
  std::unique_ptr<Http> http_;
  std::unique_ptr<NetClient> net_;
  std::unique_ptr<Store> store_;
  std::unique_ptr<StandInHost> host_;
};

}  // namespace zerov
