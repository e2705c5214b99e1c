// The tutorial, from the lobby's offer to the reward, through real taps: the client alone, with
// the reward request answered by the test.

#include <fmt/core.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "RequestData.pb.h"
#include "account/user_info.h"
#include "core/scene.h"
#include "core/text_util.h"
#include "core/texts.h"
#include "core/ui.h"
#include "core/ui_show_string.h"
#include "engine/label.h"
#include "engine/slider.h"
#include "lobby/menu_scene.h"
#include "lobby/setting.h"
#include "net/http_util.h"
#include "table/guide_reward.h"
#include "table/seats.h"
#include "table/table_fixture.h"
#include "table/ui_card.h"
#include "table/ui_chip_pool.h"
#include "table/ui_guide.h"
#include "table/ui_guide_scene.h"

namespace zerov::testing {
namespace {

constexpr Chips kBalance = 50'000;

std::string text(Text id) { return std::string(String_table(id)); }

/// Whether a label below the node shows exactly this text.
bool shows(const Node& node, std::string_view wanted) {
  if (node.text() == wanted && node.visible_in_tree()) return true;
  for (const auto& child : node.children()) {
    if (shows(*child, wanted)) return true;
  }
  return false;
}

/// A reply of the reward request: the balance, or none as in a refusal.
HttpResponse reward_reply(std::optional<Chips> balance) {
  RequestData reply;
  if (balance) {
    reply.set_msg("SUCCESS");
    reply.set_goldcoin(static_cast<std::int32_t>(*balance));
  } else {
    reply.set_msg("FAIL");
  }
  return {200, reply.SerializeAsString()};
}

/// A new player, whose name holds a comma, in the lobby with the tutorial offered.
class Tutorial : public TableTest {
 protected:
  explicit Tutorial(int width = 1280, int height = 720) : TableTest(width, height) {
    UserInfo().score = 0;
    UserInfo().userName = "Ann, Lee";
    UserInfo().goldCoin = kBalance;
    the<UserInfoUtil>().new_session();
    the<MenuScene>().show(false);
    client.wait(0.5);
  }

