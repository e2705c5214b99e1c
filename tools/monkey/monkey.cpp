#include "tools/monkey/monkey.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <deque>
#include <functional>
#include <set>
#include <thread>

#include "account/login_scene.h"
#include "app/app.h"
#include "engine/log.h"
#include "lobby/menu_scene.h"
#include "platform/display.h"
#include "platform/folders.h"
#include "platform/stand_in_host.h"
#include "platform/store.h"

namespace zerov::monkey {
namespace {

constexpr Seconds kFrame = 1.0 / 40;
constexpr int kDrawEvery = 8;
constexpr int kWindowWidth = 1280;
constexpr int kWindowHeight = 720;
/// Steps between two lines of progress.
constexpr long kProgressEvery = 5000;
/// The steps shown again when a fault is found.
constexpr std::size_t kStepsRecalled = 40;

// The way home: each round waits a little, then tries one way out.
constexpr int kHomeRounds = 60;
constexpr Seconds kHomeRoundWait = 0.5;
/// Every this many rounds the way home waits longer, for a spinner or a slow reply.
constexpr int kLongWaitEvery = 10;
constexpr Seconds kLongWait = 5;
/// Every this many rounds the way home presses back, whatever buttons there are.
constexpr int kBackEvery = 3;

/// Names of the buttons that close a screen or step back, and the table's menu, which holds its
/// way back to the lobby.
const std::set<std::string, std::less<>> kWaysOut = {
    "btn_close", "close", "goback", "btn_back", "btn_return", "btn_backmain1",
    "back",      "skip",  "finish", "ok",       "cancel",     "btn_unfold"};
/// The confirm dialogs, whose both buttons lead on.
const std::set<std::string, std::less<>> kDialogs = {"UICommon", "UICommon1"};

/// Text as players type it: plain, long, in other scripts, and with the characters that records
/// and queries use as separators.
const std::array<std::string_view, 16> kTexts = {
    "hello",
    "Player 7",
    "12345678",
    "a,b,c",
    "x|y|z",
    ",|,|",
    "你好世界",
    "Привет",
    "ñandú café",
    "😀🂡",
    "%00%zz&a=1?b=#",
    "'; DROP TABLE users; --",
    "<b>bold</b>",
    "    ",
    "\t",
    "mail@example.com",
};
constexpr int kLongestText = 400;

// How often each action comes, by weight; typing only into a focused field.
constexpr double kTapWeight = 55;
constexpr double kDragWeight = 8;
constexpr double kTypeWeight = 25;
constexpr double kBackWeight = 9;
constexpr double kWaitWeight = 15;
// The chances within an action.
constexpr double kTapsAnywhere = 0.1;  ///< a point at random, not a node
constexpr double kLongTexts = 0.15;
constexpr double kBackspaces = 0.2;
constexpr double kEnters = 0.3;
constexpr double kLongWaits = 0.05;
constexpr Seconds kShortestWait = 0.1;
constexpr Seconds kUsualWait = 2;
constexpr Seconds kLongestWait = 40;  ///< past the heartbeat and the think time
constexpr double kLongestDrag = 600;  ///< design units, either way on each axis

/// Each transport draws its faults from a stream of its own, and each start of the client from a
/// new one: primes, so that no two seeds share a stream.
constexpr std::uint64_t kHttpStream = 7919;
constexpr std::uint64_t kNetStream = 104729;

/// Its own name and tag, and the names of its named ancestors.
std::string describe(const Node& node) {
  std::string path;
  for (const Node* at = &node; at; at = at->parent()) {
    if (at->name().empty()) continue;
    path = path.empty() ? at->name() : at->name() + "." + path;
  }
  if (node.tag() != 0 && node.tag() != -1) path += fmt::format("#{}", node.tag());
  return path;
}

void visible_nodes(Node& node, const std::function<void(Node&)>& visit) {
  if (!node.visible()) return;
  visit(node);
  for (const auto& child : node.children()) visible_nodes(*child, visit);
}

bool inside(const Node& node, const std::set<std::string, std::less<>>& names) {
  for (const Node* at = node.parent(); at; at = at->parent()) {
    if (names.contains(at->name())) return true;
  }
  return false;
}

bool below(const Node& node, const Node& ancestor) {
  for (const Node* at = &node; at; at = at->parent()) {
    if (at == &ancestor) return true;
  }
  return false;
}

}  // namespace

/// One run of the client's process: killed and started again when the player quits.
struct Monkey::Client {
  Client(const MonkeyOptions& options, Assets& assets, Display& display, SteppedClock& clock,
         int run)
      : audio(assets),
        http(make_curl_http(), clock, options.seed * kHttpStream + run, options.faults),
        net(make_tcp_client(), clock, options.seed * kNetStream + run, options.faults),
        store(options.data_dir + "/store.sqlite") {
    if (options.phone) host = std::make_unique<StandInHost>(options.data_dir);
    Settings settings;
    settings.api_url = options.api_url;
    settings.game_port = options.game_port;
    const Platform platform{display, assets, clock, audio, http, net, store, host.get()};
    app = std::make_unique<App>(platform, AppOptions{settings, options.data_dir});
  }
  ~Client() { app.reset(); }

