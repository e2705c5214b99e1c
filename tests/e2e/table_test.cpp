#include <fmt/format.h>
#include <gtest/gtest.h>

#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "account/user_info.h"
#include "core/text_util.h"
#include "core/ui_show_string.h"
#include "e2e/programs.h"
#include "table/ui_card.h"
#include "table/ui_chip_pool.h"
#include "table/ui_player.h"
#include "table/ui_room_scene.h"

// The cash table against the real local server's dealer and house players, over real sockets:
// the room picker, the buy-in and seeded hands one after another, played through taps on the
// action bar, with a drop of the connection in the middle of a hand. After each payout every
// stack on the screen is held to the server's.

namespace zerov::e2e {
namespace {

/// A seed whose deals and house moves bring a side pot within a few hands.
constexpr char kSeed[] = "5";
/// The server's game clock against the client's (4): the client has room for slow frames.
constexpr char kServerSpeed[] = "2";
/// The beginners' room with blinds 5/10, buy-in 200 to 2,000.
constexpr char kRoomCard[] = "UIRoomList.back#111";
constexpr Chips kBigBlind = 10;
constexpr Chips kMinBuyIn = 200;
/// Hands enough for every kind of action to have come up with this seed.
constexpr int kMostHands = 24;
/// The real seconds that one hand may take, from one payout to the next.
constexpr double kHandPatience = 90;

/// From the middle of the raise slider to beyond its top end.
constexpr int kSliderTop = 180;

constexpr std::array<const char*, 6> kQuickBets{"x3_blind", "x4_blind",      "x5_blind",
                                                "half_pot", "two_third_pot", "double_pot"};

/// "payout at table 11/1, hand 3, 2 pots: 1=180 3=1240": the pots and the seats' stacks.
struct Payout {
  int hand = 0;
  int pots = 0;
  std::map<int, Chips> stacks;
};

Payout parse_payout(const std::string& line) {
  static const std::regex kHead(R"(hand (\d+), (\d+) pots:(.*)$)");
  static const std::regex kSeat(R"((\d+)=(\d+))");
  Payout payout;
  std::smatch head;
  if (!std::regex_search(line, head, kHead)) return payout;
  payout.hand = std::stoi(head[1]);
  payout.pots = std::stoi(head[2]);
  const std::string seats = head[3];
  for (std::sregex_iterator it(seats.begin(), seats.end(), kSeat), end; it != end; ++it) {
    payout.stacks[std::stoi((*it)[1])] = std::stoll((*it)[2]);
  }
  return payout;
}

/// The window's sizes: wide, common and square-ish.
class CashTableTest : public ::testing::TestWithParam<Size> {
 protected:
  LocalServer server{{"--seed", kSeed, "--speed", kServerSpeed}};
  ScratchFolder data;
  std::unique_ptr<LiveClient> client;
  std::set<int> streets_shot;

  static UIRoomScene& table() { return the<UIRoomScene>(); }
  static UIPlayer* own_seat() {
    const auto& seats = table().sit_player_list;
    const auto found = table().seat_id ? seats.find(*table().seat_id) : seats.end();
    return found == seats.end() ? nullptr : found->second.get();
  }
  bool visible(const std::string& name) { return client->find("UIRoomScene." + name); }
  bool bar_up() {
    return table().speak_statu_widget && table().speak_statu_widget->visible_in_tree();
  }
  bool own_turn() { return bar_up() && table().seat_id && table().speak_id == *table().seat_id; }
  /// The own street bet once the server has reported the own action.
  bool reported(Chips street_bet) {
    return !bar_up() && own_seat() && own_seat()->get_round_chip() == street_bet;
  }

  void tap(const std::string& name) { client->run("tap UIRoomScene." + name); }
  void shot(const std::string& moment) {
    client->shot(fmt::format("table_{}_{}x{}", moment, GetParam().width, GetParam().height));
  }

  /// From the lobby's room picker into the beginners' room, and a seat bought at the minimum.
  void sit_down() {
    ASSERT_TRUE(client->until("UIRoomScene.btn_down"));
    client->run("tap UIRoomScene.btn_down");
    ASSERT_TRUE(client->until("UISetting.btn_buy"));
    client->run("wait 0.5");  // the panel grows in
    shot("buy_in");
    client->run("tap UISetting.btn_buy");
    ASSERT_TRUE(client->until([] { return own_seat() != nullptr; }));
    EXPECT_EQ(own_seat()->get_chip(), kMinBuyIn);
  }