  UIGuideScene& guide() { return the<UIGuideScene>(); }
  UIPlayer* seat(int number) {
    const auto found = table().sit_player_list.find(number);
    return found == table().sit_player_list.end() ? nullptr : found->second.get();
  }
  /// A tap anywhere on the table: the middle of the felt, where no control lies.
  void tap_table() { client.tap("guide_click_layer"); }
  std::string bubble() {
    Node* said = client.find("UIRoomScene.Image_9.label");
    return said ? said->text() : "(none)";
  }
  bool tips_shown() { return client.find("guide_tips") != nullptr; }
  std::vector<std::string> pending_urls(std::string_view part) {
    std::vector<std::string> urls;
    for (const auto& pending : client.http().pending()) {
      if (pending.request.url.find(part) != std::string::npos) urls.push_back(pending.request.url);
    }
    return urls;
  }
  std::vector<std::string> rewards() { return pending_urls("FirstReward"); }
  /// The ranking pages asked for since `before` of them were pending: the type and page of each.
  std::vector<std::string> rankings_asked(std::size_t before) {
    std::vector<std::string> asked;
    const std::vector<std::string> urls = pending_urls("action=UserRank&");
    for (std::size_t at = before; at < urls.size(); ++at) {
      const std::string& url = urls[at];
      const auto field = [&](std::string_view name) {
        const auto from = url.find(std::string("&") + std::string(name) + "=");
        if (from == std::string::npos) return std::string("?");
        const auto start = from + name.size() + 2;
        return url.substr(start, url.find('&', start) - start);
      };
      asked.push_back(field("type") + "/" + field("pageIndex"));
    }
    return asked;
  }
  /// The dealer's bubble lies inside the window, and neither covers the board's cards, the robot's
  /// seat or the labels and bubble that the demonstration puts on the board, nor hides under the
  /// banner at the top.
  void expect_bubble_clear(const std::string& step) {
    const Node* said = client.find("UIRoomScene.Image_9.label");
    if (!said || !said->parent()) return;
    const Rect bubble = said->parent()->screen_box();
    const Size screen = screenSize();
    EXPECT_TRUE(bubble.origin.x >= 0 && bubble.origin.y >= 0 && bubble.right() <= screen.width &&
                bubble.top() <= screen.height)
        << "step " << step;
    std::vector<const Node*> covered;
    for (const auto& [slot, card] : table().desk_cards) covered.push_back(card.get());
    if (const UIPlayer* robot = seat(2)) covered.push_back(robot);
    if (const Node* banner = client.find(kGameTipName)) covered.push_back(banner);
    if (const Node* board = client.find("guide_board")) {
      for (const auto& part : board->children()) {
        if (part->visible()) covered.push_back(part.get());
      }
    }
    for (const Node* part : covered) {
      EXPECT_TRUE(bubble.intersection(part->screen_box()).empty())
          << "step " << step << ": the bubble covers " << part->name() << " \"" << part->text()
          << "\"";
    }
    // The hand chart and the tutorial's bubbles never cover each other.
    const Node* chart = client.find("UIRoomScene.patterns");
    for (const char* path : {"UIRoomScene.Image_9", "guide_board.board_bubble"}) {
      const Node* other = client.find(path);
      if (chart && other) {
        EXPECT_TRUE(chart->screen_box().intersection(other->screen_box()).empty())
            << "step " << step << ": the chart and " << path;
      }
    }
  }
  void shot(const std::string& step) {
    expect_bubble_clear(step);
    const Size screen = screenSize();
    client.driver().run(
        fmt::format("shot tutorial_{}x{}_step_{}.png", screen.width, screen.height, step));
  }
  /// Starts the tutorial from the offer and plays the demonstration to the practice hand.
  void play_demonstration() {
    client.tap("UIGuide.btn_start");
    client.wait(0.5);
    for (int step = 2; step <= 8; ++step) {
      tap_table();
      client.wait(step == 7 ? 3.2 : 1.7);
    }
  }
};

TEST_F(Tutorial, TheOfferStartsOrSkipsOnceAndOnlyTheReplyTakesTheReward) {
  ASSERT_TRUE(client.find("UIGuide.btn_start"));
  EXPECT_EQ(client.at("UIGuide.skip.label").text(), text(Text::GuideSkip));
  client.driver().run("shot tutorial_offer.png");
  EXPECT_EQ(client.at("UIGuide.btn_start.label").text(), text(Text::GuideStart));
  // A second showing and the back key change nothing.
  const std::size_t panels = MainScene().panel_layer().children().size();
  the<UIGuide>().show();
  MainScene().key_back();
  EXPECT_EQ(MainScene().panel_layer().children().size(), panels);
  ASSERT_TRUE(client.find("UIGuide.btn_start"));

  client.tap("UIGuide.skip");
  EXPECT_FALSE(client.find("UIGuide"));
  ASSERT_EQ(rewards().size(), 1u);
  EXPECT_NE(rewards()[0].find("complete_type=0"), std::string::npos);
  EXPECT_EQ(UserInfo().goldCoin, kBalance);
  EXPECT_EQ(UserInfo().score, 0);
  // A second skip inside the throttle's window sends nothing.
  the<UIGuide>().show();
  client.tap("UIGuide.skip");
  EXPECT_EQ(rewards().size(), 1u);

  const std::size_t rank_pages = pending_urls("action=UserRank&").size();
  ASSERT_TRUE(client.http().answer("FirstReward", reward_reply(kBalance + 2000)));
  client.wait(0.1);
  EXPECT_EQ(UserInfo().goldCoin, kBalance + 2000);
  EXPECT_EQ(UserInfo().score, 1);
  EXPECT_EQ(client.at("MenuScene.playcoinnum").text(), "52K");
  // The new balance is asked for in the friends' and then the world's chip ranking.
  EXPECT_EQ(rankings_asked(rank_pages), (std::vector<std::string>{"0/1", "1/1"}));
  // Taken, the reward is offered no more.
  Scene::create();
  the<MenuScene>().show(false);
  client.wait(0.5);
  EXPECT_FALSE(client.find("UIGuide"));
}

TEST_F(Tutorial, AReplyWithoutABalanceTakesTheRewardAndKeepsTheBalance) {
  for (const bool undecodable : {false, true}) {
    UserInfo().score = 0;
    const std::size_t rank_pages = pending_urls("action=UserRank&").size();
    apply_first_reward(undecodable ? std::nullopt : std::optional(RequestData{}));
    EXPECT_EQ(UserInfo().goldCoin, kBalance) << undecodable;
    EXPECT_EQ(UserInfo().score, 1) << undecodable;
    EXPECT_EQ(rankings_asked(rank_pages), (std::vector<std::string>{"0/1", "1/1"}));
  }
  UserInfo().score = 0;
  // Leaving the tutorial table: confirmed, the claim is refused, and the player still leaves.
  client.tap("UIGuide.btn_start");
  client.wait(0.5);
  client.tap("UIRoomScene.btn_unfold");
  client.wait(0.3);
  client.tap("UIRoomScene.btn_backmain1");
  ASSERT_TRUE(client.find("UICommon.btn_shop"));
  EXPECT_EQ(client.at("UICommon.Label_2").text(), text(Text::GuideLeaveQuestion));
  client.tap("UICommon.btn_shop");
  ASSERT_EQ(rewards().size(), 1u);
  EXPECT_NE(rewards()[0].find("complete_type=0"), std::string::npos);
  ASSERT_TRUE(client.http().answer("FirstReward", reward_reply(std::nullopt)));
  client.wait(0.5);
  EXPECT_FALSE(the<UIRoomScene>().is_up());
  EXPECT_EQ(UserInfo().goldCoin, kBalance);
  EXPECT_EQ(UserInfo().score, 1);
  // The lobby offers the tutorial no more, at this showing or the next.
  EXPECT_TRUE(the<MenuScene>().is_up());
  EXPECT_FALSE(client.find("UIGuide"));
  Scene::create();
  the<MenuScene>().show(false);
  client.wait(0.5);
  EXPECT_FALSE(client.find("UIGuide"));
}

TEST_F(Tutorial, ACommaInTheNameOrTheHeadPathShiftsNoField) {
  for (const auto& [head, name] : std::vector<std::pair<std::string, std::string>>{
           {"heads/a,b.png", "Ann"}, {"heads/ab.png", "Ann, Lee"}, {",", ",,,"}}) {
    const std::string record = guide_user_record(head, name, 4, kOwnId);
    const auto parsed = parse_user_record(record);
    ASSERT_TRUE(parsed) << record;
    EXPECT_EQ(parsed->nickname, name);
    EXPECT_EQ(parsed->seat, 4);
    EXPECT_EQ(parsed->user_id, kOwnId);
    EXPECT_EQ(parsed->table_chips, 1000);
    EXPECT_EQ(parsed->head_image.find(','), std::string::npos);
  }
  EXPECT_EQ(guide_user_record("4", "Lucy", 2, 10010), "4,10000,Lucy,2,10010,0,2,,,1000,,,");
  EXPECT_EQ(relative_head_path("http://h/Qelva/heads/ab.png", "http://h/Qelva/"), "heads/ab.png");
  EXPECT_EQ(relative_head_path("", "http://h/Qelva/"), "");
}

/// The whole tutorial at the window sizes of the table.
class TutorialHands : public Tutorial, public ::testing::WithParamInterface<std::pair<int, int>> {
 protected:
  TutorialHands() : Tutorial(GetParam().first, GetParam().second) {}
};

TEST_P(TutorialHands, AllFifteenStepsByTapsToTheRewardAndTheEndDialog) {
  client.tap("UIGuide.btn_start");
  client.wait(0.5);
  // Step 1 at once: the robot in seat 2, the player in seat 4 at the bottom centre.
  ASSERT_TRUE(table().is_up());
  EXPECT_TRUE(table().is_guide);
  EXPECT_FALSE(client.find("MenuScene"));
  EXPECT_EQ(bubble(), text(Text::GuideGreeting));
  ASSERT_TRUE(seat(2) && seat(4));
  EXPECT_EQ(table().position_of(4), 4);
  EXPECT_EQ(seat(4)->get_chip(), 1000);
  EXPECT_TRUE(shows(MainScene(), format_text(Text::PlayerSatDown, "Lucy")));
  for (const char* hidden : {"btn_set", "btn_chat", "btn_cardtype", "allchip"}) {
    EXPECT_FALSE(client.find(std::string("UIRoomScene.") + hidden)) << hidden;
  }
  EXPECT_TRUE(client.find("UIRoomScene.btn_unfold"));
  EXPECT_TRUE(tips_shown());
  shot("1");

  tap_table();  // 2: the hole cards
  client.wait(1);
  EXPECT_EQ(bubble(), text(Text::GuideHoleCards));
  ASSERT_EQ(seat(4)->get_card_size(), 2);
  EXPECT_EQ(seat(4)->get_cards()[0]->getOrigin_num(), 24);
  EXPECT_EQ(seat(4)->get_cards()[1]->getOrigin_num(), 25);
  shot("2");

  tap_table();  // 3: the flop, its frame and bracket
  EXPECT_FALSE(tips_shown());
  EXPECT_EQ(guide().cur_id, 0);
  client.wait(0.8);
  tap_table();  // during the fade: nothing
  EXPECT_EQ(table().desk_cards.size(), 3u);
  client.wait(0.9);
  EXPECT_EQ(guide().cur_id, 4);
  EXPECT_TRUE(tips_shown());
  EXPECT_TRUE(client.find("guide_board.board_bubble"));
  shot("3");

  tap_table();  // 4: the turn
  client.wait(1.7);
  shot("4");
  tap_table();  // 5: the river
  client.wait(1.7);
  ASSERT_EQ(table().desk_cards.size(), 5u);
  std::vector<int> board;
  for (const auto& [slot, card] : table().desk_cards)
    board.push_back(card->getOrigin_num().value_or(-1));
  EXPECT_EQ(board, (std::vector<int>{10, 30, 23, 21, 22}));
  shot("5");

  tap_table();  // 6: the best five
  EXPECT_EQ(bubble(), text(Text::GuideBestFive));
  shot("6");
  tap_table();  // 7: the chart, with its royal-flush row framed
  client.wait(0.5);
  EXPECT_EQ(bubble(), text(Text::GuideRoyalFlush));
  ASSERT_TRUE(client.find("UIRoomScene.patterns.frame"));
  tap_table();  // the pause: the chart stays open
  client.wait(0.5);
  EXPECT_TRUE(client.find("UIRoomScene.patterns"));
  shot("7");
  client.wait(2.2);
  EXPECT_EQ(guide().cur_id, 8);

  tap_table();  // 8: the chart and the frame go
  client.wait(0.5);
  EXPECT_FALSE(client.find("UIRoomScene.patterns"));
  EXPECT_FALSE(client.find("guide_board"));
  shot("8");

  tap_table();  // 9: the practice hand
  client.wait(1);
  EXPECT_EQ(bubble(), text(Text::GuideCallTens));
  EXPECT_EQ(seat(4)->get_cards()[0]->getOrigin_num(), 8);
  EXPECT_EQ(seat(2)->get_chip(), 980);
  EXPECT_EQ(seat(4)->get_chip(), 990);
  EXPECT_EQ(client.at("UIRoomScene.call.Label_9").text(), text(Text::ActionCall) + " 10");
  ASSERT_TRUE(client.find("UIRoomScene.speakstatu.jiantou"));
  EXPECT_EQ(client.at("UIRoomScene.speakstatu.frame").position(),
            client.at("UIRoomScene.speakstatu.call").position());
  shot("9");

  client.tap("UIRoomScene.speakstatu.giveup");  // fold changes nothing
  client.tap("UIRoomScene.speakstatu.call");
  client.tap("UIRoomScene.speakstatu.call");  // once only
  EXPECT_EQ(seat(4)->get_chip(), 980);
  client.wait(3.5);  // 10: the robot checks, the flop
  EXPECT_EQ(bubble(), text(Text::GuideCheck));
  EXPECT_EQ(table().all_chip, 40);
  ASSERT_TRUE(client.find("UIRoomScene.speakstatu.check"));
  EXPECT_EQ(client.at("UIRoomScene.speakstatu.frame").position(),
            client.at("UIRoomScene.speakstatu.check").position());
  shot("10");

  client.tap("UIRoomScene.speakstatu.check");
  client.wait(3.5);  // 11: the robot checks, the turn
  EXPECT_EQ(bubble(), text(Text::GuideBet));
  EXPECT_EQ(client.at("UIRoomScene.call.Label_9").text(), text(Text::ActionCall) + " 20");
  shot("11");

  client.tap("UIRoomScene.speakstatu.call");
  client.wait(3.5);  // 12: the robot calls, the river
  EXPECT_EQ(bubble(), text(Text::GuideAllIn));
  EXPECT_EQ(table().all_chip, 80);
  EXPECT_EQ(seat(4)->get_chip(), 960);
  EXPECT_EQ(seat(2)->get_chip(), 960);
  // On the river only the slider's all-in counts.
  for (const char* idle : {"check", "call", "giveup"}) {
    client.tap(std::string("UIRoomScene.speakstatu.") + idle);
  }
  client.wait(3.5);
  EXPECT_EQ(seat(4)->get_chip(), 960);
  client.tap("UIRoomScene.speakstatu.addcall");
  ASSERT_TRUE(client.find("UIRoomScene.raise_widget.tips"));
  EXPECT_FALSE(client.find("UIRoomScene.speakstatu.jiantou"));
  client.wait(0.5);
  shot("12_slider");
  client.tap("UIRoomScene.speakstatu.addcall");  // a second press raises nothing
  // Up to the top: the whole stack.
  client.driver().run("drag UIRoomScene.raise_widget.slider 0 400");
  client.wait(0.2);
  ASSERT_TRUE(client.find("UIRoomScene.speakstatu.allin"));
  EXPECT_FALSE(client.find("UIRoomScene.raise_widget.tips"));
  EXPECT_TRUE(client.find("UIRoomScene.speakstatu.jiantou"));
  EXPECT_EQ(client.at("UIRoomScene.speakstatu.frame").position(),
            client.at("UIRoomScene.speakstatu.allin").position());
  // The all-in button stands at the window's edge: its frame stays inside.
  EXPECT_LE(client.at("UIRoomScene.speakstatu.frame").screen_box().right(), screenSize().width);
  shot("12");
  client.tap("UIRoomScene.speakstatu.allin");
  client.wait(3.5);
  EXPECT_EQ(table().all_chip, 2000);
  EXPECT_EQ(guide().cur_id, 13);

  tap_table();  // 13: the showdown, 3 s later
  EXPECT_EQ(bubble(), text(Text::GuideShowdown));
  client.wait(3.2);
  ASSERT_EQ(seat(2)->get_open_cards().size(), 2u);
  const std::vector<CardRecord> robot = table().revent_cards(std::vector<int>{19, 5});
  EXPECT_TRUE(seat(2)->get_open_cards()[0]->shows(robot[0]));
  EXPECT_TRUE(seat(2)->get_open_cards()[1]->shows(robot[1]));
  client.wait(6);
  EXPECT_TRUE(shows(*seat(4), text(Text::HandFourOfAKind) + " " + text(Text::WinnerSuffix)));
  EXPECT_EQ(seat(4)->get_chip(), 2000);
  EXPECT_EQ(guide().cur_id, 14);
  shot("13");

  tap_table();  // 14: the result
  EXPECT_EQ(bubble(), text(Text::GuideResult));
  shot("14");
  client.wait(2.2);
  EXPECT_EQ(guide().cur_id, 15);
  tap_table();  // 15: the reward, then the dialog
  ASSERT_EQ(rewards().size(), 1u);
  EXPECT_NE(rewards()[0].find("complete_type=1"), std::string::npos);
  EXPECT_FALSE(client.find("UICommon"));
  ASSERT_TRUE(client.http().answer("FirstReward", reward_reply(kBalance + 2000)));
  client.wait(0.5);
  EXPECT_EQ(UserInfo().goldCoin, kBalance + 2000);
  EXPECT_EQ(UserInfo().score, 1);
  ASSERT_TRUE(client.find("UICommon.btn_look"));
  EXPECT_EQ(client.at("UICommon.Label_2").text(), text(Text::GuideEndQuestion));
  EXPECT_EQ(client.at("UICommon.Label_5").text(), text(Text::GuideReplay));
  EXPECT_EQ(client.at("UICommon.Label_6").text(), text(Text::GuideQuickStart));
  shot("15");
  // Nothing of the tutorial went over the game socket: only the heartbeat.
  for (const game& message : sent()) EXPECT_EQ(message.cmd(), static_cast<int>(Cmd::HeartBeat));

  // The replay starts again at step 1; with the reward taken its end asks for nothing.
  client.tap("UICommon.btn_look");
  client.wait(0.5);
  EXPECT_EQ(bubble(), text(Text::GuideGreeting));
  EXPECT_EQ(guide().cur_id, 2);
}

INSTANTIATE_TEST_SUITE_P(Sizes, TutorialHands,
                         ::testing::Values(std::pair{1280, 720}, std::pair{1280, 640},
                                           std::pair{1024, 768}));

TEST_F(Tutorial, AtTheEndARefusalStillOpensTheDialogAndTheQuickStartJoins) {
  client.tap("UIGuide.btn_start");
  client.wait(0.5);
  guide().cur_id = 15;
  tap_table();
  ASSERT_TRUE(client.http().answer("FirstReward", reward_reply(std::nullopt)));
  client.wait(0.5);
  EXPECT_EQ(UserInfo().goldCoin, kBalance);
  EXPECT_EQ(UserInfo().score, 1) << "whatever the reply holds, the reward is taken";
  ASSERT_TRUE(client.find("UICommon.btn_shop"));
  client.tap("UICommon.btn_shop");
  client.wait(0.2);
  EXPECT_TRUE(client.find("UIWaitPanel"));
  ASSERT_FALSE(sent().empty());
  EXPECT_EQ(sent().back().cmd(), static_cast<int>(Cmd::QuickStart));
}

TEST_F(Tutorial, ARewardReplyActsOnlyOnTheTutorialTableThatAskedAndOneClaimIsOutAtATime) {
  const auto confirm_leaving = [this] {
    client.tap("UIRoomScene.btn_unfold");
    client.wait(0.3);
    client.tap("UIRoomScene.btn_backmain1");
    client.tap("UICommon.btn_shop");
    client.wait(0.2);
  };
  for (const bool leaving : {true, false}) {
    SCOPED_TRACE(leaving ? "leaving" : "at the end");
    UserInfo().score = 0;
    Scene::create();
    the<UIGuideScene>().start_guide();
    client.wait(0.5);
    if (leaving) {
      confirm_leaving();
      confirm_leaving();
    } else {
      guide().cur_id = 15;
      tap_table();
      confirm_leaving();
    }
    EXPECT_EQ(rewards().size(), 1u) << "a second claim while one is out sends nothing";
    // The connection drops: the tutorial gives way to the lobby, and the player joins a table.
    client.net().drop();
    client.wait(0.1);
    client.net().accept();
    client.wait(0.5);
    Scene::create();
    enter(room_state({record(1, 10, "Lucy")}));
    client.wait(0.5);
    ASSERT_TRUE(table().is_up() && !table().is_guide);
    const std::size_t before = sent().size();
    ASSERT_TRUE(client.http().answer("FirstReward", reward_reply(kBalance + 2000)));
    client.wait(0.5);
    EXPECT_EQ(UserInfo().score, 1);
    EXPECT_EQ(UserInfo().goldCoin, kBalance + 2000);
    EXPECT_TRUE(table().is_up()) << "the cash table stays";
    for (std::size_t at = before; at < sent().size(); ++at) {
      EXPECT_NE(sent()[at].cmd(), static_cast<int>(Cmd::Exit));
    }
    EXPECT_FALSE(client.find("UICommon")) << "no tutorial dialog over the cash table";
    UserInfo().goldCoin = kBalance;
  }
}

TEST_F(Tutorial, AMenuTapRunsTheDueStepAndAReconnectionGivesWayToTheLobby) {
  client.tap("UIGuide.btn_start");
  client.wait(0.5);
  client.tap("UIRoomScene.btn_unfold");
  client.wait(0.3);
  EXPECT_EQ(bubble(), text(Text::GuideHoleCards)) << "step 2 ran";
  EXPECT_TRUE(client.find("UIRoomScene.Image_3.btn_backmain1")) << "and the menu opened";
  client.net().drop();
  client.wait(0.1);
  client.net().accept();
  client.wait(0.5);
  EXPECT_FALSE(table().is_up());
  EXPECT_TRUE(client.find("UIGuide.btn_start")) << "the lobby offers the tutorial again";
  EXPECT_TRUE(rewards().empty());
}

TEST_F(Tutorial, AReplayEndsWithoutARequestAndLeavesAtOnce) {
  UserInfo().score = 1;
  the<Setting>().tutorial();
  client.wait(0.5);
  ASSERT_TRUE(table().is_up());
  guide().cur_id = 15;
  tap_table();
  client.wait(0.5);
  EXPECT_TRUE(rewards().empty());
  EXPECT_FALSE(client.find("UICommon"));
  // With the reward taken the table is left at once.
  client.tap("UIRoomScene.btn_unfold");
  client.wait(0.3);
  client.tap("UIRoomScene.btn_backmain1");
  client.wait(0.3);
  EXPECT_FALSE(table().is_up());
  EXPECT_TRUE(client.find("MenuScene"));
}

}  // namespace
}  // namespace zerov::testing
