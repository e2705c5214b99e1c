#pragma once

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/files.h"
#include "engine/log.h"
#include "engine/stage.h"
#include "platform/scratch_folder.h"

namespace zerov::testing {

/// A canvas that knows a few pictures, measures text by its characters and keeps the last list.
class FakeCanvas : public Canvas {
 public:
  static constexpr Size kScreen{1280, 720};
  /// Every character is this share of the font size wide.
  static constexpr double kCharacterWidth = 0.5;

  std::map<std::string, Size> pictures{
      {"res/box.png", {100, 50}}, {"a.png", {10, 10}}, {"b.png", {10, 10}}};
  DrawList drawn;

  Size design_size() const override { return kScreen; }
  std::optional<Size> picture_size(const std::string& path) override {
    const auto found = pictures.find(path);
    return found == pictures.end() ? std::nullopt : std::optional(found->second);
  }
  double text_width(std::string_view line, const Font& font) override;
  void draw(const DrawList& list) override { drawn = list; }
  void reload() override {}
  void reload_picture(const std::string&) override {}
};

/// A stage over the fake canvas, with layouts read from a scratch folder and a virtual clock.
class StageTest : public ::testing::Test {
 protected:
  static constexpr Seconds kFrame = 1.0 / 40;

  StageTest();

  /// Runs one frame of `elapsed` game time: time, then freeing and drawing.
  void frame(Seconds elapsed = kFrame);
  /// Runs frames for that much game time.
  void wait(Seconds seconds);

  /// Places `node` on the scene with its bottom left corner at `corner`.
  template <class T>
  T& place(std::unique_ptr<T> node, Vec2 corner) {
    node->set_anchor({0, 0});
    node->set_position(corner);
    return scene().add(std::move(node));
  }
  Node& scene() { return *stage.scene(); }

  void press(Vec2 point) { stage.press(point); }
  /// Moves the finger in steps of one frame each, as a hand does.
  void move(Vec2 from, Vec2 to, int steps = 5);
  void release(Vec2 point) { stage.touch().release(point); }
  void tap(Vec2 point);
  void tap(const Node& node) { tap(node.screen_box().centre()); }

  /// Writes a layout file under its asset path, such as "res/ui/test".
  void write_layout(const std::string& path, std::string_view json);
  /// Collects the error lines instead of failing on them.
  std::vector<std::string>& expect_errors();

  ScratchFolder folder;
  Assets assets{folder.path()};
  FakeCanvas canvas;
  Stage stage{canvas, assets};

 private:
  std::vector<std::string> errors_;
};

}  // namespace zerov::testing
