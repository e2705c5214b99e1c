/*
 * Runs the friends panel inside a test client whose HTTP requests stay pending until a test
 * answers them by a piece of their URL, so each test chooses when a reply lands and in which
 * order. The first tests check the record parsers and the choice of request targets without any
 * client. The fixture then signs a player in, shows the panel, reads the queries waiting and feeds
 * back serialized replies. Most of the panel's cases turn on timing: replies that are late,
 * failed, dropped or from an earlier showing must leave the page cache, the page number and the
 * loading sign consistent.
 */
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "RequestData.pb.h"
#include "account/user_info.h"
#include "core/scene.h"
#include "core/texts.h"
#include "engine/button.h"
#include "engine/scroll_view.h"
#include "engine/text_field.h"
#include "lobby/play_info.h"
#include "social/email_send.h"
#include "social/fankui.h"
#include "social/friend_system.h"
#include "support/test_app.h"
#include "table/ui_invite.h"

namespace zerov {
namespace {

// The signed-in player's id: it goes out as id=4711 in the requests, and it is the card that must
// be kept apart when friend requests are sent.
constexpr std::int64_t kPlayer = 4711;

TEST(FriendRecords, NamesWithCommasAndTheRequestTargets) {
  // Seven pieces between commas stand for six fields, so the surplus comma belongs to the name.
  // Head and play flag come out right only if the name takes both of its pieces.
  const auto mate = parse_friend("1200,Ann, the Bold,http://h/a.png,1,1,500");
  ASSERT_TRUE(mate);
  EXPECT_EQ(mate->name, "Ann, the Bold");
  EXPECT_EQ(mate->head, "http://h/a.png");
  EXPECT_TRUE(mate->is_play);
  struct PlayerCase {
    const char* record;
    const char* name;
    const char* head;
    int sex;
  };
  // The fields stand where they are given unless a head address and a sex after them end the name.
  for (const PlayerCase& test : {
           PlayerCase{"1300,Bo,http://h/b.png,0", "Bo", "http://h/b.png", 0},
           {"1300,Bo,b,,http://h/b.png,0", "Bo,b,", "http://h/b.png", 0},
           {"1300,Bo,http://h/b.png,0,7,x", "Bo", "http://h/b.png", 0},
           {"1300,Bo, Jr,http://h/b.png,0,7,x", "Bo, Jr", "http://h/b.png", 0},
           {"1300,Bo, Jr,,0,7", "Bo, Jr", "", 0},
           {"1300,Bo,,1,http://h/b.png,0", "Bo", "", 1},
           {"1300,Bo,h,x", "Bo", "h", 1},
           {"1300,Bo,h,x,y,z", "Bo", "h", 1},
       }) {
    const auto found = player_record(test.record);
    ASSERT_TRUE(found) << test.record;
    EXPECT_EQ(found->user_id, 1300) << test.record;
    EXPECT_EQ(found->name, test.name) << test.record;
    EXPECT_EQ(found->head, test.head) << test.record;
    EXPECT_EQ(found->sex, test.sex) << test.record;
  }
  // An id that is no number, or a record that stops before the sex, gives no player at all rather
  // than one with defaults.
  for (const char* broken : {"x,Bo,h,1", "1300,Bo,h"}) EXPECT_FALSE(player_record(broken));

  struct Case {
    const char* what;
    std::vector<CardChoice> cards;
    std::string ids;
    bool own;
  };
  // The own id is left out of the list but reported separately, so a caller can tell "nothing
  // checked" from "only yourself checked" although both give an empty list. Ids 999 and 1000 mark
  // the two sides of the lower bound.
  const std::vector<Case> cases{
      {"nothing checked", {{2000, false}, {3000, false}}, "", false},
      {"only the own card", {{kPlayer, true}, {3000, false}}, "", true},
      {"own left out, order kept",
       {{3000, true}, {kPlayer, true}, {2000, true}},
       "3000,2000",
       true},
      {"999 never counts", {{999, true}, {1000, true}}, "1000", false},
  };
  for (const Case& test : cases) {
    const RequestTargets targets = request_targets(test.cards, kPlayer);
    EXPECT_EQ(targets.ids, test.ids) << test.what;
    EXPECT_EQ(targets.own, test.own) << test.what;
  }
}

// Makes records with consecutive ids from first_id, so pages starting at 2000 and 2010 don't
// overlap. The play flag is 1 for the first record alone, and pages becomes the reply's total. A
// count of 0 gives the reply of an empty list.
RequestData friends_page(int first_id, int count, int pages) {
  RequestData reply;
  for (int at = 0; at < count; ++at) {
    const int id = first_id + at;
    reply.add_arr(std::to_string(id) + ",Friend " + std::to_string(id) + ",,1," +
                  (at == 0 ? "1" : "0") + ",100");
  }
  reply.set_totalnum(pages);
  return reply;
}

// The box stands 40 below the centre where the window has room for that, and within a short
// window whether it was opened there or resized to it.
TEST(FriendsBox, StaysWithinAShortWindowOpenedOrResized) {
  // At height 720 the centre is 360 - 40 = 320. At 640 the same offset would give 280, but 288 is
  // expected: the box moves up by 8 to stay on the screen. The last two cases reach the same
  // numbers by resizing.
  const struct {
    int height;
    std::optional<int> resized_to;
    double centre;  // of the box, on the screen
  } cases[] = {{720, {}, 320}, {640, {}, 288}, {720, 640, 288}, {640, 720, 320}};
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.height << " to " << c.resized_to.value_or(c.height));
    testing::TestApp client({}, false, 1280, c.height);
    Scene::create();
    the<FriendSystem>().show();
    client.wait(0.3);
    if (c.resized_to) client.display().resize(1280, *c.resized_to);
    client.wait(0.1);
    const Rect box = client.at("FriendSystem.bg").screen_box();
    EXPECT_GE(box.origin.y, 0);
    EXPECT_LE(box.top(), c.resized_to.value_or(c.height));
    EXPECT_NEAR(box.centre().y, c.centre, 0.5);
  }
}

