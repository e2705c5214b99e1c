/*
 * Draws a full table from its widgets, with no server messages, and takes two pictures at each
 * window size. The first shows the bets, hands, pots and board in the middle of a showdown, the
 * second the payout. Nothing is asserted about the layout: the pictures are there to be looked at.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/image.h"
#include "table/ui_card.h"
#include "table/ui_chip_pool.h"
#include "tests/table/widget_fixture.h"

namespace zerov {
namespace {

constexpr double kBoardY = 478;
// The five board places are 106 apart, with the third at 640, the middle of a table 1280 wide.
constexpr double kBoardX[] = {428, 534, 640, 746, 852};

/// A full table in the middle of a showdown, written into the build folder to look at.
class WidgetPicture : public testing::WidgetTable,
                      public ::testing::WithParamInterface<std::pair<int, int>> {
 protected:
  // The window size has to be known when the base is built, so it is taken from the parameter here
  // and not in SetUp.
  WidgetPicture() : WidgetTable(GetParam().first, GetParam().second) {}
};

TEST_P(WidgetPicture, SevenSeatsWithCardsBetsPotsAndTheBoard) {
  const auto [width, height] = GetParam();
  auto background = std::make_unique<Image>("res/temp/beijing.jpg");
  background->set_position(layer->size().centre());
  layer->add(std::move(background), -1);

  own = 4;
  const char* names[] = {"Olivia", "Mateo", "Sakura Tanaka", "Me", "Ben", "Chloé", "Aarav"};
  const Chips bets[] = {200, 40, 100, 1200, 100, 5000, 120};
  for (int position = 1; position <= 7; ++position) {
    // The stacks grow with the position, from 25,000 at seat 1 to 175,000 at seat 7, to show
    // numbers of different widths.
    UIPlayer& player =
        seat(position == 4 ? testing::kSelf : position, position, position, 25'000 * position);
    player.set_statu_text(names[position - 1]);
    player.set_money_text(player.get_chip());
    if (position == 4) {
      player.add_cards(UICard::create(14, suit_type::Spades, 25), false);
      player.add_cards(UICard::create(13, suit_type::Hearts, 37), false);
      player.set_temp_text("Two pair");
    } else if (position == 2) {
      player.add_open_card(12, suit_type::Diamonds, 1);
      player.add_open_card(10, suit_type::Clubs, 2);
      player.set_patters_text("Straight");
    } else {
      player.add_cards(UICard::create(), false);
      player.add_cards(UICard::create(), false);
    }
    if (bets[position - 1] > 0) player.bet_chip(bets[position - 1], true);
  }
  seats[6]->flod_card(false);
  seats[5]->set_Banker(true);
  seats[5]->set_AllIn(true);
  seats[1]->set_AllIn(true);
  seats[7]->talk("Nice hand!");

  const int board[] = {36, 11, 48, 3, 20};
  std::vector<UICard*> desk;
  for (int slot = 0; slot < 5; ++slot) {
    const CardRecord card = *card_record(board[slot]);
    UICard& shown = layer->add(UICard::create(card));
    shown.set_position({kBoardX[slot], kBoardY});
    desk.push_back(&shown);
  }
  const std::vector<Chips> pots{4800, 1600, 600, 12'345, 880'000, 2'400, 1'250'000};
  for (int id = 1; id <= kMaxPots; ++id) {
    auto made = UIChipPool::create(id, pots[id - 1], id > 1);
    made->set_position(pot_start());
    // All pots start from the same point, so the order decides which one covers the others: pot 1
    // lies at 49, on top, and later ones lie lower.
    layer->add(std::move(made), 50 - id);
  }
  client.wait(1.5);
  const std::string size = std::to_string(width) + "x" + std::to_string(height);
  client.driver().run("shot widgets_" + size + ".png");

  // The payout: the bets are in the pots, the cards shown, two winning board cards raised.
  for (auto& [number, player] : seats) {
    // Every seat gives up its bet, so this comes before the skip. Seats 2 and 4 have their cards
    // open already and get no new ones.
    player->collect_chip();
    if (number == 4 || number == 2) continue;
    player->add_open_card(9, suit_type::Spades, 1);
    player->add_open_card(9, suit_type::Hearts, 2);
  }
  seats[2]->set_patters_text("Straight Winner");
  // The first and third cards rise by 16, from 478 to 494.
  for (const int raised : {0, 2}) desk[raised]->set_position({kBoardX[raised], kBoardY + 16});
  client.wait(1.5);
  client.driver().run("shot widgets_payout_" + size + ".png");
}

INSTANTIATE_TEST_SUITE_P(Sizes, WidgetPicture,
                         ::testing::Values(std::pair{1280, 640}, std::pair{1280, 720},
                                           std::pair{1024, 768}));

}  // namespace
}  // namespace zerov
