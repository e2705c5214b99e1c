// Takes the tour at each screen size and writes a screenshot of every stop:
// OUT_DIR/WIDTHxHEIGHT/NN-name.png.

#include <fmt/format.h>

#include <CLI/CLI.hpp>
#include <cstdio>
#include <filesystem>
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

}  // namespace

int main(int argc, char** argv) {
  CLI::App command_line{"Screenshots of every screen of Zerov at three screen sizes"};
  std::string out_dir, only, size;
  command_line.add_option("OUT_DIR", out_dir, "Where the screenshots go")->required();
  command_line.add_option("--only", only, "Saves only the stops whose name holds this");
  command_line.add_option("--size", size, "One size, WxH, instead of the three");
  CLI11_PARSE(command_line, argc, argv);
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
