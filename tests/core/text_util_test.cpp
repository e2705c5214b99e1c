/*
 * Runs the text helpers over tables of inputs and expected results: shortened amounts, splitting,
 * seat card lists, cutting and counting characters, encoding, form checks and colours. The cases
 * share no state, so a row can be added or dropped alone, and the loops print the input on failure
 * to name the row. Several expectations pin down the difference between an absent result and an
 * empty one.
 */
#include "core/text_util.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <limits>

namespace zerov {
namespace {

using testing::ElementsAre;
using testing::Eq;
using testing::Optional;

TEST(ShortAmount, MatchesTheTableWithWholeNumbers) {
  constexpr std::int64_t kLargest = std::numeric_limits<std::int64_t>::max();
  // The number in `shown` is the amount its text stands for. Below a million, digits past the
  // second decimal are cut: 12345 gives 12.34K. From a million on, the quotient is first rounded
  // to thousandths and then cut to hundredths, so 1239999 becomes 1.240 and shows 1.24M, while
  // 1234567 becomes 1.235 and shows 1.23M.
  const struct {
    std::int64_t chips;
    ShortAmount shown;
  } cases[] = {
      {0, {"0", 0}},
      {-5, {"0", 0}},
      {9999, {"9999", 9999}},
      {10000, {"10K", 10000}},
      {10009, {"10K", 10000}},
      {10100, {"10.1K", 10100}},
      {12345, {"12.34K", 12340}},
      {16011, {"16.01K", 16010}},
      {999999, {"999.99K", 999990}},
      {1000000, {"1M", 1000000}},
      {1050000, {"1.05M", 1050000}},
      {1234567, {"1.23M", 1230000}},
      {1239999, {"1.24M", 1240000}},
      {1999600, {"2M", 2000000}},
      // Halves of a thousandth go the way "%.3f" takes the double nearest the quotient.
      {1069500, {"1.06M", 1060000}},
      {10009500, {"10M", 10000000}},
      {1239500, {"1.24M", 1240000}},
      {2069500000, {"2.07B", 2070000000}},
      {999999999, {"1000M", 1000000000}},
      {1500000000, {"1.5B", 1500000000}},
      {2050000000, {"2.05B", 2050000000}},
      // Past 2^53 a double blurs the amount: whole numbers, half up.
      {9007199254740993, {"9007199.25B", 9007199250000000}},
      {9007199254999500000, {"9007199255B", 9007199255000000000}},
      {kLargest, {"9223372036.85B", 9223372036850000000}},
  };
  for (const auto& [chips, shown] : cases) {
    EXPECT_EQ(conventNumToStingWith2(chips), shown) << chips;
  }
  EXPECT_EQ(NumToString(12345, 2), "12.34K");
}

TEST(Split, KeepsEveryPlaceIncludingTheLast) {
  const struct {
    const char* text;
    const char* separators;
    std::vector<std::string> pieces;
  } cases[] = {
      {"", ",", {""}},
      {"a", ",", {"a"}},
      {"a,b,", ",", {"a", "b", ""}},
      {",,", ",", {"", "", ""}},
      {"a|b_c", "|_", {"a", "b", "c"}},
  };
  for (const auto& [text, separators, pieces] : cases) {
    EXPECT_EQ(split(text, separators), pieces) << text;
  }

  // A piece that is not a number keeps its place as nullopt, so later positions do not shift.
  EXPECT_THAT(split("5,7,", ",", as_numbers), ElementsAre(5, 7, std::nullopt));
  EXPECT_THAT(split("1,x,3", ",", as_numbers), ElementsAre(1, std::nullopt, 3));
  EXPECT_THAT(split("", ",", as_numbers), ElementsAre(std::nullopt));

  EXPECT_EQ(Split("", ","), std::nullopt);
  EXPECT_EQ(Split(std::nullopt, ","), std::nullopt);
  EXPECT_THAT(Split("a,b", ","), Optional(ElementsAre("a", "b")));
  // Here the separator counts as a whole. Taken character by character, as split() does with "|_",
  // it would add empty pieces.
  EXPECT_THAT(Split("a<>b<>", "<>"), Optional(ElementsAre("a", "b", "")));
}

TEST(CardLists, ReadEachSeatWhateverTheOrderAndSpacing) {
  const SeatCards two_seats{{2, {5, 18}}, {6, {40, 51}}};
  // A seat listed twice keeps the later cards, a non-number drops out of its list, and malformed
  // groups are passed over while the well-formed `{8,[2]}` after them is still read.
  const struct {
    const char* text;
    SeatCards seats;
  } cases[] = {
      {"[{2,[5,18]},{6,[40,51]}]", two_seats},
      {"[{6,[40,51]},{2,[5,18]}]", two_seats},
      {"[ {2, [5, 18]},\n\t{6,[40,\r\n51]} ]", two_seats},
      {"[{4,[33]}]", {{4, {33}}}},
      {"[{4,[]}]", {{4, {}}}},
      {"[{3,[1,x,2]}]", {{3, {1, 2}}}},
      {"[{2,[1]},{2,[9]}]", {{2, {9}}}},
      {"[{5}, {7,[1}, {,[]}, {8,[2]}]", {{8, {2}}}},
      {"[]", {}},
      {"[{2,[5,18]", {}},
  };
  for (const auto& [text, seats] : cases) EXPECT_THAT(revent_str(text), Optional(seats)) << text;
  EXPECT_EQ(revent_str(std::nullopt), std::nullopt);
}

TEST(Characters, CutAndCountOnCharacterBoundaries) {
  const std::string euro = "\xE2\x82\xAC";  // three bytes
  // The limit counts bytes, but a character it falls inside is kept whole: a limit of 7 takes six
  // letters and all three bytes of the euro sign, nine in all.
  const struct {
    std::string text;
    std::optional<std::size_t> bytes;
    std::string cut;
  } cuts[] = {
      {"abcdefghij", 7, "abcdefg"},
      {"abcdef" + euro + "xyz", 7, "abcdef" + euro},
      {"abc", 0, ""},
      {"abc", 10, "abc"},
      {"abc", std::nullopt, "abc"},
      // A lead byte that promises more bytes than remain: the cut ends with the text.
      {"ab\xF0\x9F", 3, "ab\xF0\x9F"},
      {"ab\xE2", 3, "ab\xE2"},
  };
  for (const auto& [text, bytes, cut] : cuts) EXPECT_EQ(get_bytestr(text, bytes), cut) << text;

  // A stray byte counts as one character, and so does a sequence that the end of the text breaks
  // off.
  const struct {
    std::string text;
    std::size_t characters;
  } counts[] = {
      {"", 0},          {"abc" + euro + "\xEF\xBC\x81", 5},
      {"\xDF\xBF", 1},  {"\x80\xFF", 2},
      {"a\xF0", 2},     {"a\xF0\x9F\x98", 2},
      {"a\xE2\x82", 2},
  };
  for (const auto& [text, characters] : counts) EXPECT_EQ(widthSingle(text), characters) << text;
}

TEST(Encoding, QueryValuesAndFormChecks) {
  const struct {
    const char* text;
    const char* encoded;
  } uris[] = {
      {"Ann Lee", "Ann+Lee"},     {"50% off", "50%25+off"}, {"a_b", "a%5Fb"},
      {"Zo\xC3\xAB", "Zo%C3%AB"}, {"a.b-c~", "a.b-c%7E"},   {"", ""},
  };
  for (const auto& [text, encoded] : uris) EXPECT_EQ(encodeURI(text), encoded) << text;

  // A second `@` or a blank before the last `@` passes, while a hyphen, a second dot or a digit in
  // the ending after it does not.
  const struct {
    const char* text;
    bool valid;
  } emails[] = {
      {"ann@mail.com", true},
      {"a b@mail.com", true},
      {"a@b@mail.com", true},
      {"@mail.com", false},
      {"ann@my-mail.com", false},
      {"ann@mail.co.uk", false},
      {"ann@mail.c0m", false},
      {"ann@mail.", false},
      {"ann@.com", false},
      {"ann@mail.com ", false},
      {"ann", false},
      {"", false},
  };
  for (const auto& [text, valid] : emails) EXPECT_EQ(gmatch_email(text), valid) << text;

  EXPECT_TRUE(gmatch_num_english("abc123"));
  EXPECT_TRUE(gmatch_num("0123"));
  for (const char* wrong : {"", "ab 12", " "}) {
    EXPECT_FALSE(gmatch_num_english(wrong)) << wrong;
    EXPECT_FALSE(gmatch_num(wrong)) << wrong;
  }
  EXPECT_FALSE(gmatch_num("12a"));
}

TEST(Colours, ReadFourPairsAfterTheX) {
  using Parts = std::array<std::optional<int>, 4>;
  EXPECT_THAT(get_rgb("0xFF336699"), Optional(Parts{255, 0x33, 0x66, 0x99}));
  // An unreadable pair and a missing one both give nullopt, each in its own place.
  EXPECT_THAT(get_rgb("0XffZZ01"), Optional(Parts{255, std::nullopt, 1, std::nullopt}));
  EXPECT_EQ(get_rgb("FF336699"), std::nullopt);
}

}  // namespace
}  // namespace zerov
