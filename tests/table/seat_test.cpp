#include <gtest/gtest.h>

#include <limits>

#include "engine/image.h"
#include "table/ui_card.h"
#include "table/ui_chip_pool.h"
#include "table/ui_player.h"
#include "table/ui_room_scene.h"
#include "tests/table/widget_fixture.h"

namespace zerov {
namespace {

/// How far a winning board card rises at the payout.
constexpr double kWinningCardRise = 16;

TEST(SeatText, StatusTextsPastTwelveBytesAreCut) {
  EXPECT_EQ(seat_status_text("twelve bytes"), "twelve bytes");
  EXPECT_EQ(seat_status_text("thirteen byte"), "thirteen byt...");
  EXPECT_EQ(seat_status_text("elevenbytes\xe4\xb8\xad!"), "elevenbytes\xe4\xb8\xad...");
}

TEST(SeatChips, IconAndCountFollowTheBet) {
  struct Case {
    Chips amount;
    std::string icon;
  };
  for (const Case& c : {Case{10, "purple.png"}, Case{11, "orange.png"}, Case{1000000, "red.png"},
                        Case{1000001, "blue.png"}})
    EXPECT_EQ(get_chip_tex(c.amount), c.icon) << c.amount;
  EXPECT_EQ(get_chip_num(39, 20), 1);
  EXPECT_EQ(get_chip_num(40, 20), 2);
  EXPECT_EQ(get_chip_num(300, 20), 7);
  EXPECT_EQ(get_chip_num(1, 0), 7);
  EXPECT_EQ(get_chip_num(std::numeric_limits<Chips>::max(), std::numeric_limits<Chips>::max()), 1);
}

/// Every seat stands whole on the smallest window, the own one too.
class SeatLayout : public testing::WidgetTable {
 protected:
  SeatLayout() : WidgetTable(1280, 640) {}
};

TEST_F(SeatLayout, EachPositionStandsAtItsPlaceAndOnTheScreen) {
  own = 4;
  const Rect screen = MainScene().panel_layer().screen_box();
  for (int position = 1; position <= 7; ++position) {
    UIPlayer& player = seat(100 + position, position, position);
    player.set_money_text(123456);
    player.set_statu_text("Somebody");
    EXPECT_EQ(player.position().x, seat_place(position).x);
    EXPECT_EQ(player.head_side(), position == 4 ? 173 : 131);
    for (const char* part : {"seat.head", "seat.Image_14", "seat.text", "seat.money"}) {
      const Rect box = player.child(part).screen_box();
      EXPECT_GE(box.origin.y, screen.origin.y) << part << " at " << position;
      EXPECT_LE(box.origin.y + box.size.height, screen.origin.y + screen.size.height)
          << part << " at " << position;
    }
  }
  // What a seat says and its emoticons stay on the screen, the words inside their bubble, whether
  // the bubble opens to the right or, mirrored, to the left.
  const auto inside = [](const Rect& part, const Rect& whole) {
    return part.origin.x >= whole.origin.x && part.origin.y >= whole.origin.y &&
           part.right() <= whole.right() && part.top() <= whole.top();
  };
  for (int position = 1; position <= 7; ++position) {
    UIPlayer& player = *seats[position];
    for (const std::string said : {"Nice hand!", "Well played, that was a very lucky river"}) {
      player.talk(said);
      const Rect bubble = player.child("seat.chat").screen_box();
      EXPECT_TRUE(inside(bubble, screen)) << "position " << position;
      const Node& words = *player.child("seat.chat.clip").children().front();
      EXPECT_TRUE(inside(words.screen_box(), bubble)) << said << " at " << position;
    }
    ASSERT_TRUE(player.show_face(3));
    for (const auto& part : player.child("seat").children()) {
      const auto* face = dynamic_cast<const Image*>(part.get());
      if (!face || face->picture() != "res/face/f3.png") continue;
      EXPECT_TRUE(inside(face->screen_box(), screen)) << "the emoticon at " << position;
    }
  }

  UIPlayer& moved = *seats[2];
  moved.bet_chip(100, true);
  client.wait(1);
  moved.set_pos_id(6);
  EXPECT_EQ(moved.position().x, seat_place(6).x);
  EXPECT_EQ(moved.child("seat.chip_node").children().size(), 3u);  // redrawn at rest
}

/// A full table at each window size: every seat with a long name, a big stack, a bet, the dealer
/// button and the all-in badge, the board and seven pots.
class SeatCover : public testing::WidgetTable,
                  public ::testing::WithParamInterface<std::pair<int, int>> {
 protected:
  SeatCover() : WidgetTable(GetParam().first, GetParam().second) {
    own = 4;
    for (int position = 1; position <= 7; ++position) {
      UIPlayer& player = seat(position == 4 ? testing::kSelf : position, position, position);
      player.set_statu_text("Thinking Thinking");
      player.set_money_text(888'880'000);
      constexpr Chips kBets[] = {12'345, 5000, 100, 888'880, 5000, 12'345, 888'880};
      player.bet_chip(kBets[position - 1], false);
      player.set_Banker(true);
      player.set_AllIn(true);
      player.add_cards(UICard::create(position == 4 ? 14 : std::optional<int>{}, suit_type::Spades),
                       false);
      player.add_cards(UICard::create(position == 4 ? 13 : std::optional<int>{}, suit_type::Hearts),
                       false);
    }
    for (const Vec2 slot : UIRoomScene::table_card_pos) {
      UICard& card = layer->add(UICard::create(12, suit_type::Clubs));
      card.set_position(slot);
      board.push_back(&card);
    }
    for (int id = 1; id <= kMaxPots; ++id) {
      auto pot = UIChipPool::create(id, 100'000, false);
      pot->set_position(pot_start());
      pots.push_back(&layer->add(std::move(pot)));
    }
    client.wait(1.5);
  }

  /// The boxes of the visible pictures and texts at and below a node.
  static void boxes(const Node& node, std::vector<std::pair<std::string, Rect>>& into,
                    const std::string& path = "") {
    if (!node.visible()) return;
    const std::string here = path.empty() ? node.name() : path + "." + node.name();
    if (!node.screen_box().empty()) into.emplace_back(here, node.screen_box());
    for (const auto& child : node.children()) boxes(*child, into, here);
  }

  /// A seat's texts lie on their plate, over the head and its marks.
  static bool under_own_texts(const std::string& part) {
    const std::size_t body = part.find(".seat.");
    if (body == std::string::npos) return true;
    const std::string top = part.substr(body + 6, part.find('.', body + 6) - body - 6);
    for (const char* below :
         {"text", "money", "Image_14", "head", "clipnode", "flod", "vip", "out"})
      if (top == below) return true;
    return false;
  }

  /// Whatever lies over a name, a status, a stack, a head, a bet, a mark or a board card; a pot
  /// also over a winning board card raised at the payout. A seat's own cards and marks may lie
  /// over its head, and the chips of its bet over the bet's label.
  std::vector<std::string> covers() {
    std::vector<std::pair<std::string, Rect>> kept;  // what must stay in sight
    std::vector<std::pair<std::string, Rect>> over;  // what is drawn above the board
    for (std::size_t n = 0; n < board.size(); ++n) {
      Rect box = board[n]->screen_box();
      kept.emplace_back("board card " + std::to_string(n + 1), box);
      box.origin.y += kWinningCardRise;
      kept.emplace_back("raised board card " + std::to_string(n + 1), box);
    }
    for (auto& [number, player] : seats) {
      const std::string name = "seat " + std::to_string(number);
      for (const char* part : {"text", "money", "head", "chip", "banker_image", "all_in_image"}) {
        const Node& shown = player->child("seat").child(part);
        if (shown.visible_in_tree()) kept.emplace_back(name + " " + part, shown.screen_box());
      }
      boxes(*player, over, name);
    }
    for (Node* pot : pots) boxes(*pot, over, "pot");
    std::vector<std::string> found;
    for (const auto& [what, box] : kept) {
      const std::string seat_of = what.substr(0, what.find(' ', 5));
      const std::string kept_part = what.substr(what.rfind(' ') + 1);
      for (const auto& [part, part_box] : over) {
        if (what.starts_with("raised") && !part.starts_with("pot")) continue;
        if (part.starts_with(seat_of + ".")) {
          if (what.ends_with(" head") || under_own_texts(part)) continue;
          const std::string body = seat_of + ".UIPlayer.seat.";
          if (part.starts_with(body + kept_part)) continue;
          if (kept_part == "chip" && part.starts_with(body + "chip_node")) continue;
        }
        if (!box.intersection(part_box).empty()) found.push_back(part + " covers " + what + "\n");
      }
    }
    return found;
  }

  std::vector<UICard*> board;
  std::vector<Node*> pots;
};

TEST_P(SeatCover, NothingLiesOverANameAStackABetAMarkOrABoardCard) {
  EXPECT_EQ(covers(), std::vector<std::string>{}) << "with hole cards";
  // Each bet reads as its own seat's: it stands nearer its own head than any other.
  for (auto& [number, player] : seats) {
    const Vec2 bet = player->child("seat.chip").screen_box().centre();
    const double own_distance = (player->head_point() - bet).length();
    for (auto& [other, other_player] : seats) {
      if (other == number) continue;
      EXPECT_LT(own_distance, (other_player->head_point() - bet).length())
          << "the bet of seat " << number << " against the head of seat " << other;
    }
  }
  // The showdown: the bets have gone to the pots, and the others show their cards.
  for (auto& [number, player] : seats) {
    player->collect_chip();
    if (number != own) {
      player->add_open_card(10, suit_type::Diamonds, 1);
      player->add_open_card(11, suit_type::Clubs, 2);
    }
    player->set_patters_text("Three of a Kind wins");
  }
  client.wait(1.5);
  EXPECT_EQ(covers(), std::vector<std::string>{}) << "with shown cards";
}

/// Every visible node below `node` in the order it is painted, back to front.
void paint_order(const Node& node, std::vector<const Node*>& into) {
  if (!node.visible()) return;
  into.push_back(&node);
  for (const auto& child : node.children()) paint_order(*child, into);
}

TEST_P(SeatCover, AHandResultPlateLiesOverEveryCard) {
  // Winners without a showdown keep their backs; the own seat and two others show theirs.
  for (auto& [number, player] : seats) {
    if (number % 3 == 0) {
      player->add_open_card(10, suit_type::Diamonds, 1);
      player->add_open_card(11, suit_type::Clubs, 2);
    }
    player->set_patters_text(number % 2 ? "Winner" : "Three of a Kind Winner");
  }
  client.wait(1);
  std::vector<const Node*> painted;
  paint_order(*layer, painted);
  for (std::size_t at = 0; at < painted.size(); ++at) {
    if (painted[at]->name() != "patterns") continue;
    const Rect plate = painted[at]->screen_box();
    for (std::size_t later = at + 1; later < painted.size(); ++later) {
      if (!dynamic_cast<const UICard*>(painted[later])) continue;
      EXPECT_TRUE(painted[later]->screen_box().intersection(plate).empty())
          << "a card is painted over the plate \"" << painted[at]->child("Label_13").text() << "\"";
    }
  }
}

TEST_P(SeatCover, AWinningAmountRisesWithinTheWindow) {
  for (const int top_seat : {1, 7}) {
    seats.at(top_seat)->win_chip(2'500'000);
    client.wait(2.1);  // of its 2.5 s: still for 1 s, then rising for 1.5 s
    const Node* amount = nullptr;
    for (const auto& child : seats.at(top_seat)->children())
      if (child->text() == "+2.5M") amount = child.get();
    ASSERT_NE(amount, nullptr) << "seat " << top_seat;
    for (int step = 0; step < 4; ++step, client.wait(0.1))
      EXPECT_LE(amount->screen_box().top(), stage().size().height) << "seat " << top_seat;
  }
}

INSTANTIATE_TEST_SUITE_P(Sizes, SeatCover,
                         ::testing::Values(std::pair{1280, 640}, std::pair{1280, 720},
                                           std::pair{1024, 768}));

using SeatChipsFlags = testing::WidgetTable;

TEST_F(SeatChipsFlags, BetsAndCollectionsReportWhenTheirChipsHaveLanded) {
  UIPlayer& player = seat(5, 2, 2, 1000);
  EXPECT_TRUE(player.bet_chip_complete());
  player.bet_chip(300, true);
  EXPECT_FALSE(player.bet_chip_complete());
  EXPECT_EQ(player.get_chip(), 700);
  client.wait(1);
  EXPECT_TRUE(player.bet_chip_complete());
  player.bet_chip(40, true);
  client.wait(1);
  EXPECT_EQ(player.get_round_chip(), 340);
  EXPECT_EQ(player.child("seat.chip.num").text(), "340");
  EXPECT_EQ(player.child("seat.chip.Image_7").picture(), "orange.png");
  EXPECT_LE(player.child("seat.chip_node").children().size(), 7u);

  player.collect_chip();
  EXPECT_FALSE(player.collect_complete());
  client.wait(0.05);
  EXPECT_FALSE(player.collect_complete());
  client.wait(1.5);
  EXPECT_TRUE(player.collect_complete());
  EXPECT_EQ(player.get_round_chip(), 0);
  EXPECT_TRUE(player.child("seat.chip_node").children().empty());

  player.collect_chip();  // nothing up: at once
  EXPECT_TRUE(player.collect_complete());

  player.bet_chip(60, true);
  player.restart();  // a reset ends the flight: both flags read true
  EXPECT_TRUE(player.bet_chip_complete());
  EXPECT_TRUE(player.collect_complete());
  player.bet_chip(60, true);  // and the next bet starts afresh
  client.wait(1);
  EXPECT_TRUE(player.bet_chip_complete());
}

TEST_F(SeatChipsFlags, FoldingTakesOthersCardsAndShadesTheOwn) {
  own = 4;
  UIPlayer& other = seat(8, 1, 1);
  UIPlayer& self = seat(testing::kSelf, 4, 4);
  for (UIPlayer* player : {&other, &self}) {
    player->add_cards(UICard::create(), false);
    player->add_cards(UICard::create(), false);
  }
  other.flod_card(false);
  self.flod_card(false);
  EXPECT_EQ(other.get_card_size(), 0);
  EXPECT_EQ(self.get_card_size(), 2);
  EXPECT_EQ(self.get_cards()[0]->effect(), "res/temp/cardback_shadow.png");
  EXPECT_TRUE(self.child("seat.flod").visible());
  other.add_cards(UICard::create(), false);
  EXPECT_EQ(other.get_card_size(), 0);
  self.set_lose(true);
  EXPECT_TRUE(self.get_sng_out());
  EXPECT_TRUE(self.child("seat.out").visible());
  EXPECT_FALSE(self.child("seat.flod").visible());
}

TEST_F(SeatChipsFlags, AHeadOpensThePlayerCardButAtTheTutorial) {
  UIPlayer& player = seat(77, 5, 5);
  player.head_touch_fun(player.child("seat.head"));
  EXPECT_EQ(card_opened, 77);
  card_opened = 0;
  guide = true;
  player.head_touch_fun(player.child("seat.head"));
  EXPECT_EQ(card_opened, 0);
}

}  // namespace
}  // namespace zerov
