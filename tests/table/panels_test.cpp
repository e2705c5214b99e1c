/*
 * Checks buy-in arithmetic, then drives the table's panels and the ways on and off a seat: topping
 * up, leaving, changing table, standing up and resuming. Apart from the arithmetic, the tests play
 * the server by hand: they pass `game` messages to receive() and read the client's own messages
 * back through sent(). The usual order is enter() for the table, seat_me() for the own seat, then
 * the touch handler under test. Slides and delays move on with client.wait(), so a wait stands
 * between such an action and the check of its end state.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "core/ui_common.h"
#include "engine/slider.h"
#include "lobby/menu_scene.h"
#include "lobby/ui_room_list.h"
#include "table/seats.h"
#include "table/table_fixture.h"
#include "table/ui_benefit.h"
#include "table/ui_player.h"
#include "table/ui_setting.h"
#include "table/ui_sigle_shop.h"

namespace zerov::testing {
namespace {

// The buy-in arithmetic

TEST(BuyIn, SliderStepsAndAmountsFollowTheBigBlindWithinTheLimits) {
  // The second row divides the span above the minimum by the blind: (700 - 200) / 10 gives 50
  // steps. The third counts from zero and rounds up: 730 / 20 is 36.5, so 37 steps, and the last
  // amount, 740, is cut to 730. No steps come back when the limits are equal or the blind is zero;
  // each step then yields the minimum.
  struct Case {
    Chips min, max, big_blind;
    std::optional<int> steps;
    std::vector<std::pair<int, Chips>> amounts;  // step, amount
  };
  const Case cases[] = {
      {200, 1000, 10, 80, {{0, 200}, {10, 300}, {80, 1000}}},
      {200, 700, 10, 50, {{50, 700}}},
      // A seated top-up counts whole blinds from nothing, and never passes the maximum.
      {1, 730, 20, 37, {{0, 1}, {1, 20}, {36, 720}, {37, 730}}},
      {0, 0, 20, std::nullopt, {{0, 0}, {5, 0}}},
      {500, 500, 20, std::nullopt, {{0, 500}, {9, 500}}},
      {200, 1000, 0, std::nullopt, {{3, 200}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.min << ".." << c.max << " by " << c.big_blind);
    EXPECT_EQ(buy_in_steps(c.min, c.max, c.big_blind), c.steps);
    for (const auto& [step, amount] : c.amounts) {
      EXPECT_EQ(buy_in_amount(step, c.min, c.max, c.big_blind), amount) << "step " << step;
    }
  }
  // Sitting down sends the amount above the minimum rather than the amount chosen, so choosing
  // exactly the minimum gives 0.
  EXPECT_EQ(sit_down_value(300, 200), 100);
  EXPECT_EQ(sit_down_value(200, 200), 0);
}

TEST(BuyIn, LimitsSeatedAndStanding) {
  using Limits = std::pair<Chips, Chips>;
  // The top-up is bounded twice. The balance must cover stack and bet as well: 1000 - 500 - 100
  // leaves 400. The table maximum is set against the stack alone: 2000 - 500 leaves 1500, the
  // smaller bound in the second case, where the balance would allow 2400.
  EXPECT_EQ(top_up_limits({.balance = 1000, .max_chip = 2000, .stack = 500, .bet = 100}),
            Limits(1, 400));
  EXPECT_EQ(top_up_limits({.balance = 3000, .max_chip = 2000, .stack = 500, .bet = 100}),
            Limits(1, 1500));
  // With 600 in balance and 600 already on the table nothing is free, and both limits drop to 0
  // instead of keeping the lower limit of 1.
  EXPECT_EQ(top_up_limits({.balance = 600, .max_chip = 2000, .stack = 500, .bet = 100}),
            Limits(0, 0));
  // A maximum of 0 means no table limit, so only the balance counts: 3000 - 500 - 100 = 2400. The
  // standing limits below read 0 the same way.
  EXPECT_EQ(top_up_limits({.balance = 3000, .max_chip = 0, .stack = 500, .bet = 100}),
            Limits(1, 2400));
  EXPECT_EQ(buy_in_limits(1000, 400, 4000), Limits(400, 1000));
  EXPECT_EQ(buy_in_limits(9000, 400, 0), Limits(400, 9000));
}

// The table's panels

class Panels : public TableTest {
 protected:
  /// The own seat 6, taken with a sit-down reply of this record's tail.
  void seat_me(const std::string& tail = "2,,,2000,,,") {
    game reply;
    reply.set_cmd(static_cast<int>(Cmd::SitDown));
    reply.set_is_success(true);
    reply.add_user_list("me.png,42000,x,6,4711,0," + tail);
    receive(reply);
    // Forgets what was sent so far, so that later checks on sent() see only what the test itself
    // caused.
    client.net().sent.clear();
  }

  std::vector<int> sent_cmds() {
    // Keeps the order of sending, so comparing with an expected list checks number, order and kind
    // of message at once.
    std::vector<int> cmds;
    for (const game& message : sent()) cmds.push_back(message.cmd());
    return cmds;
  }

  UISetting& panel() { return the<UISetting>(); }

  /// Moves the buy-in slider to a step, as a finger would.
  void slide_to(int step) {
    auto* slider = dynamic_cast<Slider*>(client.find("UISetting.chip_slider"));
    // A fatal assertion leaves only this helper, not the calling test, and needs the helper to
    // return void.
    ASSERT_NE(slider, nullptr);
    // The slider works in percent: step 30 of 80 is 37.5. The handler is then called directly,
    // with the slider it has to read.
    slider->set_percent(100.0 * step / panel().slider_steps());
    panel().slider_event(*slider);
  }

  MenuEvent released(std::string_view entry) {
    // Ended is the phase of a lifted finger. The event is handed straight to a handler, without a
    // tap being played on the node.
    return {.target = client.find(entry), .name = Touch::Phase::Ended};
  }
};

TEST_F(Panels, TheBuyInPanelSitsDownWithTheChosenAmountAboveTheMinimum) {
  // Minimum 2000, maximum 20000, big blind 100; the balance caps the maximum.
  UserInfo().goldCoin = 10'000;
  enter(room_state({record(1, 10, "Lucy")}));
  client.net().sent.clear();
  table().btn_sitdown_touch(3);
  client.wait(UISetting::kSlideIn);
  ASSERT_TRUE(panel().is_up());
  // (10000 - 2000) / 100 = 80 steps; with the table's own maximum of 20000 there would be 180.
  EXPECT_EQ(panel().slider_steps(), 80);
  EXPECT_EQ(client.at("UISetting.min_chip").text(), "2000");
  EXPECT_EQ(client.at("UISetting.max_chip").text(), "10K");
  slide_to(30);
  EXPECT_EQ(client.at("UISetting.slider_num.num").text(), "5000");
  client.tap("UISetting.btn_buy");
  EXPECT_FALSE(panel().is_up());
  ASSERT_EQ(sent().size(), 1u);
  EXPECT_EQ(sent()[0].cmd(), static_cast<int>(Cmd::SitDown));
  EXPECT_EQ(sent()[0].index(), 3);
  // Step 30 shows 2000 + 30 * 100 = 5000 on the slider, and the message carries 5000 - 2000 =
  // 3000.
  EXPECT_EQ(sent()[0].value(), 3000);
}

TEST_F(Panels, TheSettingsButtonTopsUpWhileSeatedAndSendsNothingWhenNothingIsAllowed) {
  UserInfo().goldCoin = 10'000;
  enter(room_state({}));
  seat_me();
  // Set again because the seating record brings a balance of its own, 42000, while the limits
  // below are worked out from 10000.
  UserInfo().goldCoin = 10'000;
  table().btn_set_touch();
  client.wait(UISetting::kSlideIn);
  ASSERT_TRUE(panel().is_up());
  // Stack 2000 of a maximum 20000; free balance 8000: steps of 100 from one chip.
  EXPECT_EQ(panel().max_chip, 8000);
  // A top-up counts whole blinds from zero, so step 12 is 12 * 100 = 1200 with no minimum added,
  // and AddChip carries that amount as it is.
  slide_to(12);
  client.tap("UISetting.btn_buy");
  ASSERT_EQ(sent().size(), 1u);
  EXPECT_EQ(sent()[0].cmd(), static_cast<int>(Cmd::AddChip));
  EXPECT_EQ(sent()[0].value(), 1200);

  client.net().sent.clear();
  // The balance now equals the stack of 2000, so nothing is free. The buy button still closes the
  // panel but must not send an AddChip.
  UserInfo().goldCoin = 2000;
  table().btn_set_touch();
  client.wait(UISetting::kSlideIn);
  EXPECT_EQ(panel().max_chip, 0);
  slide_to(40);
  client.tap("UISetting.btn_buy");
  EXPECT_FALSE(panel().is_up());
  EXPECT_TRUE(sent().empty());

  // Standing, the panel holds the switches alone.
  the<UISetting>().show(false, std::nullopt, std::nullopt, 5);
  // Without limits the slider and the button are not built at all; the lookup finds no node,
  // rather than a hidden one.
  EXPECT_EQ(client.find("UISetting.chip_slider"), nullptr);
  EXPECT_EQ(client.find("UISetting.btn_buy"), nullptr);
}

TEST_F(Panels, LeavingAsksOnlyWithChipsInTheRunningHand) {
  // Seated in the running hand with 100 in and not folded.
  enter(room_state({record(1, 10, "Lucy", 3)}, 1));
  seat_me("3,100,100,2000,,,");
  table().btn_unfold_touch();
  // The question alone must have no effect: until it is answered, nothing is sent and the table
  // stays up.
  table().btn_backmain_touch(released("UIRoomScene.btn_backmain1"));
  EXPECT_TRUE(the<UICommon>().is_up());
  EXPECT_TRUE(sent().empty());
  client.tap("UICommon.btn_look");  // stays
  EXPECT_TRUE(table().is_up());
  EXPECT_TRUE(sent().empty());

  // Change table and stand up ask the same.
  table().btn_change_touch({});
  EXPECT_TRUE(the<UICommon>().is_up());
  client.tap("UICommon.btn_look");
  table().btn_downandup_touch({});
  // btn_shop is the answer that goes ahead, where btn_look stays. One StandUp goes out, carrying
  // the own seat 6.
  client.tap("UICommon.btn_shop");
  ASSERT_EQ(sent_cmds(), std::vector<int>{static_cast<int>(Cmd::StandUp)});
  EXPECT_EQ(sent()[0].index(), 6);
  client.net().sent.clear();

  // Folded: at once, to the lobby.
  table().own_player()->flod_card(false);
  table().key_back();
  EXPECT_FALSE(the<UICommon>().is_up());
  EXPECT_EQ(sent_cmds(), std::vector<int>{static_cast<int>(Cmd::Exit)});
  EXPECT_FALSE(table().is_up());
  EXPECT_TRUE(the<MenuScene>().is_up());
  // This table was not reached through the room picker, so leaving shows the menu without the
  // picker over it.
  EXPECT_FALSE(the<UIRoomList>().is_up());
}

TEST_F(Panels, ChangingTableBetweenHandsOpensTheJoiningScreenAtOnce) {
  enter(room_state({record(1, 10, "Lucy")}));
  seat_me();
  // No hand is running, so no question comes. The joining screen replaces the table on the request
  // itself, before a reply has been received.
  table().btn_change_touch({});
  EXPECT_FALSE(table().is_up());
  EXPECT_TRUE(the<UIWaitPanel>().is_up());
  EXPECT_EQ(sent_cmds(), std::vector<int>{static_cast<int>(Cmd::ChangeTable)});
}

TEST_F(Panels, StandingUpFreesTheSeatWhenTheServerSaysSo) {
  enter(room_state({record(1, 10, "Lucy")}));
  seat_me();
  table().btn_unfold_touch();
  table().btn_downandup_touch(released("UIRoomScene.btn_downandup1"));
  EXPECT_EQ(sent_cmds(), std::vector<int>{static_cast<int>(Cmd::StandUp)});
  // Sending the request changes nothing at the table. The seat is given up only on the server's
  // reply, which also brings the new balance.
  EXPECT_TRUE(table().sit_player_list.contains(6));
  game stood;
  stood.set_cmd(static_cast<int>(Cmd::StandUp));
  stood.set_index(6);
  stood.set_return_code(1);
  stood.set_value(44'000);
  receive(stood);
  EXPECT_TRUE(table().is_stand);
  EXPECT_FALSE(table().seat_id);
  EXPECT_FALSE(table().sit_player_list.contains(6));
  EXPECT_EQ(UserInfo().goldCoin, 44'000);
  // Of seven seats only Lucy's is still taken, which leaves six sit-down buttons; when she stands
  // up too, there are seven.
  EXPECT_EQ(table().btn_sitdown_list.size(), 6u);

  // Another player's stand-up frees that seat.
  stood.set_index(1);
  receive(stood);
  EXPECT_FALSE(table().sit_player_list.contains(1));
  EXPECT_EQ(table().btn_sitdown_list.size(), 7u);
}

TEST_F(Panels, StoodUpShortOfChipsTheSeatEmptiesTwoSecondsAfterThePayoutWithAnOffer) {
  enum class Offer { Shop, Relief };
  struct Case {
    const char* what;
    int code;
    int broke_times;
    // Relief needs both the broke code 20022 and a grant left in broke_times; the other
    // combinations here lead to the shop.
    Offer offer;
  };
  const Case cases[] = {
      {"chips short", 20011, 2, Offer::Shop},
      {"broke, grants left", 20022, 2, Offer::Relief},
      {"broke, no grants", 20022, 0, Offer::Shop},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case begins with a new scene, because the one before ends stood up with an offer open.
    Scene::create();
    enter(room_state({record(1, 10, "Lucy")}));
    seat_me();
    UserInfo().broke_times = c.broke_times;
    // The seat waits for as long as this timer is held; its empty callback does nothing. It is
    // reset by hand further down to end the payout.
    table().allocation_chip = Timer::every(100, [] {});  // a payout still runs
    game stood;
    stood.set_cmd(static_cast<int>(Cmd::StandUp));
    stood.set_index(6);
    stood.set_return_code(c.code);
    stood.set_value(300);
    receive(stood);
    EXPECT_EQ(UserInfo().goldCoin, 300) << "the balance comes at once";
    // Longer than the two-second delay, which shows that the delay does not start while the payout
    // runs.
    client.wait(3);
    EXPECT_TRUE(table().sit_player_list.contains(6)) << "seated while the payout runs";
    EXPECT_FALSE(the<UISigleShop>().is_up() || the<UIBenefit>().is_up());

    table().allocation_chip.reset();
    // The two seconds count from the end of the payout: still seated after 1.5, gone after 2.5 in
    // total.
    client.wait(1.5);
    EXPECT_TRUE(table().sit_player_list.contains(6));
    client.wait(1);
    EXPECT_FALSE(table().sit_player_list.contains(6));
    EXPECT_TRUE(table().is_stand);
    EXPECT_EQ(the<UISigleShop>().is_up(), c.offer == Offer::Shop);
    EXPECT_EQ(the<UIBenefit>().is_up(), c.offer == Offer::Relief);
    if (c.offer == Offer::Shop) {
      // The shop is told the table's minimum buy-in, 2000, not the 300 left in the balance.
      EXPECT_EQ(the<UISigleShop>().small_bring, 2000);
    }
  }
}

TEST_F(Panels, AResumeRebuildsTheHandsBookkeepingAndEmptiesTheFlipQueue) {
  enter(room_state({record(1, 10, "Lucy"), record(3, 11, "Bo")}));
  seat_me();
  // Stale: no hand, an old street, a seat that has gone, a flip that will never come.
  table().round_num = 1;
  table().round_chip = 999;
  table().round_raise_chip = 999;
  table().bein_player_list = {{7, 3}};
  table().schedule_desk_cards.push_back({.num = 2, .pos_id = 4});
  table().schedule_open_desk_card_ = Timer::every(1, [] {});

  game reply;
  reply.set_cmd(static_cast<int>(Cmd::Resume));
  reply.set_is_success(true);
  // Street 2 against the stale street 1: this difference is what makes the resume set the raise
  // step anew.
  reply.set_round_num(2);
  reply.set_next_user(1);
  reply.set_time(8000);
  reply.set_value(900);
  for (const Chips value : {2000, 20000, 50}) reply.add_values(value);
  for (const int code : {8, 21}) reply.add_back_card(code);
  for (const int code : {0, 13, 26}) reply.add_public_card(code);
  reply.add_amount(600);
  reply.add_user_list(record(1, 10, "Lucy", 3, "100,300,1700,,,"));
  reply.add_user_list("me.png,42000,x,6,4711,0,3,100,0,1900,,,");
  receive(reply);

  EXPECT_TRUE(table().is_game);
  EXPECT_EQ(table().round_num, 2);
  // Lucy's bet of 300 replaces the stale 999; the own record has 0 in that place.
  EXPECT_EQ(table().round_chip, 300);
  EXPECT_EQ(table().round_raise_chip, 100);  // the big blind on a new street
  // Keyed by screen position in the view turned round seat 6.
  EXPECT_EQ(table().bein_player_list,
            (std::map<int, int>{{seat_position(1, 6), 1}, {seat_position(6, 6), 6}}));
  EXPECT_TRUE(table().schedule_desk_cards.empty());
  EXPECT_FALSE(table().schedule_open_desk_card_);
  // Bo sat here before the break but has no record in the reply, so the resume clears his seat.
  EXPECT_FALSE(table().sit_player_list.contains(3));
  EXPECT_EQ(table().desk_cards.size(), 3u);
  EXPECT_EQ(table().card_list.size(), 2u);
  EXPECT_EQ(table().sit_player_list.at(1)->get_chip(), 1700);

  // The same street again keeps its raise step.
  table().round_raise_chip = 400;
  // round_num is already 2, as in the reply, so the step of 400 survives; a reset would bring back
  // the big blind of 100.
  receive(reply);
  EXPECT_EQ(table().round_raise_chip, 400);
}

TEST_F(Panels, AResumeTakesTheInviteButtonOffASeatTakenMeanwhile) {
  enter(room_state({record(1, 10, "Lucy")}));
  seat_me();
  // Invite buttons are matched by tag, which holds the seat number, so the check does not depend
  // on their order in the list.
  const auto invite_on = [this](int seat) {
    return std::ranges::any_of(table().btn_invite_list,
                               [seat](const auto& button) { return button->tag() == seat; });
  };
  // Makes the later check mean something: the button has to be there before the resume can take it
  // away.
  ASSERT_TRUE(invite_on(3));
  // No seat is emptied: Bo has only taken seat 3 while the socket was down.
  game reply = message(Cmd::Resume);
  reply.set_is_success(true);
  reply.add_user_list(record(1, 10, "Lucy"));
  reply.add_user_list(record(3, 11, "Bo"));
  reply.add_user_list("me.png,42000,x,6,4711,0,2,,,1900,,,");
  receive(reply);
  ASSERT_TRUE(table().sit_player_list.contains(3));
  EXPECT_FALSE(invite_on(3));
  // Seat 2 is still free and keeps its button, so clearing the whole list would not pass.
  EXPECT_TRUE(invite_on(2));
}

TEST_F(Panels, AReconnectionResumesASeatedPlayerAndSendsAWatcherToTheLobby) {
  enter(room_state({record(1, 10, "Lucy")}));
  seat_me();
  // The request names seat, desk and token, and the table stays as it is until the reply.
  table().send_resume();
  ASSERT_EQ(sent().size(), 1u);
  EXPECT_EQ(sent()[0].cmd(), static_cast<int>(Cmd::Resume));
  EXPECT_EQ(sent()[0].index(), 6);
  EXPECT_EQ(sent()[0].desk(), 5);
  EXPECT_EQ(sent()[0].token(), "t0ken");

  // Standing up leaves the player a watcher with no seat to resume, so the same call now sends
  // nothing and closes the table.
  table().myself_stand_up();
  client.net().sent.clear();
  table().send_resume();
  EXPECT_TRUE(sent().empty());
  EXPECT_FALSE(table().is_up());
  EXPECT_TRUE(the<MenuScene>().is_up());
}

TEST_F(Panels, LeavingATableFromThePickerReturnsToItsTier) {
  // return_room is what leaving goes back to: the picker opens at level 12, not at the joined
  // level type 122.
  the<UIWaitPanel>().show({.level_type = 122, .return_room = 12});
  receive(room_state({record(1, 10, "Lucy")}));
  ASSERT_TRUE(table().is_up());
  table().key_back();
  // The lobby stands, hidden under the picker.
  ASSERT_NE(the<MenuScene>().panel(), nullptr);
  ASSERT_TRUE(the<UIRoomList>().is_up());
  EXPECT_EQ(the<UIRoomList>().room_list_level, 12);
  EXPECT_FALSE(the<MenuScene>().panel()->visible());
}

// A resize while the menu, the chart or the buy-in panel slides in: each ends where a table built
// at the new size has it.
TEST(PanelsResized, WhileTheMenuTheChartAndTheBuyInSlideInTheyEndWhereTheNewSizePutsThem) {
  // Each opener looks its scene up when it is called, because no table exists yet while this array
  // is built.
  const struct {
    const char* path;
    std::function<void()> open;
  } slides[] = {
      {"UIRoomScene.Image_3", [] { the<UIRoomScene>().btn_unfold_touch(); }},
      {"UIRoomScene.patterns", [] { the<UIRoomScene>().btn_cardtype_touch(); }},
      {"UISetting.back", [] { the<UISetting>().show(true, 2000, 10000, 42000, 3); }},
  };
  for (const auto& slide : slides) {
    expect_resize_while_coming_in(
        [&](TestApp& client) {
          // The table must stand before the slide starts, as the openers act on the live scene.
          watch_lucys_table(client);
          slide.open();
        },
        slide.path);
  }
}

// Each pre-action's text ends before the next box, and the last one within the window.
TEST_F(Panels, EveryPreActionsTextStaysWithinItsOwnPlace) {
  seven_seats();
  receive(hand_start({1, 2, 5}));
  receive(own_cards(12, 25));
  client.wait(2.5);
  receive(action(Cmd::Call, 4, 100, 5));
  const struct {
    const char* what;
    game message;
  } moments[] = {
      {"call", action(Cmd::Raise, 5, 300, 6)},       // call 200, fold, call any
      {"check", street(2, {0, 14, 28}, {1200}, 5)},  // check/fold, check, call any
  };
  for (const auto& moment : moments) {
    SCOPED_TRACE(moment.what);
    receive(moment.message);
    client.wait(0.5);
    ASSERT_TRUE(table().pre_speak_statu_widget->visible_in_tree());
    std::vector<const Node*> boxes;
    for (const auto& child : table().pre_speak_statu_widget->children()) {
      // Only visible children with a label count as boxes; other children would upset the count of
      // three and the comparison of neighbours.
      if (child->visible() && child->get_child("label")) boxes.push_back(child.get());
    }
    ASSERT_EQ(boxes.size(), 3u);
    // Sorted from left to right, because each label is measured against the box after it and child
    // order need not follow the screen.
    std::ranges::sort(boxes, {}, [](const Node* box) { return box->screen_box().origin.x; });
    for (std::size_t n = 0; n < boxes.size(); ++n) {
      const Node& label = boxes[n]->child("label");
      EXPECT_FALSE(label.text().empty());
      // A label must end before the left edge of the next box; the last has no neighbour and is
      // held to the window's width, 1280.
      const double end = n + 1 < boxes.size() ? boxes[n + 1]->screen_box().origin.x : 1280;
      EXPECT_LT(label.screen_box().right(), end) << label.text();
    }
    // The case name goes into the picture's name, so the second moment does not overwrite the
    // first.
    client.driver().run(std::string("shot pre_actions_") + moment.what + ".png");
  }
}

TEST_F(Panels, TheChartAndTheMenuSlideInAndOut) {
  enter(room_state({}));
  table().btn_cardtype_touch();
  client.wait(0.3);
  EXPECT_TRUE(table().patterns->visible());
  EXPECT_NEAR(table().patterns->screen_box().origin.x, 0, 1);
  EXPECT_EQ(client.at("UIRoomScene.royal").text(), "Royal Flush");
  // The same handler opens and closes the chart, whereas the menu opens with btn_unfold_touch and
  // closes with back_touch.
  table().btn_cardtype_touch();
  client.wait(0.3);
  EXPECT_FALSE(table().patterns->visible());

  table().btn_unfold_touch();
  client.wait(0.3);
  EXPECT_TRUE(table().menu->visible());
  // Watching: stand up is grey and inert.
  EXPECT_FALSE(client.at("UIRoomScene.btn_downandup1").touch_enabled());
  table().back_touch();
  client.wait(0.3);
  EXPECT_FALSE(table().menu->visible());
}

}  // namespace
}  // namespace zerov::testing
