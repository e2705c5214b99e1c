/*
 * Drives the hand evaluation through its handle interface: a list of card codes gives a handle,
 * the pattern and the cards to show are asked by that handle, and the handle is then released. The
 * tests cover known hands, lists that are no hand, and several handles held at once.
 */
#include "poker/game_logic.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "poker/hand_notation.h"

namespace zerov {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using testing::Optional;

/// The four calls in the table's order.
struct Evaluation {
  std::optional<HandPattern> pattern;
  std::vector<int> show_cards;
};
// Both answers are copied into the result before the release, because a released handle answers
// with nothing.
Evaluation evaluate_as_the_table(GameLogic& logic, const std::vector<int>& codes) {
  const auto handle = logic.New_patterns(codes);
  Evaluation result{logic.GetPattterns(handle), logic.Get_show_card(handle)};
  logic.Delete_patterns(handle);
  return result;
}

TEST(GameLogic, NamesTheTutorialHands) {
  GameLogic logic;
  // The own hole cards first, then the board.
  const auto royal = evaluate_as_the_table(logic, {24, 25, 10, 30, 23, 21, 22});
  EXPECT_THAT(royal.pattern, Optional(HandPattern::RoyalFlush));
  EXPECT_THAT(royal.show_cards, ElementsAre(25, 24, 23, 22, 21));

  // 8, 21, 34 and 47 are the four tens, 13 apart. Of the rest, 4 is a six, 16 a five and 41 a
  // four, so the six is the kicker.
  const auto four_tens = evaluate_as_the_table(logic, {8, 21, 41, 16, 4, 34, 47});
  EXPECT_THAT(four_tens.pattern, Optional(HandPattern::FourOfAKind));
  EXPECT_THAT(four_tens.show_cards, ElementsAre(8, 21, 34, 47, 4));

  // The codes read 8, 7, 4, 5, 6, 10, 10: the straight from eight down to four beats the pair of
  // tens.
  const auto straight = evaluate_as_the_table(logic, {19, 5, 41, 16, 4, 34, 47});
  EXPECT_THAT(straight.pattern, Optional(HandPattern::Straight));
  EXPECT_THAT(straight.show_cards, ElementsAre(19, 5, 4, 16, 41));

  const auto dealt = evaluate_as_the_table(logic, {8, 21});
  EXPECT_THAT(dealt.pattern, Optional(HandPattern::Pair));
  EXPECT_THAT(dealt.show_cards, ElementsAre(8, 21));
}

TEST(GameLogic, ABadListGivesNoPatternAndNoCards) {
  // In turn: no cards, a single card, a code past 51, a negative code, the same card twice, and
  // eight cards.
  const std::vector<int> bad_lists[] = {
      {}, {12}, {0, 52}, {-1, 5}, {7, 7}, cards("2c 3c 4c 5c 6c 7c 8c 9c"),
  };
  GameLogic logic;
  for (const auto& codes : bad_lists) {
    SCOPED_TRACE(testing::PrintToString(codes));
    const auto result = evaluate_as_the_table(logic, codes);
    EXPECT_EQ(result.pattern, std::nullopt);
    EXPECT_THAT(result.show_cards, IsEmpty());
  }
}

TEST(GameLogic, HandlesStayApartUntilReleased) {
  GameLogic logic;
  const auto pair = logic.New_patterns(cards("Ah Ad"));
  const auto flush = logic.New_patterns(cards("2h 9h Jh 4h 6h"));
  EXPECT_NE(pair, flush);
  EXPECT_THAT(logic.GetPattterns(flush), Optional(HandPattern::Flush));
  logic.Delete_patterns(flush);
  // A second release of the same handle must do nothing, and above all leave the other handle
  // alone.
  logic.Delete_patterns(flush);
  EXPECT_EQ(logic.GetPattterns(flush), std::nullopt);
  EXPECT_THAT(logic.Get_show_card(flush), IsEmpty());
  EXPECT_THAT(logic.GetPattterns(pair), Optional(HandPattern::Pair));
  // The new list must not get the number just released, or an old handle would read someone else's
  // hand.
  EXPECT_NE(logic.New_patterns(cards("Ah Ad")), flush);
}

}  // namespace
}  // namespace zerov
