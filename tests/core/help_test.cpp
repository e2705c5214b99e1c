/*
 * Tests the help text from its markup to the screen. The first two tests call the cutting and
 * parameter functions directly, writing each segment as a short string to compare. The others open
 * the shared viewer in a test app and read its title, rows and fonts from the nodes it built.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "core/help_markup.h"
#include "core/scene.h"
#include "core/texts.h"
#include "core/ui_help_and_explain.h"
#include "core/util.h"
#include "engine/label.h"
#include "engine/scroll_view.h"
#include "support/test_app.h"

namespace zerov {
namespace {

using enum HelpToken;

/// A segment as text: its text, then its commands and their parameters.
std::string spelled(const HelpSegment& segment) {
  // Indexed by the value of the HelpToken, so the names must stay in the order of the enumerators.
  static const char* kNames[] = {"T", "sT", "n", "P", "F"};
  std::string out = "[" + segment.text + "]";
  for (const HelpCommand& command : segment.commands) {
    out += kNames[static_cast<int>(command.token)];
    if (!command.parameters.empty()) {
      out += "(";
      // The ";" after each parameter shows where the text was split: "(0xffff0000,40)" must come
      // out as "(0xffff0000;40;)".
      for (const std::string& parameter : command.parameters) out += parameter + ";";
      out += ")";
    }
  }
  return out;
}

std::vector<std::string> cut(std::string_view text) {
  std::vector<std::string> out;
  for (const HelpSegment& segment : meke_right_str(text)) out.push_back(spelled(segment));
  return out;
}

TEST(HelpMarkup, CutsTextIntoSegments) {
  struct Case {
    std::string text;
    std::vector<std::string> segments;
  };
  const std::string ninety_seven(97, 'p');
  // A command closes the text before it, and commands that follow each other directly share a
  // segment, as in "abc/n/n". A command with no text before it is dropped, as in "/TTitle". What
  // remains at the end, even nothing, gets a space and an n. Parameters count only if the bracket
  // follows the command at once, so "/F (a,b)" leaves the bracket in the text.
  const Case cases[] = {
      {"Title/TRule one/sTRule two/sT", {"[Title]T", "[Rule one]sT", "[Rule two]sT", "[ ]n"}},
      {"/TTitle", {"[Title ]n"}},
      {"abc/n/n", {"[abc]nn", "[ ]n"}},
      {"a/F(0xffff0000,40)b/n", {"[a]F(0xffff0000;40;)", "[b]n", "[ ]n"}},
      {"x/P(res/temp/loading.png,2,2)y", {"[x]P(res/temp/loading.png;2;2;)", "[y ]n"}},
      {"q/F (a,b)", {"[q]F", "[ (a,b) ]n"}},
      {"a/F(" + ninety_seven + ")", {"[a]F(" + ninety_seven + ";)", "[ ]n"}},
      {"", {"[ ]n"}},
  };
  for (const auto& [text, segments] : cases) EXPECT_EQ(cut(text), segments) << text;
}

TEST(HelpMarkup, ReadsNumbersAndGivenParameters) {
  // Spaces around a number are accepted. "nan", "inf" and "-1e999", which is too large for a
  // double, are refused like "x", so no such value reaches the layout.
  const std::vector<std::string> parameters{" 2 ", "x", "0", "", "nan", "inf", "-1e999"};
  EXPECT_EQ(help_number(parameters, 0), 2);
  for (const std::size_t index : {1, 4, 5, 6}) {
    EXPECT_EQ(help_number(parameters, index), std::nullopt) << parameters[index];
  }
  EXPECT_EQ(help_given(parameters, 1), "x");
  EXPECT_EQ(help_given(parameters, 2), std::nullopt) << "\"0\" counts as not given";
  // An index past the end counts as not given instead of reading outside the list.
  EXPECT_EQ(help_given(parameters, 9), std::nullopt);
}

class HelpViewerTest : public ::testing::Test {
 protected:
  // Declared first, so the app is up before the viewer is fetched, and is taken down last.
  testing::TestApp client;
  UIHelp_and_explain& viewer = the<UIHelp_and_explain>();

  std::vector<std::string> lines() {
    std::vector<std::string> texts;
    auto* list = dynamic_cast<ListView*>(client.find("help.list"));
    // Without a list the result is empty, so a comparison fails with a message instead of reading
    // through null.
    for (std::size_t i = 0; list && i < list->item_count(); ++i) {
      texts.push_back(list->item(i).text());
    }
    return texts;
  }
};

TEST_F(HelpViewerTest, ShowsTitleAndLinesAndClosesOnTheBackdrop) {
  const std::size_t shown_before = MainScene().show_list().size();
  viewer.show("Rules/T1. Sit down/sT2. Win/sT");
  viewer.show("a second text is dropped");
  client.wait(0.1);
  EXPECT_EQ(client.at("help.Label_2").text(), "Rules");
  // The title has its own label and is no row. The row holding a space is the closing segment that
  // the cutting adds to every text.
  EXPECT_EQ(lines(), (std::vector<std::string>{"1. Sit down", "2. Win", " ", ""}));
  client.app().stage().press({20, 20});
  client.app().stage().touch().release({20, 20});
  client.wait(0.1);
  EXPECT_EQ(client.find("help"), nullptr);
  EXPECT_EQ(MainScene().show_list().size(), shown_before);
}

TEST_F(HelpViewerTest, BackKeyClosesAndAnEmptyShowKeepsTheTitle) {
  viewer.show(std::nullopt);
  client.wait(0.1);
  EXPECT_EQ(client.at("help.Label_2").text(), String_table(Text::SngHelpTitle));
  client.driver().run("back");
  EXPECT_EQ(client.find("help"), nullptr);
  viewer.show(std::string(String_table(Text::SngRules)));
  client.wait(0.1);
  EXPECT_GE(lines().size(), 6u);
  client.driver().run("shot help_viewer.png");
}

// The viewer once wrote in the English font whatever the device's language.
TEST_F(HelpViewerTest, WritesInTheEnglishFontOnlyOnAnEnglishDevice) {
  const char* const saved = std::getenv("LANG");
  // Copied because setenv() may invalidate what getenv() returned. Afterwards the old pointer is
  // only tested for null.
  const std::string kept = saved ? saved : "";
  const std::pair<const char*, const char*> cases[] = {{"en_GB.UTF-8", kEnglishFont},
                                                       {"de_DE.UTF-8", kSystemFont}};
  for (const auto& [language, font] : cases) {
    setenv("LANG", language, 1);
    // Cuts into "Rule", "a" and "b ", which gives the three labels whose fonts are compared below.
    viewer.show("Rule/sTa/F(0xffff0000,40)b");
    client.wait(0.1);
    std::vector<std::string> fonts;
    auto* list = dynamic_cast<ListView*>(client.find("help.list"));
    for (std::size_t i = 0; list && i < list->item_count(); ++i) {
      for (const auto& piece : list->item(i).children()) {
        if (const auto* label = dynamic_cast<const Label*>(piece.get())) {
          fonts.push_back(label->style().font.path);
        }
      }
    }
    EXPECT_EQ(fonts, std::vector<std::string>(3, font)) << language;
    // A show() while the viewer is up is dropped, so without this the second language would be
    // checked against the first one's labels.
    viewer.hide();
  }
  // A variable that was not set before is removed again, since an empty LANG is not the same as
  // none.
  saved ? setenv("LANG", kept.c_str(), 1) : unsetenv("LANG");
}

}  // namespace
}  // namespace zerov