class Friends : public ::testing::Test {
 protected:
  // The members exist before this body runs, so the client is already there when the scene is
  // made. Id and token show up in the queries compared below, and a later new_session() makes
  // replies to requests sent before it count as stale.
  Friends() {
    Scene::create();
    UserInfo().userId = kPlayer;
    UserInfo().sessionId = "t0ken";
    the<UserInfoUtil>().new_session();
  }
  // Looks only at requests still waiting, so an answered one is no longer counted. The & after the
  // action stops a longer action name from matching, and cutting at the question mark keeps the
  // server's address out of the comparison.
  std::vector<std::string> asked(std::string_view action) {
    std::vector<std::string> urls;
    for (const auto& pending : client.http().pending()) {
      const std::string& url = pending.request.url;
      if (url.find("action=" + std::string(action) + "&") != std::string::npos) {
        urls.push_back(url.substr(url.find('?')));
      }
    }
    return urls;
  }
  // Sends a successful reply to a waiting request whose URL contains part, then lets the client
  // run briefly to handle it. A failing ASSERT here leaves only this helper, not the calling test.
  // Error statuses and bodies that are no message must go through client.http() directly.
  void answer(std::string_view part, const RequestData& reply) {
    ASSERT_TRUE(client.http().answer(part, {200, reply.SerializeAsString()})) << part;
    client.wait(0.05);
  }
  ListView* list() {
    return dynamic_cast<ListView*>(client.find("FriendSystem.content_panel.friendlistview"));
  }
  // Zero stands for an empty list and for no list on the screen alike.
  std::size_t rows() { return list() ? list()->item_count() : 0; }

  // Must stay declared above panel: members are initialised in order of declaration, and the panel
  // is fetched from the running client.
  testing::TestApp client;
  FriendSystem& panel = the<FriendSystem>();
};

