/*
 * Runs scripted taps and box lookups as gtest checks, and compares where nodes end up after a
 * resize. The resize check takes its expected box from a client built at the target size, then
 * passes it with the resized client's box to the list comparison.
 */
#include "support/test_app.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

namespace zerov::testing {

void TestApp::tap(std::string_view path) {
  const auto answer = driver().run("tap " + std::string(path));
  EXPECT_TRUE(answer.value("ok", false)) << answer.dump();
}

std::vector<Rect> TestApp::boxes_of(std::initializer_list<const char*> paths) {
  std::vector<Rect> boxes;
  for (const char* path : paths) {
    const Node* node = find(path);
    // A path with no node still adds an entry, so box n belongs to path n.
    boxes.push_back(node ? node->screen_box() : Rect{});
  }
  return boxes;
}

void expect_same_places(const std::vector<Rect>& resized, const std::vector<Rect>& built) {
  // Stops here on unequal lengths, since the loop indexes both lists by the length of built.
  ASSERT_EQ(resized.size(), built.size());
  for (std::size_t n = 0; n < built.size(); ++n) {
    EXPECT_EQ(resized[n].empty(), built[n].empty()) << n;
    // Only the origin is compared, to within half a unit; a differing width or height passes.
    EXPECT_NEAR(resized[n].origin.x, built[n].origin.x, 0.5) << n;
    EXPECT_NEAR(resized[n].origin.y, built[n].origin.y, 0.5) << n;
  }
}

void expect_resize_while_coming_in(const std::function<void(TestApp&)>& open, const char* path) {
  constexpr Seconds kMoving = 0.1, kSettled = 1;
  for (const auto& [width, height] : {std::pair{1024, 768}, std::pair{1280, 640}}) {
    SCOPED_TRACE(::testing::Message() << path << " resized to " << width << "x" << height);
    Rect built;
    {
      // This client is gone before the next is made; only its box outlives the block.
      TestApp client({}, false, width, height);
      open(client);
      client.wait(kSettled);
      built = client.at(path).screen_box();
    }
    TestApp client;
    open(client);
    client.wait(kMoving);
    client.display().resize(width, height);
    client.wait(kSettled);
    expect_same_places({client.at(path).screen_box()}, {built});
  }
}

}  // namespace zerov::testing
