#include <fmt/format.h>
#include <gtest/gtest.h>

#include <map>
#include <ostream>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "account/user_info.h"
#include "core/text_util.h"
#include "core/ui_show_string.h"
#include "e2e/programs.h"
#include "poker/cards.h"
#include "support/log_lines.h"
#include "table/ui_player.h"
#include "table/ui_room_scene.h"

// The cash table against the real local server's dealer and house players, over real sockets:
// the room picker, the buy-in and seeded hands one after another, played through taps on the
// action bar, with a drop of the connection in the middle of a hand. After each payout every
// stack on the screen is held to the server's.

namespace zerov {

/// Names a window in the test's output.
static void PrintTo(const Size& window, std::ostream* out) {
  *out << window.width << "x" << window.height;
}

namespace e2e {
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

/// The new connection, and the server's answer to the resume (cmd 18) that it sends.
constexpr char kConnected[] = "Connect!";
constexpr char kResumeAnswer[] = "----cmd:---- 18 code: 0";

/// A guest at the beginners' table, in a window of the parameter's size.
class CashTableTest : public ::testing::TestWithParam<Size> {
 protected:
  testing::LogLines log;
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
    // On a busy machine the next hand may have taken the blind already.
    EXPECT_EQ(own_seat()->get_chip() + own_seat()->get_round_chip(), kMinBuyIn);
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
    const Chips before = own_seat()->get_round_chip();
    tap(visible("addcall") ? "addcall" : "allin");
    EXPECT_TRUE(client->until([&] { return reported(before + chosen); }))
        << "the raise of " << chosen << " is on the own seat";
  }

  /// A quick bet of the raise panel; false when none is open to the stack. The bet is what the
  /// button says, of the big blind or of the pot (below 10,000 here, so in whole chips).
  bool quick_bet() {
    tap("addcall");
    if (!client->until("UIRoomScene.raise_widget.slider")) return false;
    const Chips pot = table().all_chip;
    const std::pair<const char*, Chips> bets[] = {
        {"x3_blind", 3 * kBigBlind}, {"x4_blind", 4 * kBigBlind},    {"x5_blind", 5 * kBigBlind},
        {"half_pot", pot / 2},       {"two_third_pot", pot * 2 / 3}, {"double_pot", pot}};
    for (const auto& [name, bet] : bets) {
      Node* button = client->find("UIRoomScene." + std::string(name));
      if (!button || !button->touch_enabled()) continue;
      const Chips before = own_seat()->get_round_chip();
      shot("quick_bet");
      tap(name);
      EXPECT_TRUE(client->until([&, bet = bet] { return reported(before + bet); }))
          << name << " with the pot at " << pot;
      return true;
    }
    return false;
  }

  // What the hands have shown so far.
  bool slider_raised = false, quick_bet_made = false, pre_action_played = false;
  bool reconnected = false, side_pot_paid = false;
  bool everything_shown() const {
    return slider_raised && quick_bet_made && pre_action_played && reconnected && side_pot_paid;
  }

  /// The running hand.
  struct Hand {
    bool pre_action_chosen = false;
    bool own_turn_came = false;
    bool bar_seen = false;
    bool dropped = false;
  };
  Hand hand;

  bool own_seat_speaks() { return table().seat_id && table().speak_id == *table().seat_id; }

  /// One look at the table between frames; true once the server has paid the hand.
  bool play(int payouts) {
    if (server.payout(payouts, 0)) return true;
    shoot_street();
    if (!own_seat()) {
      // Stood up without chips: a new buy-in.
      if (client->find("UISetting.btn_buy")) {
        client->run("tap UISetting.btn_buy");
      } else if (client->find("UIRoomScene.btn_down")) {
        client->run("tap UIRoomScene.btn_down");
      }
      return false;
    }
    if (own_turn()) {
      act();
      return false;
    }
    const bool in_hand = table().is_game && own_seat()->get_card_size() == 2 &&
                         !own_seat()->get_is_flod() && !own_seat()->get_AllIn();
    if (!in_hand) return false;
    if (!pre_action_played) pre_act();
    if (slider_raised && !reconnected && !hand.dropped && table().round_num >= 2 &&
        !own_seat_speaks()) {
      drop_and_resume(payouts);
    }
    return false;
  }