TEST_F(Friends, TheListPagesDeletesAndDropsStaleReplies) {
  panel.show();
  client.wait(0.2);
  ASSERT_EQ(
      asked("FriendList"),
      std::vector<std::string>{"?action=FriendList&ver=friends&pageIndex=1&id=4711&token=t0ken"});
  answer("pageIndex=1", friends_page(2000, 10, 3));
  EXPECT_EQ(rows(), 10u);
  EXPECT_EQ(panel.total_pages(), 3);
  auto* watch = dynamic_cast<Button*>(client.find("FriendSystem.friendpanel#2000.guanzhan"));
  ASSERT_TRUE(watch);
  EXPECT_EQ(watch->picture(), "res/zavqres/watching_button.png");
  client.driver().run("shot friends_list.png");  // into the build folder, to look at

  // Page 2 goes out; its reply after a switch of tabs is dropped, and so is the page count.
  panel.getMoreFriend();
  client.tap("FriendSystem.addfriend");
  answer("pageIndex=2", friends_page(2010, 10, 3));
  client.tap("FriendSystem.friendlist");
  EXPECT_EQ(rows(), 10u) << "the first page, from the cache";
  EXPECT_EQ(panel.current_page(), 1) << "page 2 never arrived";
  EXPECT_TRUE(asked("FriendList").empty()) << "drawn from the kept page";

  // A page that fails steps back too; one that arrives stays in the cache.
  panel.getMoreFriend();
  ASSERT_TRUE(client.http().answer("pageIndex=2", {500, ""}));
  client.wait(0.05);
  EXPECT_EQ(panel.current_page(), 1);
  // After a failed load the page number is 1 again, so this asks for page 2 once more. Had the
  // number stayed at 2, page 3 would be requested and ten friends would be missing.
  panel.getMoreFriend();
  answer("pageIndex=2", friends_page(2010, 10, 3));
  client.tap("FriendSystem.addfriend");
  client.tap("FriendSystem.friendlist");
  EXPECT_EQ(rows(), 20u) << "both pages, from the cache";
  EXPECT_EQ(panel.current_page(), 2);

  // A deletion removes the row; the next build asks for page 1 again.
  panel.deleteFriend1(2003);
  answer("action=DelFriend", [] {
    RequestData reply;
    reply.set_result(true);
    return reply;
  }());
  EXPECT_EQ(rows(), 19u);
  // The same tap drew from the cache above. After a deletion the held pages no longer match the
  // server's numbering, so this time a request is expected.
  client.tap("FriendSystem.friendlist");
  EXPECT_EQ(asked("FriendList").size(), 1u);
  answer("pageIndex=1", friends_page(0, 0, 0));
  EXPECT_TRUE(client.find("FriendSystem.nilfriend")) << "the empty list's picture";
}

// A reply of an earlier showing, or its failure, leaves the loading sign of the showing now up.
TEST_F(Friends, AnEarlierShowingsReplyLeavesTheLoadingSignOfTheLatest) {
  // Scene::create() in each round makes the panel forget its pages; otherwise the second round
  // would draw from the cache and no request would go out.
  for (const int status : {200, 500}) {
    SCOPED_TRACE(status);
    Scene::create();
    panel.show();
    client.wait(0.2);
    panel.hide();
    client.wait(0.3);
    panel.show();
    client.wait(0.2);
    // Hiding the panel doesn't withdraw its request, so both showings now wait for page 1 with the
    // same URL.
    ASSERT_EQ(asked("FriendList").size(), 2u);
    const auto loading = [this] {
      const Node* sign = client.find("FriendSystem.loading");
      return sign && sign->visible_in_tree();
    };
    ASSERT_TRUE(loading());
    // Of two requests that match, the older one is answered first, so this reply belongs to the
    // hidden showing. The answer further down reaches the current one.
    ASSERT_TRUE(client.http().answer(
        "pageIndex=1",
        {status, status == 200 ? friends_page(2000, 10, 1).SerializeAsString() : ""}));
    client.wait(0.05);
    EXPECT_TRUE(loading()) << "the latest request is still out";
    EXPECT_EQ(rows(), 0u);
    answer("pageIndex=1", friends_page(2000, 10, 1));
    EXPECT_FALSE(loading());
    EXPECT_EQ(rows(), 10u);
  }
}

// Mail and profile each shrink the friends box while they are up, and their closing must bring its
// scale back to exactly 1. The scene change at the end must drop a page that was held in full, or
// show() would draw old friends without asking.
TEST_F(Friends, AScenesChangeForgetsThePagesAndMailGrowsTheBoxBack) {
  panel.show();
  client.wait(0.2);
  answer("pageIndex=1", friends_page(2000, 2, 1));
  client.tap("FriendSystem.friendpanel#2001.email");
  client.wait(0.3);
  ASSERT_TRUE(the<EmailSend>().is_up());
  EXPECT_NE(client.at("EmailSend.toname").text().find("Friend 2001"), std::string::npos);
  EXPECT_LT(panel.box()->scale().x, 0.1) << "the box waits small behind";
  the<EmailSend>().hide();
  client.wait(0.3);
  EXPECT_DOUBLE_EQ(panel.box()->scale().x, 1);

  // A friend's profile waits over the small box, and grows it back when it closes.
  client.tap("FriendSystem.friendpanel#2001.clipnode.headimage");
  client.wait(0.3);
  ASSERT_TRUE(the<PlayInfo>().is_up());
  EXPECT_LT(panel.box()->scale().x, 0.5);
  the<PlayInfo>().hide();
  client.wait(0.3);
  EXPECT_DOUBLE_EQ(panel.box()->scale().x, 1);

  Scene::create();
  panel.show();
  client.wait(0.2);
  EXPECT_EQ(asked("FriendList").size(), 1u) << "page 1 again after a scene change";
}