  /// Every seat on the screen shows the stack that the server gave it.
  void expect_stacks_as_the_server(const Payout& payout) {
    for (const auto& [seat, stack] : payout.stacks) {
      const auto found = table().sit_player_list.find(seat);
      if (found == table().sit_player_list.end()) {
        // Only a seat left without chips stands up before the screen has paid it.
        EXPECT_EQ(stack, 0) << "seat " << seat << " is missing, hand " << payout.hand;
        continue;
      }
      const UIPlayer& player = *found->second;
      EXPECT_EQ(player.get_chip(), stack) << "seat " << seat << ", hand " << payout.hand;
      const Node* label = player.get_child("seat.money");
      ASSERT_TRUE(label);
      EXPECT_EQ(label->text(), conventNumToStingWith2(stack).text)
          << "seat " << seat << ", hand " << payout.hand;
    }
  }

  /// A raise by the slider: the panel opens at the least raise; the thumb dragged from the middle
  /// into the lower part of the track adds a few big blinds to it.
  void raise_by_slider() {
    tap("addcall");
    ASSERT_TRUE(client->until("UIRoomScene.raise_widget.slider"));
    const Chips least = table().min_rasie_chip;
    client->run("drag UIRoomScene.raise_widget.slider 0 -91");
    ASSERT_TRUE(table().cur_raise_num);
    const Chips chosen = *table().cur_raise_num;
    EXPECT_GT(chosen, least);
    EXPECT_EQ((chosen - least) % kBigBlind, 0);
    shot("raise_by_slider");
    tap(visible("addcall") ? "addcall" : "allin");
    const Chips before = own_seat()->get_round_chip();
    EXPECT_TRUE(client->until([&] { return reported(before + chosen); }))
        << "the raise of " << chosen << " is on the own seat";
  }

  /// A quick bet of the raise panel; false when none is open to the stack.
  bool quick_bet() {
    tap("addcall");
    if (!client->until("UIRoomScene.raise_widget.slider")) return false;
    for (const char* name : kQuickBets) {
      Node* button = client->find("UIRoomScene." + std::string(name));
      if (!button || !button->touch_enabled()) continue;
      const Chips before = own_seat()->get_round_chip();
      // What the tap sends: the bet worked out from the table state, as the bar does.
      const Chips all = table().all_chip;
      shot("quick_bet");
      tap(name);
      if (!client->until([&] { return !bar_up(); })) return false;
      EXPECT_GT(own_seat()->get_round_chip(), before) << name << " with the pot at " << all;
      return true;
    }
    return false;
  }

  /// Each street once, when its board cards have turned.
  void shoot_street() {
    static constexpr std::array<const char*, 5> kStreets{"", "", "flop", "turn", "river"};
    const int street = table().round_num;
    if (street < 2 || street > 4 || streets_shot.contains(street)) return;
    if (table().desk_cards.size() != std::size_t(street + 1)) return;
    streets_shot.insert(street);
    client->run("wait 0.6");  // the last card turns
    shot(kStreets[std::size_t(street)]);
  }

  /// Call or check, as the bar offers.
  void go_along() {
    if (visible("check")) return tap("check");
    if (visible("call")) return tap("call");
    tap(visible("allin") ? "allin" : "addcall");
  }