  /// The own turn: the next kind of action still to show, else a call or check.
  void act() {
    hand.bar_seen = true;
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
  }

  /// "Call any", chosen while others act, is played on the first frame of the own turn, without
  /// the bar.
  void pre_act() {
    if (!hand.pre_action_chosen && visible("btn_prerasie")) {
      client->run("wait 0.2");  // the panel slides in
      if (!visible("btn_prerasie")) return;
      tap("btn_prerasie");
      EXPECT_TRUE(table().is_pre_callany);
      shot("pre_action");
      hand.pre_action_chosen = true;
      hand.own_turn_came = hand.bar_seen = false;
    }
    if (!hand.pre_action_chosen) return;
    if (own_seat_speaks()) hand.own_turn_came = true;
    if (hand.own_turn_came && !own_seat_speaks()) {
      EXPECT_FALSE(hand.bar_seen);
      EXPECT_FALSE(table().is_pre_callany);
      pre_action_played = !hand.bar_seen;
      hand.pre_action_chosen = false;
    } else if (!hand.own_turn_came && !table().is_pre_callany) {
      hand.pre_action_chosen = false;  // lapsed with the street: another time
    }
  }

  /// The server drops the connection while another seat acts after the flop; the client
  /// reconnects, and the resume (cmd 18) restores the hand.
  void drop_and_resume(int payouts) {
    hand.dropped = true;
    const std::size_t board = table().desk_cards.size();
    const std::vector<int> cards = own_cards();
    const std::size_t connections = log.count(kConnected);
    const std::size_t resumes = log.count(kResumeAnswer);
    server.drop(UserInfo().userId);
    EXPECT_TRUE(client->until([&] { return log.count(kConnected) > connections; }));
    EXPECT_TRUE(client->until([&] { return log.count(kResumeAnswer) > resumes; }));
    EXPECT_TRUE(client->gone(kReconnectBannerName));
    if (!server.payout(payouts, 0)) {
      EXPECT_TRUE(table().is_game);
      EXPECT_EQ(own_seat()->get_card_size(), 2);
      EXPECT_EQ(own_cards(), cards);
      EXPECT_GE(table().desk_cards.size(), board);
      shot("resumed");
    }
    reconnected = true;
  }

  static std::vector<int> own_cards() {
    std::vector<int> codes;
    for (const CardRecord& card : table().card_list) codes.push_back(card.origin_num);
    return codes;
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
  ASSERT_TRUE(client->new_guest());
  ASSERT_TRUE(client->until("MenuScene.Panel_btn.gameCenter"));
  ASSERT_TRUE(client->close_lobby_popups());
  client->run("wait 0.5");
  client->run("tap MenuScene.Panel_btn.gameCenter");
  ASSERT_TRUE(client->until(kRoomCard));
  client->run("wait 0.5");
  shot("room_picker");
  client->run("tap " + std::string(kRoomCard));
  sit_down();

  // Hand after hand, until each kind of action has come up and been paid.
  int payouts = 0;
  while (payouts < kMostHands && !everything_shown()) {
    hand = {};
    ASSERT_TRUE(client->until([&] { return play(payouts); }, kHandPatience))
        << "no payout after hand " << payouts;
    const Payout payout = parse_payout(server.payout(payouts, 0).value_or(""));
    ++payouts;
    ASSERT_GT(payout.hand, 0);
    if (payout.pots >= 2) side_pot_paid = true;

    // The screen's payout runs from the server's message to the last share.
    ASSERT_TRUE(client->until([&] { return bool(table().allocation_chip); }))
        << "the payout of hand " << payout.hand << " starts";
    if (payout.pots >= 2) shot("side_pot");
    ASSERT_TRUE(client->until([&] { return !table().allocation_chip; }))
        << "the payout of hand " << payout.hand << " ends";
    // A new hand would have cut the payout short.
    ASSERT_FALSE(table().is_game) << "the hand after " << payout.hand << " came too soon";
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
                         ::testing::Values(Size{1280, 640}, Size{1280, 720}, Size{1024, 768}),
                         [](const ::testing::TestParamInfo<Size>& window) {
                           return fmt::format("{}x{}", window.param.width, window.param.height);
                         });

}  // namespace
}  // namespace e2e
}  // namespace zerov
