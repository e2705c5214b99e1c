#include "platform/fonts.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace zerov {
namespace {

constexpr char kInter[] = "res/fonts/system.otf";

// A character that the font lacks is measured, and so drawn, in the first fallback that has it:
// Chinese in the CJK font, emoji in the emoji font; a variation selector after an emoji adds
// nothing of its own.
TEST(Fonts, CharactersTheFontLacksComeFromTheFallbackThatHasThem) {
  const Assets assets(std::filesystem::current_path().string());
  Fonts fonts(assets);
  const auto width = [&](const char* text, const char* font = kInter) {
    return fonts.width(text, {font, 40});
  };
  const double ana = width("Ana");
  const struct {
    const char* text;
    const char* alone;
    const char* font;  // that draws `alone`
  } cases[] = {
      {"Ana龍", "龍", "res/fonts/fallback.ttc"},
      {"Ana\U0001F3B2", "\U0001F3B2", "res/fonts/emoji.ttf"},  // a die
      {"Ana\u2680", "\u2680", "res/fonts/emoji.ttf"},          // the die's face with one pip
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const double borrowed = width(c.alone, c.font);
    EXPECT_GT(borrowed, 10);
    EXPECT_NEAR(width(c.text), ana + borrowed, 0.5);
  }
  // A heart of Inter's own, and the die, each asked for as emoji.
  EXPECT_EQ(width("Ana\u2764\uFE0F"), width("Ana\u2764"));
  EXPECT_EQ(width("Ana\U0001F3B2\uFE0F"), width("Ana\U0001F3B2"));
}

}  // namespace
}  // namespace zerov
