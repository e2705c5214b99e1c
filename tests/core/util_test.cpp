/*
 * Checks the stamps on log lines and three screen helpers: the chip shower, the loading sign and
 * the shrinking of wide labels. The screen tests share a fixture whose canvas has fixed measures,
 * so expected widths can be worked out by hand, and time moves only when a test steps frames.
 */
#include "core/util.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <vector>

#include "core/logging.h"
#include "engine/files.h"
#include "engine/label.h"
#include "engine/log.h"
#include "engine/stage.h"

namespace zerov {
namespace {

using testing::MatchesRegex;

TEST(Logging, StampsLinesAndKeepsPercentSigns) {
  std::vector<std::string> lines;
  set_log_sink([&](LogLevel, std::string_view line) { lines.emplace_back(line); });
  cclog("%d chips to %s", 5, "Ann");
  cclog("100% sure");
  _log("50% off");
  release_log("x");
  cclogtojava("off the phone %s", "too");

  constexpr char kStamp[] = "[0-9]{4}-[0-9]{2}-[0-9]{2} [0-9]{2}:[0-9]{2}:[0-9]{2}    ";
  // Must stop the test on a mismatch, as the lines are indexed below.
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_EQ(lines[0], "5 chips to Ann");
  EXPECT_EQ(lines[1], "100% sure");
  EXPECT_THAT(lines[2], MatchesRegex(std::string(kStamp) + "50% off"));
  EXPECT_THAT(lines[3], MatchesRegex(std::string("\n\n") + kStamp + "x"));
  EXPECT_EQ(lines[4], "off the phone too");
}

/// Every text 10 units a byte, every picture 50 by 50.
class MeasuringCanvas : public Canvas {
 public:
  Size design_size() const override { return {1280, 720}; }
  std::optional<Size> picture_size(const std::string&) override { return Size{50, 50}; }
  double text_width(std::string_view line, const Font&) override { return 10.0 * line.size(); }
  void draw(const DrawList&) override {}
  void reload() override {}
  void reload_picture(const std::string&) override {}
};

/// The built res/, with the shared styles that layouts need.
class Screen : public testing::Test {
 protected:
  Screen() {
    // The empty style sheet has to be written and overlaid before a test builds anything from a
    // layout.
    write_file(styles_ + "/res/ui/styles.json", "{}");
    assets_.overlay(styles_);
    stage_.run_scene(std::make_unique<Node>(), {});
    stage_.advance(0);
  }
  ~Screen() override { std::filesystem::remove_all(styles_); }

  void run_for(Seconds time) {
    // 1/40 is not exact in binary, so rounding may add a frame. Tests should leave some slack and
    // not count frames.
    for (Seconds ran = 0; ran < time; ran += kFrame) {
      stage_.advance(kFrame);
      stage_.finish_frame();
    }
  }

  Node& scene() { return *stage_.scene(); }

  static constexpr Seconds kFrame = 1.0 / 40;
  std::string styles_ = std::filesystem::temp_directory_path() /
                        ("zerov-styles-" + std::to_string(::getpid()) + "-" +
                         testing::UnitTest::GetInstance()->current_test_info()->name());
  MeasuringCanvas canvas_;
  Assets assets_{"."};
  Stage stage_{canvas_, assets_};
};

TEST_F(Screen, ChipShowerShowsTheAmountThenGoesByItself) {
  const struct {
    std::optional<std::int64_t> amount;
    const char* text;
  } cases[] = {{25000, "+25K"}, {0, ""}, {std::nullopt, ""}, {-3, ""}};
  for (const auto& [amount, text] : cases) {
    BonusAnimalScene(amount);
    ASSERT_EQ(scene().children().size(), 1u);
    Node& layer = *scene().children().back();
    EXPECT_EQ(layer.size(), stage_.size());
    EXPECT_FALSE(layer.touch_enabled());
    // Zero, absent and negative amounts show no text, but the shower itself still runs.
    EXPECT_EQ(layer.children().front()->text(), text);
    run_for(1);
    EXPECT_EQ(layer.children().size(), 3u) << "the second shower has started";
    // The layer is destroyed during this run, so `layer` must not be used after it.
    run_for(3);
    EXPECT_TRUE(scene().children().empty()) << "the layer has removed itself";
  }
}

TEST_F(Screen, LoadingSignTurnsUntilDeleted) {
  Node& panel = scene().emplace<Node>();
  panel.emplace<Node>().set_name("loading");
  Node& sign = *panel.get_child("loading");
  sign.set_visible(false);
  showLoading(&panel);
  // Shown twice and deleted once: the calls do not add up, and a single deleteLoading() stops the
  // sign.
  showLoading(&panel);
  run_for(0.5);
  EXPECT_TRUE(sign.visible());
  EXPECT_GT(sign.rotation(), 0);
  deleteLoading(&panel);
  const double stopped = sign.rotation();
  run_for(0.5);
  EXPECT_FALSE(sign.visible());
  EXPECT_EQ(sign.rotation(), stopped);
  // Neither a null panel nor a name that no child has may cause a failure.
  showLoading(nullptr);
  showLoading(&panel, "none");
}

TEST_F(Screen, UpdateScaleOnlyShrinks) {
  Label& wide = scene().emplace<Label>(std::string(30, 'a'), 24);
  updateScale(wide, 200);
  // Thirty letters at 10 units are 300 wide and shrink to 200; fifteen are 150 and keep their
  // scale.
  EXPECT_DOUBLE_EQ(wide.scale().x, 200.0 / 300);
  Label& narrow = scene().emplace<Label>(std::string(15, 'a'), 24);
  updateScale(narrow, 200);
  EXPECT_DOUBLE_EQ(narrow.scale().x, 1);
}

}  // namespace
}  // namespace zerov
