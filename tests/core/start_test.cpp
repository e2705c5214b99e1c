/*
 * Checks how the start-up seed is derived from a time and how the design size is fitted to a
 * window.
 */
#include <gtest/gtest.h>

#include "core/random.h"
#include "platform/sdl_painter.h"

namespace zerov {
namespace {

TEST(StartUp, SeedIsTheLastSixDigitsOfTheTimeLowestFirst) {
  // The last six digits, 000123, read backwards give 321000.
  EXPECT_EQ(start_seed(1'767'000'123), 321000u);
  EXPECT_EQ(start_seed(1'767'000'120), 21000u) << "a leading zero leaves five digits";
}

TEST(StartUp, DesignIsFittedToTheWidth) {
  struct Case {
    int width, height;
    Size design;
  };
  for (const auto& [width, height, design] :
       {Case{1920, 1080, {1280, 720}}, Case{2160, 1080, {1280, 640}},
        Case{1024, 768, {1280, 960}}}) {
    EXPECT_EQ(Viewport::fitted(width, height).design, design) << width << "x" << height;
  }
}

}  // namespace
}  // namespace zerov