TEST_F(Friends, PullsLoadPageAfterPageOnceEachToTheLast) {
  panel.show();
  client.wait(0.2);
  answer("pageIndex=1", friends_page(2000, 10, 3));
  ListView* view = list();
  ASSERT_TRUE(view);
  // Jumps to the end first so that the drag pulls past the last row. The view pointer is taken
  // once and used for every pull, so the list node has to survive the pages added to it.
  auto pull = [&] {
    view->jump_to_end();
    client.driver().run("drag FriendSystem.friendlistview 0 400");
    client.wait(1);
  };
  // The second pull comes while page 2 is still unanswered and must not send a second request.
  pull();
  pull();
  ASSERT_EQ(asked("FriendList").size(), 1u) << "one page at a time";
  EXPECT_NE(asked("FriendList")[0].find("pageIndex=2&"), std::string::npos);
  answer("pageIndex=2", friends_page(2010, 10, 3));
  pull();
  answer("pageIndex=3", friends_page(2020, 5, 3));
  EXPECT_EQ(rows(), 25u);
  pull();
  EXPECT_TRUE(asked("FriendList").empty()) << "the last page is held";
}

TEST_F(Friends, AListOrRecommendationDroppedUnreadTakesItsLoadingSignDown) {
  const auto loading = [this] {
    const Node* sign = client.find("FriendSystem.loading");
    return sign && sign->visible_in_tree();
  };
  panel.show();
  client.wait(0.2);
  ASSERT_TRUE(loading());
  // The status is 200, so the body alone makes this reply one that is dropped. The request has
  // still ended, and the sign has to come down without any data having been read.
  ASSERT_TRUE(client.http().answer("pageIndex=1", {200, "logout"}));
  client.wait(0.05);
  EXPECT_FALSE(loading());
  client.tap("FriendSystem.addfriend");
  ASSERT_TRUE(loading());
  ASSERT_TRUE(client.http().answer("action=FriendsRecommend", {200, "logout"}));
  client.wait(0.05);
  EXPECT_FALSE(loading());
}

// A page whose answer is dropped (a "logout" body, a reply for the player signed in before), or
// one of an earlier showing, never keeps the list from loading its next page.
TEST_F(Friends, APageThatEndsUnansweredOrEarlierLeavesPagingOpen) {
  // Three ways for page 2 to bring no rows: its body is no message, its reply is good but the
  // session changed after it was asked, or the panel was reopened while it was still waiting.
  enum class Way { LogoutBody, NewLogin, NewShowing };
  for (const Way way : {Way::LogoutBody, Way::NewLogin, Way::NewShowing}) {
    SCOPED_TRACE(static_cast<int>(way));
    Scene::create();
    panel.show();
    client.wait(0.2);
    answer("pageIndex=1", friends_page(2000, 10, 3));
    const auto pull = [this] {
      ListView* view = list();
      // ADD_FAILURE() with its message is a void expression, so one return both records the
      // failure and leaves the lambda before the null list is used.
      if (!view) return ADD_FAILURE() << "no list";
      view->jump_to_end();
      client.driver().run("drag FriendSystem.friendlistview 0 400");
      client.wait(1);
    };
    pull();
    ASSERT_EQ(asked("FriendList").size(), 1u);
    if (way == Way::LogoutBody) {
      ASSERT_TRUE(client.http().answer("pageIndex=2", {200, "logout"}));
    } else if (way == Way::NewLogin) {
      the<UserInfoUtil>().new_session();
      answer("pageIndex=2", friends_page(2010, 10, 3));
    } else {
      panel.hide();
      client.wait(0.3);
      panel.show();
      client.wait(0.2);
      answer("pageIndex=1", friends_page(2000, 10, 3));
    }
    client.wait(0.05);
    EXPECT_EQ(rows(), 10u);
    pull();
    const auto next = asked("FriendList");
    // In the reopened case the first request for page 2 is still waiting beside the new one, hence
    // 2. back() is the newest request.
    ASSERT_EQ(next.size(), way == Way::NewShowing ? 2u : 1u) << "the next pull asks again";
    EXPECT_NE(next.back().find("pageIndex=2&"), std::string::npos);
    // Fails whatever list requests are left until none matches, so the next round counts only its
    // own.
    while (client.http().answer("FriendList", {500, ""})) {
    }
    client.wait(0.05);
  }
}