  /// All in: the button, or the slider at its top.
  void all_in() {
    if (!visible("allin")) {
      tap("addcall");
      ASSERT_TRUE(client->until("UIRoomScene.raise_widget.slider"));
      client->run("drag UIRoomScene.raise_widget.slider 0 " + std::to_string(kSliderTop));
    }
    EXPECT_TRUE(visible("allin")) << "the slider at its top turns the raise into the all-in";
    tap(visible("allin") ? "allin" : "addcall");
  }
};

TEST_P(CashTableTest, SeededHandsThroughTapsEndWithTheServersStacksOnTheScreen) {
  client = std::make_unique<LiveClient>(server, data.path(), false, "", GetParam());
  ASSERT_TRUE(client->until("LoginScene.guest_login"));
  client->run("tap LoginScene.guest_login");
  ASSERT_TRUE(client->until("LoginPlayInfo.finish"));
  client->run("wait 0.5");
  client->run("tap LoginPlayInfo.finish");
  ASSERT_TRUE(client->until("MenuScene.Panel_btn.gameCenter"));
  client->run("wait 0.5");
  client->run("tap MenuScene.Panel_btn.gameCenter");
  ASSERT_TRUE(client->until(kRoomCard));
  client->run("wait 0.5");
  shot("room_picker");
  client->run("tap " + std::string(kRoomCard));
  sit_down();
  const std::int64_t own_id = UserInfo().userId;

  bool slider_raised = false, quick_bet_made = false, pre_action_played = false;
  bool reconnected = false, side_pot_paid = false;
  int payouts = 0;
  while (payouts < kMostHands &&
         !(slider_raised && quick_bet_made && pre_action_played && reconnected && side_pot_paid)) {
    // One hand: the own turns and the others' until the server's payout line.
    bool pre_action_chosen = false, own_turn_came = false, bar_seen_since = false;
    bool dropped = false;
    const auto payout_line = [&] { return server.payout(payouts, 0); };
    const bool hand_over = client->until(
        [&] {
          if (payout_line()) return true;
          shoot_street();
          if (!own_seat()) {
            // Stood up without chips: a new buy-in.
            if (client->find("UISetting.btn_buy"))
              client->run("tap UISetting.btn_buy");
            else if (client->find("UIRoomScene.btn_down"))
              client->run("tap UIRoomScene.btn_down");
            return false;
          }
          const bool in_hand = table().is_game && own_seat()->get_card_size() == 2 &&
                               !own_seat()->get_is_flod() && !own_seat()->get_AllIn();
          if (own_turn()) {
            bar_seen_since = true;
            client->run("wait 0.2");  // the bar slides in
            if (!slider_raised && visible("addcall")) {
              raise_by_slider();
              slider_raised = true;
            } else if (slider_raised && !quick_bet_made && visible("addcall")) {
              quick_bet_made = quick_bet();
              if (!quick_bet_made && bar_up()) go_along();
            } else if (pre_action_played && reconnected && !side_pot_paid) {
              all_in();
            } else {
              go_along();
            }
            // The bar stays until the server reports the action.
            EXPECT_TRUE(client->until([&] { return !bar_up(); }));
            return false;
          }
          if (!in_hand) return false;
          if (!pre_action_played && !pre_action_chosen && visible("btn_prerasie")) {
            client->run("wait 0.2");  // the panel slides in
            if (!visible("btn_prerasie")) return false;
            tap("btn_prerasie");
            EXPECT_TRUE(table().is_pre_callany);
            shot("pre_action");
            pre_action_chosen = true;
            own_turn_came = bar_seen_since = false;
          }
          if (pre_action_chosen && table().speak_id == *table().seat_id) own_turn_came = true;
          if (pre_action_chosen && own_turn_came && table().speak_id != *table().seat_id) {
            // The choice was played on the first frame of the own turn, without the bar.
            EXPECT_FALSE(bar_seen_since);
            EXPECT_FALSE(table().is_pre_callany);
            pre_action_played = !bar_seen_since;
            pre_action_chosen = false;
          } else if (pre_action_chosen && !own_turn_came && !table().is_pre_callany) {
            pre_action_chosen = false;  // lapsed with the street: another time
          }
          if (slider_raised && !reconnected && !dropped && table().round_num >= 2 &&
              table().speak_id != *table().seat_id) {
            dropped = true;
            const int board = int(table().desk_cards.size());
            const std::vector<CardRecord> cards = table().card_list;
            server.drop(own_id);
            EXPECT_TRUE(client->until(kReconnectBannerName, kPatience));
            shot("reconnecting");
            EXPECT_TRUE(client->gone(kReconnectBannerName, kPatience));
            client->run("wait 1");  // the resume's answer
            if (!payout_line()) {
              EXPECT_TRUE(table().is_game);
              EXPECT_EQ(own_seat()->get_card_size(), 2);
              EXPECT_EQ(table().card_list.size(), cards.size());
              EXPECT_GE(int(table().desk_cards.size()), board);
              shot("resumed");
            }
            reconnected = true;
          }
          return false;
        },
        kHandPatience);
    ASSERT_TRUE(hand_over) << "no payout after hand " << payouts;
    const Payout payout = parse_payout(*payout_line());
    ++payouts;
    ASSERT_GT(payout.hand, 0);
    if (payout.pots >= 2) side_pot_paid = true;

    // The screen's payout runs from the server's message to the last share.
    ASSERT_TRUE(client->until([&] { return bool(table().allocation_chip); }))
        << "the payout of hand " << payout.hand << " starts";
    if (payout.pots >= 2) shot("side_pot");
    ASSERT_TRUE(client->until([&] { return !table().allocation_chip && !table().is_game; }))
        << "the payout of hand " << payout.hand << " ends";
    shot("payout_" + std::to_string(payout.hand));
    expect_stacks_as_the_server(payout);
  }
  EXPECT_TRUE(slider_raised);
  EXPECT_TRUE(quick_bet_made);
  EXPECT_TRUE(pre_action_played);
  EXPECT_TRUE(reconnected);
  EXPECT_TRUE(side_pot_paid);
}

INSTANTIATE_TEST_SUITE_P(Windows, CashTableTest,
                         ::testing::Values(Size{1280, 640}, Size{1280, 720}, Size{1024, 768}));

}  // namespace
}  // namespace zerov::e2e
