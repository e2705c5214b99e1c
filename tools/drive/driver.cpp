/*
 * Drives the app by one-line text commands and answers each with a JSON object whose "ok" field
 * tells success. Commands that act on a node resolve a dotted path against the stage, then feed
 * touches at the node's centre. Time moves only through frame(), which steps the clock and the app
 * by a fixed amount, draws, and then sleeps to hold the chosen speed. Input therefore takes effect
 * over the frames run after it.
 */
#include "tools/drive/driver.h"

#include <time.h>

#include <charconv>
#include <chrono>
#include <sstream>
#include <thread>
#include <utility>

namespace zerov {
namespace {

using nlohmann::json;

constexpr Seconds kFrame = 1.0 / 40;
constexpr Seconds kDefaultUntil = 5;
constexpr int kDragSteps = 8;

json failure(std::string error) { return {{"ok", false}, {"error", std::move(error)}}; }
json success() { return {{"ok", true}}; }

struct Step {
  std::string name;
  int tag = -1;  ///< -1: any
};

// Splits at dots and reads an optional tag after '#': "panel.card#3" gives {panel, -1} and {card,
// 3}. A tag that is no number leaves -1, which matches any tag. An empty path still gives one
// step, with an empty name.
std::vector<Step> parse_path(std::string_view path) {
  std::vector<Step> steps;
  std::size_t start = 0;
  while (start <= path.size()) {
    const std::size_t end = std::min(path.find('.', start), path.size());
    std::string_view part = path.substr(start, end - start);
    Step step;
    if (const auto hash = part.find('#'); hash != std::string_view::npos) {
      const std::string_view number = part.substr(hash + 1);
      std::from_chars(number.data(), number.data() + number.size(), step.tag);
      part = part.substr(0, hash);
    }
    step.name = part;
    steps.push_back(step);
    start = end + 1;
  }
  return steps;
}

bool matches(const Node& node, const Step& step) {
  return node.name() == step.name && (step.tag == -1 || node.tag() == step.tag);
}

/// Depth first, in drawing order, through visible nodes only.
Node* first_below(const Node& parent, const Step& step) {
  for (const auto& child : parent.children()) {
    if (!child->visible()) continue;
    if (matches(*child, step)) return child.get();
    if (Node* found = first_below(*child, step)) return found;
  }
  return nullptr;
}

/// The names of the named nodes from the root down to `node`.
std::string path_of(const Node& node) {
  std::string path;
  for (const Node* at = &node; at; at = at->parent()) {
    if (at->name().empty()) continue;
    path = path.empty() ? at->name() : at->name() + "." + path;
  }
  return path;
}

// A hidden node ends the descent, so its whole subtree is left out.
void list_nodes(const Node& node, json& nodes) {
  if (!node.visible()) return;
  const Rect box = node.screen_box();
  nodes.push_back({{"path", path_of(node)},
                   {"tag", node.tag()},
                   {"text", node.text()},
                   {"picture", node.picture()},
                   {"box", {box.origin.x, box.origin.y, box.size.width, box.size.height}}});
  for (const auto& child : node.children()) list_nodes(*child, nodes);
}

std::pair<std::string_view, std::string_view> first_word(std::string_view line) {
  const auto space = line.find(' ');
  if (space == std::string_view::npos) return {line, {}};
  return {line.substr(0, space), line.substr(space + 1)};
}

}  // namespace

// CPU time of the calling thread: sleeping and the work of other threads do not count.
Seconds thread_cpu_seconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

Driver::Driver(App& app, Display& display, SteppedClock& clock, double speed)
    : app_(app), display_(display), clock_(clock), speed_(speed > 0 ? speed : 1) {}

void Driver::frame() {
  const auto started = std::chrono::steady_clock::now();
  const Seconds work_started = thread_cpu_seconds();
  clock_.advance(kFrame);
  app_.advance(kFrame);
  const Seconds advanced = thread_cpu_seconds();
  // A draw that makes textures is left out of the measure, and only the advance counts for that
  // frame. Otherwise one-time loading would pass for the slowest frame.
  const long textures_before = display_.textures_made();
  app_.draw();
  const bool warm = display_.textures_made() == textures_before;
  const Seconds worked = (warm ? thread_cpu_seconds() : advanced) - work_started;
  slowest_frame_ = std::max(slowest_frame_, worked);
  // At speed 2 a frame of 0.025 s lasts 0.0125 s of real time. A frame that overran its share does
  // not sleep.
  std::this_thread::sleep_until(started + std::chrono::duration<Seconds>(kFrame / speed_));
}

void Driver::wait(Seconds game_time) {
  // Whole frames only: 0.5 s runs 20 of them. The slack keeps the rounding error of the repeated
  // sum from adding one more.
  for (Seconds waited = 0; waited < game_time - kTimeSlack; waited += kFrame) frame();
}

// Reading resets the maximum, so each call covers the frames since the last one.
Seconds Driver::take_slowest_frame() { return std::exchange(slowest_frame_, 0); }

Node* Driver::find(std::string_view path) {
  Node* at = &app_.stage().root();
  for (const Step& step : parse_path(path)) {
    // Each step may match at any depth below the previous match. The first match is final: if a
    // later step fails beneath it, no other candidate is tried.
    at = first_below(*at, step);
    if (!at) return nullptr;
  }
  return at->visible_in_tree() ? at : nullptr;
}

json Driver::tap(std::string_view path) {
  Node* node = find(path);
  if (!node) return failure("not visible: " + std::string(path));
  // The point is taken before any frame runs, and the node is not touched afterwards, since the
  // app may remove it in response to the press.
  const Vec2 centre = node->screen_box().centre();
  app_.stage().press(centre);
  frame();
  app_.stage().touch().release(centre);
  frame();
  return success();
}

json Driver::drag(std::string_view path, double dx, double dy) {
  Node* node = find(path);
  if (!node) return failure("not visible: " + std::string(path));
  const Vec2 start = node->screen_box().centre();
  app_.stage().press(start);
  frame();
  // The way is cut into eight moves with a frame after each, so the app sees a gradual drag: 400
  // units go in steps of 50.
  for (int step = 1; step <= kDragSteps; ++step) {
    app_.stage().touch().move(start + Vec2(dx, dy) * (double(step) / kDragSteps));
    frame();
  }
  app_.stage().touch().release(start + Vec2(dx, dy));
  frame();
  return success();
}

// The limit is in real seconds, unlike that of wait(). The node is looked for before the deadline
// is checked, so one already visible succeeds even with a limit of zero.
json Driver::until(std::string_view path, Seconds real_limit) {
  const auto deadline =
      std::chrono::steady_clock::now() + std::chrono::duration<Seconds>(real_limit);
  while (!find(path)) {
    if (std::chrono::steady_clock::now() > deadline) {
      return failure("not visible after " + std::to_string(real_limit) +
                     " s: " + std::string(path));
    }
    frame();
  }
  return success();
}

json Driver::dump(std::string_view path) {
  Node* node = path.empty() ? &app_.stage().root() : find(path);
  if (!node) return failure("not visible: " + std::string(path));
  json nodes = json::array();
  list_nodes(*node, nodes);
  return {{"ok", true}, {"nodes", std::move(nodes)}};
}

json Driver::run(std::string_view line) {
  // tap, type, dump and shot take the whole rest of the line, spaces included; the other commands
  // with arguments split it at white space.
  const auto [command, rest] = first_word(line);
  std::istringstream words{std::string(rest)};
  if (command == "tap") return tap(rest);
  if (command == "drag") {
    std::string path;
    double dx = 0, dy = 0;
    if (!(words >> path >> dx >> dy)) return failure("usage: drag PATH DX DY");
    return drag(path, dx, dy);
  }
  if (command == "type") {
    app_.stage().type(rest);
    frame();
    return success();
  }
  if (command == "back") {
    app_.stage().key(Key::Back);
    frame();
    return success();
  }
  if (command == "wait") {
    Seconds seconds = 0;
    if (!(words >> seconds) || seconds < 0) return failure("usage: wait SECONDS");
    wait(seconds);
    return success();
  }
  if (command == "until") {
    std::string path;
    Seconds limit = kDefaultUntil;
    if (!(words >> path)) return failure("usage: until PATH [SECONDS]");
    // Without a second word the read fails and leaves the default of 5 s.
    words >> limit;
    return until(path, limit);
  }
  if (command == "dump") return dump(rest);
  if (command == "size") {
    int width = 0, height = 0;
    char by = 0;
    // For "1280x720" the first number stops at the 'x', which goes into `by`.
    if (!(words >> width >> by >> height) || by != 'x' || width < 64 || height < 64) {
      return failure("usage: size WxH");
    }
    display_.resize(width, height);
    frame();
    return success();
  }
  if (command == "shot") {
    if (rest.empty()) return failure("usage: shot FILE");
    if (!display_.save_png(app_.stage().finish_frame(), std::string(rest))) {
      return failure("cannot write " + std::string(rest));
    }
    return success();
  }
  return failure("unknown command: " + std::string(command));
}

}  // namespace zerov
