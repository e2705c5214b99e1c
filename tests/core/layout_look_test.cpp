// What every screen's layout draws alike, read from the built layouts.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "engine/button.h"
#include "engine/label.h"
#include "engine/layout.h"
#include "support/test_app.h"

namespace zerov {
namespace {

constexpr char kGold[] = "res/common/btn_gold.png";

/// Dark enough to read on the gold picture, as its other buttons' text is.
bool dark(Color colour) { return 0.299 * colour.r + 0.587 * colour.g + 0.114 * colour.b < 100; }

// A gold button's text is dark whether code sets its own title or the layout gives it a label.
TEST(LayoutLook, EveryGoldButtonWritesItsTitleAndItsLabelsDark) {
  testing::TestApp client;
  int gold = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator("res/ui")) {
    std::filesystem::path path = entry.path();
    if (path.extension() != ".json" || path.parent_path() == "res/ui") continue;
    const std::string name = path.replace_extension().string();
    const std::unique_ptr<Node> root = load(name);
    ASSERT_TRUE(root) << name;
    const std::function<void(Node&, const std::string&)> visit = [&](Node& node,
                                                                     const std::string& at) {
      if (auto* button = dynamic_cast<Button*>(&node); button && button->picture() == kGold) {
        ++gold;
        EXPECT_TRUE(dark(button->title().color())) << at;
        for (const auto& child : node.children()) {
          if (dynamic_cast<Label*>(child.get())) {
            EXPECT_TRUE(dark(child->color())) << at << "." << child->name();
          }
        }
      }
      for (const auto& child : node.children()) visit(*child, at + "." + child->name());
    };
    visit(*root, name);
  }
  EXPECT_GT(gold, 20);
}

}  // namespace
}  // namespace zerov
