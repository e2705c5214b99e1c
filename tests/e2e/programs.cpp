/*
 * Runs the programs of an end-to-end test and gives tests calls that wait for results. A child
 * process gets pipes for its input and output; a reader thread collects the output as lines, and
 * waiting calls search them under one mutex. The server wrapper learns its ports from such a line,
 * and later gets codes, payouts and prizes by counting matching lines. The client runs in the
 * test's own process and advances only while the test drives it, so its waits run frames between
 * checks against a real-time deadline.
 */
#include "e2e/programs.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <regex>

extern char** environ;

namespace zerov::e2e {
namespace {

using Steady = std::chrono::steady_clock;

/// Game time runs this much faster than real time: the heartbeat comes every 2.5 s.
constexpr double kClientSpeed = 4;
constexpr double kFrame = 1.0 / 40;
/// Codes for one address come in quick succession here: a registration, then a new password.
constexpr int kCodeInterval = 1;

Steady::time_point after(double seconds) {
  // The cast is needed because the clock counts whole ticks, while fractions such as 0.5 s must
  // stay possible.
  return Steady::now() +
         std::chrono::duration_cast<Steady::duration>(std::chrono::duration<double>(seconds));
}

}  // namespace

Program::Program(const std::string& path, const std::vector<std::string>& arguments) {
  int to_child[2], from_child[2];
  if (pipe(to_child) != 0 || pipe(from_child) != 0) throw std::runtime_error("no pipe");
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, to_child[0], STDIN_FILENO);
  posix_spawn_file_actions_adddup2(&actions, from_child[1], STDOUT_FILENO);
  // The child closes the original pipe ends once the two it needs are duplicated. If it kept the
  // write end of its own input, it would never see that input end.
  for (const int fd : {to_child[0], to_child[1], from_child[0], from_child[1]}) {
    posix_spawn_file_actions_addclose(&actions, fd);
  }
  std::vector<std::string> words{path};
  words.insert(words.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  // These pointers lead into the strings of `words`, which must stay unchanged until the spawn
  // returns.
  for (auto& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  const int fault = posix_spawn(&pid_, path.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(to_child[0]);
  // While the parent held this write end, the reader would never see the end of the output, and
  // joining it would hang.
  close(from_child[1]);
  if (fault != 0) throw std::runtime_error("cannot start " + path);
  input_ = to_child[1];
  // Started last, when nothing can throw any more; the thread owns the descriptor and closes it
  // itself.
  reader_ = std::thread([this, fd = from_child[0]] { read_output(fd); });
}

Program::~Program() { kill(); }

void Program::read_output(int fd) {
  std::string pending;
  char chunk[4096];
  for (ssize_t size; (size = read(fd, chunk, sizeof chunk)) > 0;) {
    pending.append(chunk, std::size_t(size));
    std::lock_guard lock(mutex_);
    // A chunk may end in mid-line: "ab\ncd" yields the line "ab", and "cd" waits in `pending` for
    // the next read.
    for (std::size_t end; (end = pending.find('\n')) != std::string::npos;) {
      lines_.push_back(pending.substr(0, end));
      pending.erase(0, end + 1);
    }
    changed_.notify_all();
  }
  close(fd);
  std::lock_guard lock(mutex_);
  // Wakes the waiters for good: with no more lines to come, they return empty-handed before their
  // deadline.
  output_ended_ = true;
  changed_.notify_all();
}

std::optional<std::string> Program::line_with(const std::string& part, double seconds, int skip) {
  std::unique_lock lock(mutex_);
  std::optional<std::string> found;
  changed_.wait_until(lock, after(seconds), [&] {
    // Each wake-up scans from the first line again, so the count starts afresh. With `skip` 1, the
    // first match lowers it to 0 and the second is returned; lines that don't match leave it
    // alone.
    int left = skip;
    for (const auto& line : lines_) {
      if (line.find(part) != std::string::npos && left-- == 0) return found = line, true;
    }
    return output_ended_;
  });
  return found;
}

void Program::write_line(const std::string& line) {
  const std::string text = line + "\n";
  if (write(input_, text.data(), text.size()) != ssize_t(text.size())) {
    ADD_FAILURE() << "cannot write to the program: " << line;
  }
}

void Program::finish() {
  if (pid_ < 0) return;
  close(std::exchange(input_, -1));
  // Bounded: a client that does not end by itself is killed.
  for (const auto end = after(kPatience); Steady::now() < end;) {
    if (waitpid(pid_, nullptr, WNOHANG) == pid_) {
      // The process is reaped and its id may be reused, so `kill()` below must not signal it; it
      // then only joins the reader.
      pid_ = -1;
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  kill();
}

void Program::kill() {
  if (pid_ >= 0) {
    ::kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
    pid_ = -1;
  }
  if (input_ >= 0) close(std::exchange(input_, -1));
  // Must come after the process has ended, since that closes its end of the pipe and lets the
  // reader finish. A thread still joinable at destruction would terminate the test program.
  if (reader_.joinable()) reader_.join();
}

// The local server

LocalServer::LocalServer(std::vector<std::string> options) : options_(std::move(options)) {
  start(0, 0);
}

LocalServer::~LocalServer() = default;

void LocalServer::start(int api_port, int game_port) {
  // A new process starts with an empty output, so the count of codes already read starts again
  // too.
  codes_read_.clear();
  std::vector<std::string> arguments{
      "--api-port", std::to_string(api_port),  "--game-port",     std::to_string(game_port),
      "--db",       folder_ / "server.sqlite", "--code-interval", std::to_string(kCodeInterval)};
  arguments.insert(arguments.end(), options_.begin(), options_.end());
  program_ = std::make_unique<Program>(ZEROV_DEVSERVER_PROGRAM, arguments);
  const auto line = program_->line_with("zerov-devserver: API at");
  if (!line) throw std::runtime_error("the local server did not start");
  static const std::regex kPorts(
      R"(127\.0\.0\.1:(\d+)/Qelva/api\.php, game server at [^:]+:(\d+))");
  std::smatch match;
  if (!std::regex_search(*line, match, kPorts)) throw std::runtime_error("no ports in: " + *line);
  api_port_ = std::stoi(match[1]);
  game_port_ = std::stoi(match[2]);
}

std::string LocalServer::api_url() const {
  return "http://127.0.0.1:" + std::to_string(api_port_) + "/Qelva/api.php";
}

std::string LocalServer::game_address() const { return "127.0.0.1:" + std::to_string(game_port_); }

std::string LocalServer::code_for(const std::string& email) {
  const auto line =
      program_->line_with("security code for " + email + ": ", kPatience, codes_read_[email]++);
  // The code is what follows the last space: a line ending in ": 4711" gives "4711". A timeout
  // gives an empty string.
  return line ? line->substr(line->rfind(' ') + 1) : std::string();
}

std::optional<std::string> LocalServer::payout(int count, double seconds) {
  return program_->line_with("payout at table ", seconds, count);
}

std::optional<std::string> LocalServer::prizes(int count, double seconds) {
  return program_->line_with("prizes at table ", seconds, count);
}

void LocalServer::drop(std::int64_t user_id) {
  program_->write_line("drop " + std::to_string(user_id));
}

void LocalServer::kill() { program_->kill(); }

void LocalServer::restart() {
  // The old process must be gone first: `start` launches the new one before it replaces
  // `program_`, and both would want the same ports.
  program_->kill();
  start(api_port_, game_port_);
}

// The client under test

LiveClient::LiveClient(const LocalServer& server, const std::string& data_dir, bool phone,
                       const std::string& game_address, Size window,
                       const std::string& settings_file) {
  LaunchOptions options;
  options.settings_file = settings_file;
  options.data_dir = data_dir;
  options.phone = phone;
  options.api_url = server.api_url();
  options.game_address = game_address.empty() ? server.game_address() : game_address;
  launcher_ = std::make_unique<Launcher>(options);
  display_ = Display::offscreen(launcher_->assets(), int(window.width), int(window.height));
  clock_ = std::make_unique<SteppedClock>(SystemClock().now());
  app_ = launcher_->start(*display_, *clock_);
  driver_ = std::make_unique<Driver>(*app_, *display_, *clock_, kClientSpeed);
  driver_->wait(0.1);
}

LiveClient::~LiveClient() {
  // The driver works on the app, and the app on the display and clock, so they go in that order.
  driver_.reset();
  app_.reset();
}

void LiveClient::run(const std::string& command) {
  const auto answer = driver_->run(command);
  // An answer without "ok" counts as a failure; the test records it and carries on.
  EXPECT_TRUE(answer.value("ok", false)) << command << ": " << answer.dump();
}

bool LiveClient::until(const std::function<bool()>& test, double seconds) {
  // The test runs before the deadline is looked at, so it's tried at least once, and once more
  // after the last frame.
  for (const auto end = after(seconds); !test(); driver_->wait(kFrame)) {
    if (Steady::now() > end) return false;
  }
  return true;
}

bool LiveClient::until(const std::string& path, double seconds) {
  return until([&] { return find(path) != nullptr; }, seconds);
}

bool LiveClient::gone(const std::string& path, double seconds) {
  // True at once for a path that was never there, so wait for it to appear first where that
  // matters.
  return until([&] { return find(path) == nullptr; }, seconds);
}

bool LiveClient::shows(const std::string& text) {
  const auto answer = driver_->run("dump");
  for (const auto& node : answer["nodes"]) {
    if (node.value("text", "") == text) return true;
  }
  return false;
}

void LiveClient::fill(const std::string& path, const std::string& text) {
  run("tap " + path);
  run("type " + text);
}

void LiveClient::shot(const std::string& name) {
  const char* folder = std::getenv("ZEROV_E2E_SHOTS");
  if (folder && *folder) run("shot " + std::string(folder) + "/" + name + ".png");
}

bool LiveClient::new_guest() {
  if (!until("LoginScene.guest_login")) return false;
  run("tap LoginScene.guest_login");
  if (!until("LoginPlayInfo.finish")) return false;
  run("wait 0.5");  // the panel grows in
  run("tap LoginPlayInfo.finish");
  return true;
}

bool LiveClient::skip_tutorial_offer() {
  if (!until("UIGuide.skip")) return false;
  shot("tutorial_offer");
  run("tap UIGuide.skip");
  return gone("UIGuide");
}

bool LiveClient::close_lobby_popups() {
  if (!skip_tutorial_offer()) return false;
  // Then the daily sign-in, and once it is closed the first-purchase offer: each once a login.
  for (const std::string panel : {"LoginReward.bg.close", "UIFirstpay.back.btn_close"}) {
    if (!until(panel)) return false;
    run("wait 0.3");
    run("tap " + panel);
    // The part before the first dot is the panel itself: "UIFirstpay.back.btn_close" gives
    // "UIFirstpay".
    if (!gone(panel.substr(0, panel.find('.')))) return false;
  }
  return true;
}

}  // namespace zerov::e2e
