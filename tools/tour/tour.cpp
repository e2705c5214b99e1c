/*
 * Runs a local server and a complete client in one process and drives the client through scripted
 * stops. The constructor starts the server on a scratch database, prepares the player there
 * through an account store of its own, and only then launches the client, whose display, clock and
 * app the driver works on. Each stop then passes through go(), which sends the commands one by one
 * and hands a closing wait to settle(), where a hook may break in. The destructor takes everything
 * down before it deletes the scratch folder.
 */
#include "tools/tour/tour.h"

#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <tuple>

#include "engine/files.h"

namespace zerov::tour {
namespace {

/// The stand-in phone host's device, which is the guest's machine code.
constexpr char kDevice[] = "zerov-tour-device";

std::string fresh_folder() {
  // mkdtemp writes the unique name over the six X's in the string's own buffer, so they must stay
  // at the end of the pattern.
  std::string pattern = (std::filesystem::temp_directory_path() / "zerov-tour-XXXXXX").string();
  if (!mkdtemp(pattern.data())) throw std::runtime_error("no scratch folder for the tour");
  return pattern;
}

std::string built_res_folder() {
  std::error_code fault;
  // With an error code, canonical gives an empty path on failure instead of throwing, and the
  // result is then the relative folder "res".
  const auto program = std::filesystem::canonical("/proc/self/exe", fault);
  return (program.parent_path() / "res").string();
}

/// Friends, mail, feedback and a purchase, so that no list of the tour is empty.
void furnish(devserver::Accounts& accounts, std::int64_t player) {
  const auto house = accounts.house_players();
  // The three indexes below need three house players; with fewer, the feedback and the purchase
  // are left out as well.
  if (house.size() < 3) return;
  for (std::size_t n = 0; n < 2; ++n) {
    accounts.request_friend(player, house[n].id);
    accounts.request_friend(house[n].id, player);
  }
  // The third request goes one way, with no request back from the player as for the first two.
  accounts.request_friend(house[2].id, player);
  accounts.send_mail(house[0].id, player,
                     "Good game last night! Shall we play at the high table again on Friday? "
                     "Bring the whole club, the more the merrier.");
  accounts.add_feedback(player, "The chips did not arrive after my purchase yesterday evening.");
  accounts.add_feedback(player, "Please add a darker table felt.");
  accounts.credit_purchase(player, "tour-order-1", 1, 60000, 99);
}

}  // namespace

namespace {

/// A figure of /proc/self/status in kilobytes, as bytes.
std::int64_t status_bytes(std::string_view key) {
  constexpr std::int64_t kKilobyte = 1024;
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);) {
    // The key carries its colon, so what follows is blanks, a number and "kB"; stoll skips the
    // blanks and stops at the unit. A line with 2048 kB gives 2048 * 1024 = 2097152.
    if (line.starts_with(key)) return std::stoll(line.substr(key.size())) * kKilobyte;
  }
  return 0;
}

}  // namespace

std::int64_t resident_bytes() { return status_bytes("VmRSS:"); }
std::int64_t peak_resident_bytes() { return status_bytes("VmHWM:"); }

std::vector<int> thread_ids() {
  std::vector<int> ids;
  std::error_code fault;
  for (const auto& task : std::filesystem::directory_iterator("/proc/self/task", fault))
    ids.push_back(std::stoi(task.path().filename().string()));
  return ids;
}

TourClient::TourClient(Size window, double speed, bool on_screen, const Front& front)
    : folder_(fresh_folder()) {
  const std::string database = folder_ + "/server.sqlite";
  server_ = std::make_unique<devserver::DevServer>(
      devserver::DevServerOptions{.api_port = 0,
                                  .game_port = 0,
                                  .database = database,
                                  .speed = speed,
                                  .code_interval = 1,
                                  .res_folder = built_res_folder(),
                                  .mailer = [](const std::string&, const std::string&) {}});
  accounts_ = std::make_unique<devserver::Accounts>(database, devserver::Accounts::Mailer{});
  const auto login = accounts_->guest_login(kDevice);
  player_id_ = login.user.id;
  // Adds just the difference: a guest who starts with 10000 chips gets 2146990000 more.
  accounts_->add_chips(player_id_, kPlayerChips - login.user.chips);
  furnish(*accounts_, player_id_);

  const std::string data = folder_ + "/client";
  // Must be the same device that guest_login got above, and be written before the launch, so that
  // the client's guest is the prepared player.
  write_file(data + "/machine_code", kDevice);
  resident_before_client_ = resident_bytes();
  threads_before_client_ = thread_ids();
  launched_at_ = std::chrono::steady_clock::now();
  LaunchOptions options;
  options.data_dir = data;
  options.phone = true;
  if (front) {
    std::tie(options.api_url, options.game_address) =
        front(server_->api_port(), server_->game_port());
  } else {
    options.api_url = "http://127.0.0.1:" + std::to_string(server_->api_port()) + "/Qelva/api.php";
    options.game_address = "127.0.0.1:" + std::to_string(server_->game_port());
  }
  launcher_ = std::make_unique<Launcher>(options);
  display_ = on_screen
                 ? Display::open_window(launcher_->assets(), "Zerov", int(window.width),
                                        int(window.height))
                 : Display::offscreen(launcher_->assets(), int(window.width), int(window.height));
  clock_ = std::make_unique<SteppedClock>(SystemClock().now());
  app_ = launcher_->start(*display_, *clock_);
  driver_ = std::make_unique<Driver>(*app_, *display_, *clock_, speed);
}

TourClient::~TourClient() {
  // Users go before what they use: the driver works on the app and display, and the app was
  // started on the display. The clock, not reset here, outlives them until the members are
  // destroyed.
  driver_.reset();
  app_.reset();
  display_.reset();
  launcher_.reset();
  accounts_.reset();
  server_.reset();
  std::error_code fault;
  std::filesystem::remove_all(folder_, fault);
}

void TourClient::settle(const std::string& wait) {
  constexpr double kMoving = 0.1;
  const double seconds = std::stod(wait.substr(std::string_view("wait ").size()));
  // Without a hook, or for a wait of 0.1 s or less, the wait runs whole and no hook is called.
  // Otherwise "wait 0.8" becomes 0.1 s, the hook, then 0.7 s.
  if (!while_moving_ || seconds <= kMoving) {
    driver_->run(wait);
    return;
  }
  driver_->run("wait " + std::to_string(kMoving));
  while_moving_();
  driver_->run("wait " + std::to_string(seconds - kMoving));
}

bool TourClient::go(const Stop& stop) {
  for (const std::string& command : stop.commands) {
    // The last wait of a stop is the one that lets its panel come in.
    if (&command == &stop.commands.back() && command.starts_with("wait ")) {
      // The test above compares addresses, not text, so an earlier wait with the same words still
      // runs as a plain command.
      settle(command);
      continue;
    }
    const auto answer = driver_->run(command);
    // A dump in a stop is for whoever mends the tour: it goes to standard error.
    if (command.starts_with("dump")) std::fprintf(stderr, "%s\n", answer.dump(1).c_str());
    if (!answer.value("ok", false)) {
      std::fprintf(stderr, "tour: %s: %s: %s\n", stop.name.c_str(), command.c_str(),
                   answer.value("error", std::string()).c_str());
      // The stop's remaining commands and its act are skipped, and the client stays on the screen
      // it had reached.
      return false;
    }
  }
  // A stop with no commands comes straight here; an act returns nothing, so it cannot make the
  // stop fail.
  if (stop.act) stop.act(*this);
  return true;
}

}  // namespace zerov::tour
