// Takes the tour at each screen size and writes a screenshot of every stop:
// OUT_DIR/WIDTHxHEIGHT/NN-name.png. With --resize-check it writes none: it takes the tour once
// at each size, and once more at another size, resized to that size at every stop and back, and
// tells where a resized screen differs from the one built at the size; with --while-moving the
// resize comes while each stop's panel still comes in.

#include <fmt/format.h>

#include <CLI/CLI.hpp>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <utility>
#include <vector>

#include "tools/tour/tour.h"

namespace {

using namespace zerov;

/// The widest, the flattest and the tallest of the screens the design fits.
constexpr Size kSizes[] = {{1280, 720}, {1280, 640}, {1024, 768}};

/// Takes the tour once; the number of stops that failed.
int take_tour(Size size, const std::string& out_dir, const std::string& only) {
  const std::string folder = fmt::format("{}/{}x{}", out_dir, size.width, size.height);
  std::filesystem::create_directories(folder);
  tour::TourClient client(size);
  int failed = 0, number = 0;
  for (const tour::Stop& stop : tour::stops()) {
    ++number;
    if (!client.go(stop)) ++failed;
    if (!only.empty() && stop.name.find(only) == std::string::npos) continue;
    const std::string file = fmt::format("{}/{:02}-{}.png", folder, number, stop.name);
    const auto answer = client.driver().run("shot " + file);
    if (!answer.value("ok", false)) std::fprintf(stderr, "cannot write %s\n", file.c_str());
  }
  return failed;
}

/// Where every visible node lies on the screen, and its text, by its path; same-named siblings
/// are counted.
using Places = std::map<std::string, std::pair<Rect, std::string>>;

void place_nodes(const Node& node, const std::string& path, Places& into) {
  if (!node.visible()) return;
  into[path] = {node.screen_box(), node.text()};
  std::map<std::string, int> seen;
  for (const auto& child : node.children()) {
    const int count = seen[child->name()]++;
    place_nodes(*child, fmt::format("{}.{}#{}", path, child->name(), count), into);
  }
}

Places places(tour::TourClient& client) {
  Places found;
  place_nodes(client.app().stage().root(), "", found);
  return found;
}

bool same_place(const Rect& a, const Rect& b) {
  constexpr double kSlack = 1.5;  // design units
  return std::abs(a.origin.x - b.origin.x) <= kSlack &&
         std::abs(a.origin.y - b.origin.y) <= kSlack &&
         std::abs(a.size.width - b.size.width) <= kSlack &&
         std::abs(a.size.height - b.size.height) <= kSlack;
}

/// The places of the nodes that stand still over a moment from now.
Places still_places(tour::TourClient& client) {
  Places first = places(client);
  client.driver().run("wait 0.3");
  const Places later = places(client);
  std::erase_if(first, [&](const auto& entry) {
    const auto there = later.find(entry.first);
    return there == later.end() || !same_place(entry.second.first, there->second.first);
  });
  return first;
}

std::string size_text(Size size) { return fmt::format("{}x{}", size.width, size.height); }

/// The tour built at `built` and resized at every stop to `target`, against the tour built at
/// `target`; the number of nodes found elsewhere. Only what both tours show alike is compared:
/// nodes of the same text that stood still over a moment of the built tour (no rows that the
/// server fills differently, no animation, no seat whose player acted otherwise). `moving`: the
/// resize comes 0.1 s after each stop's panel appears, while it still slides or grows in, and the
/// stop is compared once it has settled, where it stands still too.
int check_resize(Size built, Size target, bool moving) {
  std::vector<Places> expected;
  {
    tour::TourClient client(target);
    for (const tour::Stop& stop : tour::stops()) {
      client.go(stop);
      expected.push_back(still_places(client));
    }
  }
  tour::TourClient client(built);
  int misplaced = 0;
  std::size_t number = 0;
  bool resized = false;
  if (moving) {
    client.set_while_moving([&] {
      if (!std::exchange(resized, true)) client.driver().run("size " + size_text(target));
    });
  }
  for (const tour::Stop& stop : tour::stops()) {
    resized = false;
    client.go(stop);
    if (!resized) client.driver().run("size " + size_text(target));
    // Settled after a resize on the way, it too is compared only where it stands still.
    const Places found = resized ? still_places(client) : places(client);
    client.driver().run("size " + size_text(built));
    for (const auto& [path, place] : found) {
      const auto there = expected[number].find(path);
      if (there == expected[number].end() || place.second != there->second.second) continue;
      const Rect& box = place.first;
      const Rect& built_box = there->second.first;
      if (same_place(box, built_box)) continue;
      ++misplaced;
      std::printf(
          "%s -> %s, %s: %s at (%.0f, %.0f, %.0f x %.0f), built (%.0f, %.0f, %.0f x %.0f)\n",
          size_text(built).c_str(), size_text(target).c_str(), stop.name.c_str(), path.c_str(),
          box.origin.x, box.origin.y, box.size.width, box.size.height, built_box.origin.x,
          built_box.origin.y, built_box.size.width, built_box.size.height);
    }
    ++number;
  }
  return misplaced;
}

Size parse_size(const std::string& text) {
  int width = 0, height = 0;
  if (std::sscanf(text.c_str(), "%dx%d", &width, &height) != 2 || width < 64 || height < 64) {
    throw std::runtime_error("a size is WxH: " + text);
  }
  return Size(width, height);
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App command_line{"Screenshots of every screen of Zerov at three screen sizes"};
  std::string out_dir, only, size;
  command_line.add_option("OUT_DIR", out_dir, "Where the screenshots go")->required();
  command_line.add_option("--only", only, "Saves only the stops whose name holds this");
  command_line.add_option("--size", size, "One size, WxH, instead of the three");
  std::string resize_from;
  command_line.add_option("--resize-check", resize_from,
                          "Builds each screen at this size, WxH, resizes it to the others and "
                          "compares; saves no screenshot");
  bool while_moving = false;
  command_line.add_flag("--while-moving", while_moving,
                        "With --resize-check: resizes 0.1 s after each panel appears, while it "
                        "still moves in, and compares once it has settled");
  CLI11_PARSE(command_line, argc, argv);
  if (!resize_from.empty()) {
    try {
      const Size built = parse_size(resize_from);
      std::vector<Size> targets(std::begin(kSizes), std::end(kSizes));
      if (!size.empty()) targets = {parse_size(size)};
      int misplaced = 0;
      for (const Size target : targets) misplaced += check_resize(built, target, while_moving);
      if (misplaced) std::fprintf(stderr, "zerov-screens: %d nodes misplaced\n", misplaced);
      return misplaced ? 1 : 0;
    } catch (const std::exception& error) {
      std::fprintf(stderr, "zerov-screens: %s\n", error.what());
      return 1;
    }
  }
  std::vector<Size> sizes(std::begin(kSizes), std::end(kSizes));
  if (!size.empty()) {
    int width = 0, height = 0;
    if (std::sscanf(size.c_str(), "%dx%d", &width, &height) != 2 || width < 64 || height < 64) {
      std::fprintf(stderr, "zerov-screens: --size takes WxH\n");
      return 2;
    }
    sizes = {Size(width, height)};
  }
  int failed = 0;
  try {
    for (const Size window : sizes) failed += take_tour(window, out_dir, only);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "zerov-screens: %s\n", error.what());
    return 1;
  }
  if (failed) std::fprintf(stderr, "zerov-screens: %d stops not reached\n", failed);
  return failed ? 1 : 0;
}
