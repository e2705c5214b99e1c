// Layout files: styles, repeats, and the one error line that a bad file or picture costs.

#include "engine/layout.h"

#include <gtest/gtest.h>

#include "engine/button.h"
#include "engine/label.h"
#include "engine/scroll_view.h"
#include "engine/stage_fixture.h"

namespace zerov::testing {
namespace {

using LayoutTest = StageTest;

// The button style comes from the shared styles file and "gold" from the menu itself, which builds
// on it. A value set on an item or in its "each" entry wins over the styles.
TEST_F(LayoutTest, StylesAndEachSpareTheRepeats) {
  write_layout("res/ui/styles", R"({"pill": {"type": "button", "picture": "res/box.png",
                                             "size": [120, 40], "font_size": 20}})");
  write_layout("res/ui/menu", R"({
    "size": "screen",
    "styles": {"gold": {"style": ["pill"], "text_color": "#ffd000"}},
    "children": [
      {"style": ["gold"], "name": "item", "at": [0, "100%-50"], "anchor": [0, 1],
       "each": [{"tag": 1, "text": "One"}, {"tag": 2, "text": "Two", "size": [200, 40]}]},
      {"name": "caption", "text": "Hi", "at": ["50%", 10]}
    ]})");
  const auto menu = load("res/ui/menu");
  // The "each" list turns one description into two buttons, and the caption is the third child.
  ASSERT_EQ(menu->children().size(), 3u);
  auto& one = menu->children()[0]->as<Button>();
  auto& two = menu->children()[1]->as<Button>();
  EXPECT_EQ(one.name(), "item");
  EXPECT_EQ(one.tag(), 1);
  EXPECT_EQ(one.text(), "One");
  EXPECT_EQ(one.title().color(), (Color{255, 208, 0}));
  EXPECT_EQ(one.title().style().font.size, 20);
  EXPECT_EQ(one.size(), (Size{120, 40}));
  EXPECT_EQ(two.size(), (Size{200, 40}));
  // The top edge is at 720 - 50 = 670 because the anchor is [0, 1]. Taking off the height of 40
  // gives the lower edge, 630.
  EXPECT_EQ(one.screen_box().origin, (Vec2{0, 720 - 50 - 40}));
  const auto& caption = menu->child<Label>("caption");
  EXPECT_EQ(caption.position(), (Vec2{640, 10}));
}

// A bad file still yields a node, but an empty one: a single wrong key in a child leaves the root
// without children.
TEST_F(LayoutTest, BadFileCostsOneErrorLineWithItsPath) {
  struct Case {
    const char* json;  // null: no file at all
    const char* error;
  };
  const Case cases[] = {
      {nullptr, "no such file"},
      {R"({"children": [)", "parse error"},
      {R"({"children": [{"name": "a", "colour": "#ffffff"}]})", R"(unknown key "colour")"},
      // Keys that only another kind of node knows.
      {R"({"type": "list", "picture": "res/box.png"})", R"(unknown key "picture")"},
      {R"({"type": "image", "text": "Hi"})", R"(unknown key "text")"},
      {R"({"type": "node", "gap": 4})", R"(unknown key "gap")"},
      {R"({"type": "sprite"})", "unknown value"},
      {R"({"style": ["nowhere"]})", "nowhere"},
      {R"({"size": ["40", 10]})", R"("40")"},
      {R"({"at": ["5x0%", 10]})", R"("5x0%")"},
      {R"({"color": "#fff"})", R"("#fff")"},
      {R"({"color": "fff000"})", R"("fff000")"},
  };
  int number = 0;
  for (const Case& c : cases) {
    // A path of its own for each case, so that the error line can be matched to the file that
    // caused it.
    const std::string path = "res/ui/broken" + std::to_string(++number);
    SCOPED_TRACE(path);
    if (c.json) write_layout(path, c.json);
    auto& errors = expect_errors();
    // Starts each case from nothing, so that the count below concerns this file alone.
    errors.clear();
    const auto node = load(path);
    ASSERT_NE(node, nullptr);
    EXPECT_TRUE(node->children().empty());
    EXPECT_EQ(errors.size(), 1u);
    // The expectation above does not stop the test, so an empty list has to be skipped before its
    // first line is read.
    if (errors.empty()) continue;
    EXPECT_NE(errors[0].find(path), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find(c.error), std::string::npos) << errors[0];
  }
}

TEST_F(LayoutTest, MissingPictureLogsItsPathAndShowsNothing) {
  const auto& errors = expect_errors();
  write_layout("res/ui/pictures", R"({"children": [{"picture": "res/gone.png"}]})");
  const auto node = load("res/ui/pictures");
  EXPECT_EQ(errors, std::vector<std::string>{"missing or broken picture: res/gone.png"});
  // Unlike a mistake in the layout, a missing picture does not cost the node: the child is there,
  // with no picture set.
  EXPECT_EQ(node->children().at(0)->picture(), "");
}

// Lengths stay tied to the parent after loading: "100%-20" is 380 in a width of 400 and 580 in a
// width of 600.
TEST_F(LayoutTest, LengthsFollowTheParentsGrowth) {
  write_layout("res/ui/grow", R"({"size": [400, 300], "children": [
    {"name": "bar", "size": ["100%-20", 40], "at": ["50%", "100%"], "anchor": [0.5, 1]}]})");
  const auto root = load("res/ui/grow");
  Node& bar = root->child("bar");
  EXPECT_EQ(bar.size(), (Size{380, 40}));
  // No frame is stepped before the checks, so the resize itself has to bring the child's size and
  // position up to date.
  root->set_size({600, 500});
  EXPECT_EQ(bar.size(), (Size{580, 40}));
  EXPECT_EQ(bar.position(), (Vec2{300, 500}));
}

}  // namespace
}  // namespace zerov::testing