  SilentAudio audio;
  FaultyHttp http;
  FaultyNet net;
  Store store;
  std::unique_ptr<StandInHost> host;
  std::unique_ptr<App> app;
};

namespace {

/// Faults of our own that the client logged, and the latest steps, for the report.
struct Journal {
  std::vector<std::string> errors;
  std::deque<std::string> steps;
  /// What the latest way home tried.
  std::vector<std::string> home;
};
Journal journal;

}  // namespace

Monkey::Monkey(MonkeyOptions options)
    : options_(std::move(options)),
      random_(options_.seed),
      assets_(package_folder()),
      // One screen for every start of the client, as a phone keeps its own: the pictures are
      // read once.
      display_(Display::offscreen(assets_, kWindowWidth, kWindowHeight)),
      clock_(kStartTime) {
  set_log_sink([verbose = options_.verbose](LogLevel level, std::string_view line) {
    if (level == LogLevel::Error) journal.errors.emplace_back(line);
    if (verbose || level == LogLevel::Error) fmt::print(stderr, "  log: {}\n", line);
  });
}

Monkey::~Monkey() {
  client_.reset();
  set_log_sink({});
}

void Monkey::start_client() {
  client_.reset();
  client_ = std::make_unique<Client>(options_, assets_, *display_, clock_, restarts_++);
  frames(0.1);
}

std::optional<Fault> Monkey::run() {
  journal = {};
  start_client();
  for (step_ = 1; step_ <= options_.steps; ++step_) {
    log_step(act());
    if (step_ % kProgressEvery == 0) {
      fmt::print("zerov-monkey: step {}, {:.0f} s of game time\n", step_, game_time());
      std::fflush(stdout);
    }
    if (auto error = logged_fault()) return Fault{step_, "error logged: " + *error};
    if (client_->app->quitting()) start_client();
    const bool last = step_ == options_.steps;
    if (step_ % options_.check_every == 0 || last) {
      if (!find_way_home()) return Fault{step_, "a screen that cannot be left: " + screen()};
      if (auto error = logged_fault()) return Fault{step_, "error logged: " + *error};
    }
  }
  return std::nullopt;
}

std::string Monkey::act() {
  if (std::bernoulli_distribution(options_.faults.socket_cut)(random_)) {
    client_->net.cut();
    return "cut the socket";
  }
  const bool typing = client_->app->stage().focused_field() != nullptr;
  std::discrete_distribution<int> pick(
      {kTapWeight, kDragWeight, typing ? kTypeWeight : 0.0, kBackWeight, kWaitWeight});
  switch (pick(random_)) {
    case 0: return tap_somewhere();
    case 1: return drag_somewhere();
    case 2: return type_something();
    case 3: return press_back();
    default: return wait_a_while();
  }
}

std::string Monkey::tap_somewhere() {
  const Size screen = client_->app->stage().size();
  const std::vector<Node*> touchable = reachable();
  if (touchable.empty() || std::bernoulli_distribution(kTapsAnywhere)(random_)) {
    const Vec2 point{std::uniform_real_distribution<double>(0, screen.width)(random_),
                     std::uniform_real_distribution<double>(0, screen.height)(random_)};
    tap_at(point);
    return fmt::format("tap at {:.0f} {:.0f}", point.x, point.y);
  }
  Node& node =
      *touchable[std::uniform_int_distribution<std::size_t>(0, touchable.size() - 1)(random_)];
  const std::string name = describe(node);
  tap_at(centre_on_screen(node));
  return "tap " + name;
}

Vec2 Monkey::centre_on_screen(const Node& node) {
  return node.screen_box().intersection({{0, 0}, client_->app->stage().size()}).centre();
}

std::vector<Node*> Monkey::reachable() {
  Stage& stage = client_->app->stage();
  const Rect screen{{0, 0}, stage.size()};
  std::vector<Node*> found;
  visible_nodes(stage.root(), [&](Node& node) {
    if (!node.touch_enabled() || node.screen_box().intersection(screen).empty()) return;
    // Only what a touch there would reach: a panel above hides the lobby's buttons.
    const auto hits = stage.touch().nodes_at(centre_on_screen(node));
    if (std::ranges::any_of(hits, [&](const Handle<>& hit) { return hit.get() == &node; })) {
      found.push_back(&node);
    }
  });
  return found;
}

std::string Monkey::drag_somewhere() {
  const std::vector<Node*> nodes = reachable();
  const Size screen = client_->app->stage().size();
  Vec2 start{screen.width / 2, screen.height / 2};
  std::string name = "the middle";
  if (!nodes.empty()) {
    Node& node = *nodes[std::uniform_int_distribution<std::size_t>(0, nodes.size() - 1)(random_)];
    start = centre_on_screen(node);
    name = describe(node);
  }
  std::uniform_real_distribution<double> distance(-kLongestDrag, kLongestDrag);
  const Vec2 by{distance(random_), distance(random_)};
  Stage& stage = client_->app->stage();
  stage.press(start);
  frames(kFrame);
  constexpr int kMoves = 6;
  for (int move = 1; move <= kMoves; ++move) {
    stage.touch().move(start + by * (double(move) / kMoves));
    frames(kFrame);
  }
  stage.touch().release(start + by);
  frames(kFrame);
  return fmt::format("drag {} by {:.0f} {:.0f}", name, by.x, by.y);
}

std::string Monkey::type_something() {
  std::string text(
      kTexts[std::uniform_int_distribution<std::size_t>(0, kTexts.size() - 1)(random_)]);
  if (std::bernoulli_distribution(kLongTexts)(random_)) {
    std::string longer;
    while (longer.size() < std::size_t(kLongestText)) longer += text + "ab,|国";
    text = longer;
  }
  Stage& stage = client_->app->stage();
  std::string what = fmt::format("type \"{}\"", text.substr(0, 40));
  if (std::bernoulli_distribution(kBackspaces)(random_)) {
    stage.key(Key::Backspace);
    what += " after a backspace";
  }
  stage.type(text);
  if (std::bernoulli_distribution(kEnters)(random_)) {
    stage.key(Key::Enter);
    what += ", then enter";
  }
  frames(kFrame);
  return what;
}

std::string Monkey::press_back() {
  client_->app->stage().key(Key::Back);
  frames(kFrame);
  return "back";
}

std::string Monkey::wait_a_while() {
  const bool long_wait = std::bernoulli_distribution(kLongWaits)(random_);
  const Seconds seconds = std::uniform_real_distribution<Seconds>(
      kShortestWait, long_wait ? kLongestWait : kUsualWait)(random_);
  frames(seconds);
  return fmt::format("wait {:.1f}", seconds);
}

bool Monkey::at_home() {
  const Scene* scene = the<Scenes>().running();
  if (!scene || scene->show_list().empty()) return false;
  const Panel* front = scene->show_list().back().module;
  Panel* home = nullptr;
  for (Panel* candidate :
       {static_cast<Panel*>(&the<MenuScene>()), static_cast<Panel*>(&the<LoginScene>())}) {
    if (front == candidate && candidate->is_up()) home = candidate;
  }
  if (!home) return false;
  // Nothing that takes touches covers it: a spinner or a backdrop of its own.
  const Node* panel = scene->isChild(home->ui_name());
  const Size screen = client_->app->stage().size();
  const auto hits = client_->app->stage().touch().nodes_at({screen.width / 2, screen.height / 2});
  return panel && panel->visible() &&
         (hits.empty() || !hits.front() || below(*hits.front(), *panel));
}

Node* Monkey::way_out(int turn) {
  std::vector<Node*> found = reachable();
  std::erase_if(found, [](const Node* node) {
    const bool dialog_button =
        (node->name() == "btn_look" || node->name() == "btn_shop") && inside(*node, kDialogs);
    return !dialog_button && !kWaysOut.contains(node->name());
  });
  if (found.empty()) return nullptr;
  return found[std::size_t(turn) % found.size()];
}

bool Monkey::find_way_home() {
  journal.home.clear();
  for (int round = 0; round < kHomeRounds; ++round) {
    frames(round % kLongWaitEvery == kLongWaitEvery - 1 ? kLongWait : kHomeRoundWait);
    if (client_->app->quitting()) {
      log_home("the player quit, and starts the client again");
      start_client();
      continue;
    }
    if (at_home()) return true;
    Node* out = round % kBackEvery == kBackEvery - 1 ? nullptr : way_out(round);
    if (out) {
      const std::string name = describe(*out);
      tap_at(centre_on_screen(*out));
      log_home("tap " + name);
    } else {
      client_->app->stage().key(Key::Back);
      log_home("back");
    }
  }
  return false;
}

std::string Monkey::screen() {
  std::string shown;
  if (const Scene* scene = the<Scenes>().running()) {
    for (const auto& entry : scene->show_list()) shown += (shown.empty() ? "" : ", ") + entry.name;
  }
  const Size size = client_->app->stage().size();
  const auto hits = client_->app->stage().touch().nodes_at({size.width / 2, size.height / 2});
  const std::string middle = hits.empty() || !hits.front() ? "nothing" : describe(*hits.front());
  if (!options_.shot.empty()) {
    display_->save_png(client_->app->stage().finish_frame(), options_.shot);
  }
  return fmt::format("panels shown [{}], a touch in the middle reaches {}", shown, middle);
}

void Monkey::frames(Seconds game_time) {
  for (Seconds waited = 0; waited < game_time - kTimeSlack; waited += kFrame) {
    const auto started = std::chrono::steady_clock::now();
    clock_.advance(kFrame);
    client_->app->advance(kFrame);
    // The drawing is most of a frame's cost; every few frames find the faults that it shows.
    if (++frame_ % kDrawEvery == 0) client_->app->draw();
    std::this_thread::sleep_until(started +
                                  std::chrono::duration<Seconds>(kFrame / options_.speed));
  }
}

void Monkey::tap_at(Vec2 point) {
  Stage& stage = client_->app->stage();
  stage.press(point);
  frames(kFrame);
  stage.touch().release(point);
  frames(kFrame);
}

std::optional<std::string> Monkey::logged_fault() {
  if (journal.errors.empty()) return std::nullopt;
  return std::exchange(journal.errors, {}).front();
}

void Monkey::log_step(const std::string& action) {
  const std::string line = fmt::format("step {}: {}", step_, action);
  if (options_.verbose) fmt::print(stderr, "{}\n", line);
  journal.steps.push_back(line);
  if (journal.steps.size() > kStepsRecalled) journal.steps.pop_front();
}

void Monkey::log_home(const std::string& attempt) {
  if (options_.verbose) fmt::print(stderr, "step {}: home: {}\n", step_, attempt);
  journal.home.push_back(attempt);
}

std::vector<std::string> Monkey::recent_steps() const {
  std::vector<std::string> lines(journal.steps.begin(), journal.steps.end());
  if (journal.home.empty()) return lines;
  std::string tried;
  for (const auto& attempt : journal.home) tried += (tried.empty() ? "" : ", ") + attempt;
  lines.push_back(fmt::format("then, on the way home: {}", tried));
  return lines;
}

}  // namespace zerov::monkey
