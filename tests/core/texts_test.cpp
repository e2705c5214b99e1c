/*
 * Checks the table of wordings by id: which ids have one, which placeholders each holds and how
 * values are filled in. An id without a row reads as an empty text, which the tests use to probe
 * the gaps. Some expectations cover the whole table, so a new placeholder needs an entry in the
 * map here.
 */
#include "core/texts.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace zerov {
namespace {

TEST(Texts, LookupKeepsTrailingBlanksAndGivesEmptyForNoRow) {
  EXPECT_EQ(String_table(Text::string_maxWonGold), "Biggest Pot Won: ");
  EXPECT_EQ(String_table(Text::Str_menu_rank_friend), "Friends ");
  EXPECT_EQ(String_table(26), String_table(25));
  // Besides zero, negative and very large ids, these lie just outside the filled ranges, such as
  // 107 after 106 and 899 before 900.
  for (int id : {0, -1, 100, 107, 899, 1051, 3023, 1000000}) {
    EXPECT_EQ(String_table(id), "") << id;
  }
  EXPECT_EQ(String_table(Text::None), "");
}

TEST(Texts, ReassignedConstantsHoldTheLaterIds) {
  EXPECT_EQ(static_cast<int>(Text::Str_store_chip), 96);
  EXPECT_EQ(static_cast<int>(Text::Str_email_getchip), 89);
  EXPECT_FALSE(String_table(36).empty());
  EXPECT_FALSE(String_table(69).empty());
}

TEST(Texts, EveryIdOfEveryRoleHasAWording) {
  const std::pair<int, int> ranges[] = {
      {1, 98},    {99, 99},   {101, 106}, {109, 118},  {119, 152},   {211, 231},
      {251, 278}, {301, 321}, {401, 444}, {497, 524},  {601, 608},   {648, 663},
      {701, 729}, {802, 820}, {850, 877}, {900, 1050}, {3001, 3022},
  };
  for (const auto& [first, last] : ranges) {
    for (int id = first; id <= last; ++id) EXPECT_FALSE(String_table(id).empty()) << id;
  }
  EXPECT_EQ(static_cast<int>(Text::LastNickname) - static_cast<int>(Text::FirstNickname) + 1,
            kNicknameCount);
  // The count used as an index is one past the last phrase, and that id must have no row.
  EXPECT_EQ(String_table(text_at(Text::FirstChatPhrase, kChatPhraseCount)), "");
}

// The placeholders of a wording, in order, as one letter each.
std::string placeholders(std::string_view text) {
  std::string found;
  for (std::size_t i = 0; i + 1 < text.size(); ++i) {
    // Stepping over the letter keeps "%%" from being read as two placeholders.
    if (text[i] == '%') found += text[++i];
  }
  return found;
}

TEST(Texts, PlaceholderTextsHoldExactlyTheirPlaceholders) {
  const std::map<int, std::string> expected = {
      {311, "d"},  {712, "d"},  {726, "s"},   {872, "s"},
      {3006, "s"}, {3007, "s"}, {3008, "dd"}, {3010, "ss"},
  };
  for (const TextRow& row : text_rows()) {
    const auto it = expected.find(row.id);
    EXPECT_EQ(placeholders(row.en), it == expected.end() ? "" : it->second) << row.id;
    // Also catches a lone `%` at the very end, which placeholders() does not report.
    EXPECT_EQ(row.en.find('%') == std::string_view::npos, it == expected.end()) << row.id;
  }
}

TEST(Texts, ValuesAreNeverReadAsFormats) {
  EXPECT_EQ(format_text(Text::PlayerLeft, "100%s %d%n"), "100%s %d%n left the table.");
  EXPECT_EQ(format_text(Text::BlindsRise, 50, 100), "The blinds are up: 50/100");
  EXPECT_EQ(format_text(Text::CardDailyRewardMail, std::string("Gold VIP Card"), "8000"),
            "Daily reward of your Gold VIP Card: 8000 chips");
  // Missing and extra values, and stray or trailing "%", read nothing beyond the values.
  EXPECT_EQ(format_text(Text::BlindsRise, 50), "The blinds are up: 50/");
  EXPECT_EQ(format_text(Text::PlayerSatDown, "Lucy", "extra", 7), "Lucy sat down.");
  // An unknown letter stays as written and takes no value, and "%%" becomes one "%".
  EXPECT_EQ(fill_placeholders("%x 100%% %", {"a"}), "%x 100% %");
  EXPECT_EQ(fill_placeholders("%s%", {}), "%");
}

TEST(Texts, SitAndGoRulesAreSubTitleLinesOnly) {
  std::string rules(String_table(Text::SngRules));
  ASSERT_TRUE(rules.ends_with("/sT"));
  int rule_count = 0;
  // Counts the markers by erasing them, which leaves only the wording to search for other tokens.
  for (std::size_t at; (at = rules.find("/sT")) != std::string::npos; ++rule_count) {
    rules.erase(at, 3);
  }
  EXPECT_EQ(rule_count, 6);
  for (const char* token : {"/T", "/n", "/P", "/F"}) {
    EXPECT_EQ(rules.find(token), std::string::npos) << token;
  }
}

}  // namespace
}  // namespace zerov