TEST_F(Friends, AddingSendsOneRequestToTheCheckedCardsOnce) {
  panel.show(1);
  client.wait(0.2);
  ASSERT_EQ(asked("FriendsRecommend").size(), 1u);
  RequestData batch;
  // The player's own card is put among the recommendations on purpose: the ids sent must be 3000
  // and 5000 without 4711. The cards count as checked from the start, as nothing is tapped before
  // addFriend().
  for (const char* record : {"3000,Mira,,0", "4711,Me,,1", "5000,Kofi,,1"}) batch.add_arr(record);
  answer("action=FriendsRecommend", batch);
  EXPECT_TRUE(client.find("FriendSystem.player#5000"));
  panel.addFriend();
  ASSERT_EQ(asked("AddFriend").size(), 1u);
  EXPECT_NE(asked("AddFriend")[0].find("&friends_id=3000,5000&"), std::string::npos);
  RequestData sent;
  sent.set_result(true);
  answer("action=AddFriend", sent);
  client.wait(3.1);
  panel.addFriend();
  EXPECT_TRUE(asked("AddFriend").empty()) << "the same cards again: text 87, nothing sent";
  panel.addFriend();
  EXPECT_EQ(asked("AddFriend").size(), 1u) << "the third tap sends again";

  // The search travels encoded, and an empty one goes nowhere.
  auto* field = dynamic_cast<TextField*>(client.find("FriendSystem.seachbg.inputid"));
  ASSERT_TRUE(field);
  panel.seachFriend();
  EXPECT_TRUE(asked("SearchFriend").empty());
  // The space and the & are the point of this text: sent raw, the & would end the search_id
  // parameter after "Mi ra". Encoded they become + and %26, and the 1 follows directly.
  field->set_value("Mi ra&1");
  panel.seachFriend();
  ASSERT_EQ(asked("SearchFriend").size(), 1u);
  EXPECT_NE(asked("SearchFriend")[0].find("&search_id=Mi+ra%261&"), std::string::npos);
  client.driver().run("shot friends_add.png");  // into the build folder, to look at
}

// The three fields with a cursor of their own: the mail's and the feedback's blink only over an
// empty field, the search's blinks on after the text. The hint never stands over typed text.
TEST_F(Friends, TheComposeAndSearchFieldsBlinkTheirOwnCursor) {
  struct Case {
    const char* field;
    std::function<void()> open, close;
    bool follows;
  };
  const std::vector<Case> cases{
      {"EmailSend.msg", [] { the<EmailSend>().show(77, "Ann"); }, [] { the<EmailSend>().hide(); },
       false},
      {"Fankui.content", [] { the<Fankui>().show(); }, [] { the<Fankui>().hide(); }, false},
      {"FriendSystem.seachbg.inputid", [this] { panel.show(1); }, [this] { panel.hide(); }, true},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.field);
    test.open();
    client.wait(0.2);
    auto* field = dynamic_cast<TextField*>(client.find(test.field));
    ASSERT_TRUE(field);
    const std::string cursor = std::string(test.field) + ".guangbiao";
    const std::string panel_name =
        std::string(test.field).substr(0, std::string(test.field).find('.'));
    // The search field has its hint as a child of the field itself, the other two have it beside
    // the field under their panel.
    const std::string hint =
        test.follows ? std::string(test.field) + ".label" : panel_name + ".text";
    const auto shown = [&](const std::string& path) { return client.find(path) != nullptr; };
    const auto cursor_text = [&] {
      return shown(cursor) ? client.find(cursor)->text() : "(hidden)";
    };
    // Read 0.2, 1.0 and 1.8 seconds after opening, the cursor is off, on and off. Each wait of 0.8
    // crosses one change of the blink, so other wait lengths may land in the wrong phase.
    EXPECT_EQ(cursor_text(), "");
    client.wait(0.8);
    EXPECT_EQ(cursor_text(), "|");
    client.wait(0.8);
    EXPECT_EQ(cursor_text(), "") << "blinked off";
    EXPECT_TRUE(shown(hint));
    const double start = shown(cursor) ? client.find(cursor)->position().x : -1;

    field->insert("42");
    EXPECT_FALSE(shown(hint)) << "at once";
    EXPECT_EQ(shown(cursor), test.follows);
    if (test.follows) {
      EXPECT_GT(client.find(cursor)->position().x, start + 10) << "after the text";
      client.wait(0.8);
      EXPECT_EQ(cursor_text(), "|") << "blinking on";
    }
    // One key press for each of the two characters inserted. The cursor must then be back exactly
    // where it started, with no offset left from the removed text.
    field->key(Key::Backspace);
    field->key(Key::Backspace);
    EXPECT_TRUE(shown(hint)) << "back at once over the empty field";
    EXPECT_TRUE(shown(cursor));
    if (test.follows) {
      EXPECT_DOUBLE_EQ(client.find(cursor)->position().x, start);
    }
    test.close();
    client.wait(0.3);
  }
}

}  // namespace
}  // namespace zerov
