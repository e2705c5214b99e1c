/*
 * Turns command-line options into a running App: the constructor settles the settings and the data
 * folder, then makes the transports and the store, and `start` hands them over. The Launcher keeps
 * owning them, so it must outlive the App. Real sound is a separate step, to be taken before
 * `start`.
 */
#include "app/launcher.h"

#include <CLI/CLI.hpp>

#include "engine/files.h"
#include "platform/folders.h"

namespace zerov {

void LaunchOptions::add_to(CLI::App& command_line) {
  command_line.add_option("--settings", settings_file, "The operator's settings, a JSON file")
      ->check(CLI::ExistingFile);
  command_line.add_option("--data-dir", data_dir, "Where the player's data lies");
  command_line.add_flag("--phone", phone, "Run the phone's paths with a stand-in host");
  command_line.add_option("--api", api_url, "The API's address, ending in api.php");
  command_line.add_option("--game", game_address, "The game server, as HOST:PORT");
}

Launcher::Launcher(const LaunchOptions& options)
    : assets_(package_folder()),
      data_dir_(options.data_dir.empty() ? user_data_folder() : options.data_dir) {
  const std::string file = options.settings_file.empty()
                               ? assets_.find("res/settings.json").value_or("res/settings.json")
                               : options.settings_file;
  const auto settings = Settings::read(file);
  if (!settings) throw std::runtime_error("cannot read the settings in " + file);
  settings_ = *settings;
  if (!options.api_url.empty()) settings_.api_url = options.api_url;
  if (!options.game_address.empty()) {
    // The last colon splits, so the host may hold colons itself: `::1:9000` gives host `::1` and
    // port 9000. Without a leading number `stoi` throws.
    const auto colon = options.game_address.rfind(':');
    if (colon == std::string::npos) throw std::runtime_error("--game takes HOST:PORT");
    settings_.game_host = options.game_address.substr(0, colon);
    settings_.game_port = std::stoi(options.game_address.substr(colon + 1));
  }
  // The folder must stand before the store opens its database inside it.
  if (!make_folder(data_dir_)) throw std::runtime_error("cannot make the data folder " + data_dir_);
  http_ = make_curl_http();
  net_ = make_tcp_client();
  store_ = std::make_unique<Store>(data_dir_ + "/store.sqlite");
  if (options.phone) host_ = std::make_unique<StandInHost>(data_dir_);
}

Launcher::~Launcher() = default;

void Launcher::open_audio() { audio_ = zerov::open_audio(assets_); }

std::unique_ptr<App> Launcher::start(Canvas& canvas, Clock& clock) {
  // Without an earlier `open_audio` the App still gets an object to call.
  if (!audio_) audio_ = std::make_unique<SilentAudio>(assets_);
  const Platform platform{canvas, assets_, clock, *audio_, *http_, *net_, *store_, host_.get()};
  return std::make_unique<App>(platform, AppOptions{settings_, data_dir_});
}

}  // namespace zerov
