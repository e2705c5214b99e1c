/*
 * Tests player feedback from the stored record up to the panels. The first tests parse single
 * records and merge pages from the server into the store; the others drive the history list and
 * the compose box by taps and drags. Requests stay pending in the test client until a test answers
 * them, which lets it decide the order of replies. After an answer or a tap, the client has to run
 * for a moment before the result can be checked.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RequestData.pb.h"
#include "account/user_info.h"
#include "core/scene.h"
#include "engine/label.h"
#include "engine/scroll_view.h"
#include "engine/text_field.h"
#include "lobby/menu_scene.h"
#include "social/fankui.h"
#include "social/fankui_list.h"
#include "social/fankuidata.h"
#include "support/test_app.h"

namespace zerov {
namespace {

// The same number begins the store's keys, as in "4711fankui_data", and stands as the id in
// request addresses.
constexpr std::int64_t kPlayer = 4711;

/// The player signed in on a scene of their own, the feedback store loaded.
void sign_in() {
  Scene::create();
  // The id has to be set before the store loads, since the keys it reads begin with it.
  UserInfo().userId = kPlayer;
  UserInfo().sessionId = "t0ken";
  the<UserInfoUtil>().new_session();
  the<Fankuidata>().init();
}

TEST(FeedbackRecords, ServerAndLocalFormsAndTextsWithCommas) {
  struct Case {
    const char* what;
    // A server record is text, date, reply, date, id, time sent, time answered, and the two times
    // may be absent. A record made locally is text, date, id, time sent. Texts are not escaped, so
    // their commas look just like separators.
    std::string record;
    std::string text, reply;
    std::int64_t id;
    double sent, answered;
  };
  // Where dates and commas are mixed, the numeric times at the end tell which date is the
  // separator. 1798538400 is 2026-12-29 10:00:00 UTC. In the row with the server an hour ahead,
  // 1798534800 is 09:00 UTC and would fit the typed date, but the reply's 10:30 against 09:30 UTC
  // shows a shift of one hour, so 10:00 is the separator.
  const std::vector<Case> cases{
      {"server", "Hi,06-01,Thanks,06-02,9,100.5,200", "Hi", "Thanks", 9, 100.5, 200},
      {"no reply yet", "Hi,06-01,,,9,100,", "Hi", "", 9, 100, 0},
      {"short server", "Hi,06-01,Yo,06-02,9", "Hi", "Yo", 9, 0, 0},
      {"local", "Hi,06-01,12,300", "Hi", "", 12, 300, 0},
      {"a text with commas", "Hi, there, you,06-01,Ok,06-02,9,100,200", "Hi, there, you", "Ok", 9,
       100, 200},
      {"an id that is none", "Hi,06-01,x,300", "Hi", "", 0, 300, 0},
      {"commas in both texts, told apart by the times",
       "Hi, 2 bugs, see,2026-12-29 10:00:00,Thanks, fixed, ok,2026-12-29 11:00:00,9,100,200",
       "Hi, 2 bugs, see", "Thanks, fixed, ok", 9, 100, 200},
      {"a text just sent, with commas", "a, b,2026-12-29 10:00:00,12,300.5", "a, b", "", 12, 300.5,
       0},
      {"a text with a range in it",
       "I lost,2-3,help,2026-12-29 10:00:00,Thanks, we will look,2026-12-29 10:00:00,5,"
       "1798538400,1798538400",
       "I lost,2-3,help", "Thanks, we will look", 5, 1798538400, 1798538400},
      {"a time typed in the text, in a server an hour ahead",
       "Seen at,2026-12-29 09:00:00,again,2026-12-29 10:00:00,Ok,2026-12-29 10:30:00,6,"
       "1798534800,1798536600",
       "Seen at,2026-12-29 09:00:00,again", "Ok", 6, 1798534800, 1798536600},
      {"a time in the reply",
       "Hi,2026-12-29 10:00:00,Fixed in the update of,2026-12-30 08:00:00,enjoy,"
       "2026-12-30 09:00:00,7,1798538400,1798621200",
       "Hi", "Fixed in the update of,2026-12-30 08:00:00,enjoy", 7, 1798538400, 1798621200},
      {"a text just sent with a time in it",
       "x,2026-01-01 00:00:00,y,2026-12-29 10:00:00,12,1798538400.5", "x,2026-01-01 00:00:00,y", "",
       12, 1798538400.5, 0},
  };
  for (const Case& test : cases) {
    const Fankuistruct entry = add_fankui_with_str(test.record);
    EXPECT_EQ(entry.actor_fankui_context, test.text) << test.what;
    EXPECT_EQ(entry.system_fankui_context, test.reply) << test.what;
    EXPECT_EQ(entry.fankui_id, test.id) << test.what;
    // Plain equality is sound for these doubles: whole numbers of this size and halves are held
    // exactly.
    EXPECT_EQ(entry.actor_t_time, test.sent) << test.what;
    EXPECT_EQ(entry.system_t_time, test.answered) << test.what;
    // The record is kept as it came, even where a part of it, such as an id of "x", does not read
    // as a number.
    EXPECT_EQ(entry.original_str, test.record) << test.what;
  }
}

TEST(FeedbackStore, MergesByIdSortsByActivityAndKeepsItsKeys) {
  testing::TestApp client;
  Scene::create();
  UserInfo().userId = kPlayer;
  the<UserInfoUtil>().new_session();
  auto& store = the<Fankuidata>();
  client.store().set_text("4711fankui_data", "");
  store.init();
  EXPECT_EQ(store.get_cur_num(), 0u) << "no empty entry";

  // A text just sent, then the server's copy of it with a reply: still one entry.
  store.add_fankui_data(add_fankui_with_str("Sent|now,06-01,7,500"));
  store.sortList();
  store.request_funkui_data(1);
  RequestData page;
  page.add_arr("Old,05-01,Done,05-02,3,100,150");
  page.add_arr("Sent|now,06-01,Fixed,06-03,7,500,900");
  // totalnum is the number of pages and winnum the number of entries, as the two stored keys
  // checked below show.
  page.set_totalnum(1);
  page.set_winnum(2);
  ASSERT_TRUE(client.http().answer("action=backlist&ver=var&id=4711&page=1",
                                   {200, page.SerializeAsString()}));
  client.wait(0.05);
  ASSERT_EQ(store.get_cur_num(), 2u);
  // Entry 7 was last active at 900, when it was answered, and entry 3 at 150, so 7 comes first.
  EXPECT_EQ(store.getdata()[0].system_fankui_context, "Fixed");
  EXPECT_EQ(store.getTotalNum(), 2);
  EXPECT_EQ(client.store().get_int("4711fankui_tatal_num"), 2);
  EXPECT_EQ(client.store().get_int("4711fankui_total_page"), 1);

  store.init();
  ASSERT_EQ(store.get_cur_num(), 2u);
  EXPECT_EQ(store.getdata()[0].actor_fankui_context, "Sent|now") << "a bar survives the disk";

  // The page to ask for is the number held divided by five, rounded down, plus one. With 7 held,
  // page 2 is asked for although part of it is already here; merging by id keeps that from
  // doubling entries.
  for (const auto& [held, next] : {std::pair{0, 1}, {4, 1}, {5, 2}, {7, 2}, {10, 3}}) {
    // Emptying the saved text and loading again clears the entries of the round before, which
    // would otherwise add to the count.
    client.store().set_text("4711fankui_data", "");
    store.init();
    for (int id = 0; id < held; ++id) {
      store.add_fankui_data(add_fankui_with_str("t,d," + std::to_string(id) + ",1"));
    }
    EXPECT_EQ(store.get_cur_request_page(), next) << held;
  }
}

TEST(FeedbackHistory, DrawsTheStoreAsksOnlyWhenEmptyAndPullsForMore) {
  testing::TestApp client;
  sign_in();
  the<MenuScene>().has_new_fankui = true;
  the<Fankui>().show();
  client.wait(0.2);
  client.tap("Fankui.feedbacklist");
  client.wait(0.2);
  ASSERT_TRUE(the<FankuiList>().is_up());
  EXPECT_FALSE(the<MenuScene>().has_new_fankui.value_or(true)) << "opening clears the mark";
  EXPECT_LT(the<Fankui>().box()->scale().x, 0.5) << "the compose box waits small behind";
  // An answered request leaves the pending list, so this gives the history pages still out, not
  // all that were ever asked for.
  const auto history_asks = [&] {
    std::vector<std::string> pages;
    for (const auto& pending : client.http().pending()) {
      const std::string& url = pending.request.url;
      if (url.find("action=backlist&") != std::string::npos) pages.push_back(url);
    }
    return pages;
  };
  ASSERT_EQ(history_asks().size(), 1u) << "an empty store asks for page 1";

  RequestData page;
  page.add_arr("First, a long one: " + std::string(120, 'x') +
               ",2026-12-29 10:00:00,Thanks, noted,2026-12-29 11:00:00,3,100,150");
  // Sent at 160 and not answered, this entry is still later than the first one, whose reply came
  // at 150.
  page.add_arr("Second | later,2026-12-29 12:00:00,,,4,160,0");
  page.set_totalnum(2);
  page.set_winnum(7);
  ASSERT_TRUE(client.http().answer("action=backlist", {200, page.SerializeAsString()}));
  client.wait(0.05);
  // The cast gives null both when nothing has this name and when it is not a list, and the
  // assertion below catches either.
  auto* list = dynamic_cast<ListView*>(client.find("FankuiList.feedbackList"));
  ASSERT_TRUE(list);
  ASSERT_EQ(list->item_count(), 3u) << "two texts and one reply";
  EXPECT_EQ(list->item(0).tag(), 4) << "newest activity first";
  // A reply is an item of its own right after its text: item 1 is the long text of entry 3 and
  // item 2 its answer.
  EXPECT_EQ(list->item(2).name(), "feedback_sys");
  EXPECT_GT(list->item(1).size().height, list->item(0).size().height) << "a long text grows";
  client.driver().run("shot feedback_history.png");  // into the build folder, to look at

  // A pull past its end asks for the next page.
  list->jump_to_end();
  client.driver().run("drag FankuiList.feedbackList 0 400");
  client.wait(0.5);
  ASSERT_EQ(history_asks().size(), 1u);
  // The page follows from the 2 entries held, not from the 7 the server claims. The closing
  // ampersand keeps page 10 and up from matching.
  EXPECT_NE(history_asks()[0].find("&page=1&"), std::string::npos) << "2 held: page 1";
  ASSERT_TRUE(client.http().answer("action=backlist", {500, ""}));
  client.wait(0.05);
  EXPECT_FALSE(client.find("FankuiList.loading")) << "a failed page takes its spinner down";
  // Pulling again after the failure must send a new request, so a failed page must not leave the
  // list waiting.
  client.driver().run("drag FankuiList.feedbackList 0 400");
  client.wait(0.5);
  ASSERT_TRUE(client.find("FankuiList.loading"));
  // Each of these bytes announces another byte after it, so the message breaks off inside its
  // first number and cannot be parsed.
  ASSERT_TRUE(client.http().answer("action=backlist", {200, "\xff\xff\xff"}));
  client.wait(0.05);
  EXPECT_FALSE(client.find("FankuiList.loading")) << "and so does one that does not read";

  client.tap("FankuiList.close");
  client.wait(0.3);
  EXPECT_FALSE(the<FankuiList>().is_up());
  EXPECT_DOUBLE_EQ(the<Fankui>().box()->scale().x, 1);
  client.tap("Fankui.goback");
  client.wait(0.3);
  EXPECT_FALSE(the<Fankui>().is_up());
  the<Fankui>().show();
  client.wait(0.2);
  client.tap("Fankui.feedbacklist");
  client.wait(0.2);
  EXPECT_TRUE(history_asks().empty()) << "a held store is drawn without asking";
}

// A page asked by an earlier showing ends, by its reply or its failure, after the history was
// shown again: the spinner of the showing now up stays until its own page ends.
TEST(FeedbackHistory, AnEarlierShowingsPageLeavesTheSpinnerOfTheLatest) {
  testing::TestApp client;
  sign_in();
  the<Fankui>().show();
  client.wait(0.2);
  const auto open_history = [&] {
    client.tap("Fankui.feedbacklist");
    client.wait(0.2);
  };
  RequestData empty;
  RequestData one;
  one.add_arr("Hi,2026-12-29 10:00:00,,,3,100,0");
  one.set_totalnum(1);
  one.set_winnum(1);
  // The failure has to come first: it leaves the store empty, so the second round asks again. The
  // good reply of the second round stores an entry, after which opening the history would send
  // nothing.
  for (const int status : {500, 200}) {
    SCOPED_TRACE(status);
    open_history();
    client.tap("FankuiList.close");
    client.wait(0.3);
    open_history();
    // Two requests with the same address are now out, one from each showing. The first answer ends
    // the older one and the second ends the newer.
    ASSERT_TRUE(client.find("FankuiList.loading"));
    ASSERT_TRUE(client.http().answer("action=backlist",
                                     {status, status == 200 ? one.SerializeAsString() : ""}));
    client.wait(0.05);
    EXPECT_TRUE(client.find("FankuiList.loading")) << "the latest page is still out";
    ASSERT_TRUE(client.http().answer("action=backlist", {200, empty.SerializeAsString()}));
    client.wait(0.05);
    EXPECT_FALSE(client.find("FankuiList.loading"));
    client.tap("FankuiList.close");
    client.wait(0.3);
  }
  // The entry brought by the earlier showing's page is kept, and the empty page after it does not
  // wipe it out.
  EXPECT_EQ(the<Fankuidata>().get_cur_num(), 1u);
}

TEST(FeedbackCompose, SendsOnceCountsCharactersAndAddsTheServersEntry) {
  testing::TestApp client;
  sign_in();
  auto& panel = the<Fankui>();
  panel.show();
  client.wait(0.2);
  const auto sent = [&] {
    std::size_t count = 0;
    for (const auto& pending : client.http().pending()) {
      count += pending.request.url.find("action=Feedback&") != std::string::npos;
    }
    return count;
  };
  panel.send();
  EXPECT_EQ(sent(), 0u) << "an empty box";
  auto* field = dynamic_cast<TextField*>(client.find("Fankui.content"));
  ASSERT_TRUE(field);
  // Three characters, but nine bytes in UTF-8: the counter must show 3.
  field->insert("日本語");
  EXPECT_EQ(client.at("Fankui.length").text(), "3/240");
  panel.send();
  ASSERT_EQ(sent(), 1u);
  RequestData stored;
  stored.set_result(true);
  // In this reply the gender field carries the id of the new entry, which is checked below as
  // fankui_id.
  stored.set_gender(31);
  stored.set_feedbackcontent("日本語");
  // The text travels percent-encoded as UTF-8; these three bytes are its first character.
  ASSERT_TRUE(client.http().answer("content=%E6%97%A5", {200, stored.SerializeAsString()}));
  client.wait(3.1);
  ASSERT_EQ(the<Fankuidata>().get_cur_num(), 1u);
  EXPECT_EQ(the<Fankuidata>().getdata()[0].fankui_id, 31);
  EXPECT_EQ(the<Fankuidata>().getdata()[0].actor_fankui_context, "日本語");
  // The first sending has been answered by now, so it is the unchanged text, not a request still
  // out, that holds this one back.
  panel.send();
  EXPECT_EQ(sent(), 0u) << "the same text again";
  client.driver().run("shot feedback_compose.png");  // into the build folder, to look at
}

}  // namespace
}  // namespace zerov
