#include "support/test_app.h"

#include <gtest/gtest.h>

#include <string>

namespace zerov::testing {

void TestApp::tap(std::string_view path) {
  const auto answer = driver().run("tap " + std::string(path));
  EXPECT_TRUE(answer.value("ok", false)) << answer.dump();
}

std::vector<Rect> TestApp::boxes_of(std::initializer_list<const char*> paths) {
  std::vector<Rect> boxes;
  for (const char* path : paths) {
    const Node* node = find(path);
    boxes.push_back(node ? node->screen_box() : Rect{});
  }
  return boxes;
}

void expect_same_places(const std::vector<Rect>& resized, const std::vector<Rect>& built) {
  ASSERT_EQ(resized.size(), built.size());
  for (std::size_t n = 0; n < built.size(); ++n) {
    EXPECT_EQ(resized[n].empty(), built[n].empty()) << n;
    EXPECT_NEAR(resized[n].origin.x, built[n].origin.x, 0.5) << n;
    EXPECT_NEAR(resized[n].origin.y, built[n].origin.y, 0.5) << n;
  }
}

}  // namespace zerov::testing
