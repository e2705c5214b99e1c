/*
 * Checks the ranking lists from the text of one record up to the rows on the screen. Plain tests
 * feed records and pull distances straight to the functions; the others run a whole `TestApp`
 * client, whose requests wait in a queue until a test answers them with a serialized
 * `RequestData`. An answered page goes into the shared `Rankdata` and the store, and the lobby
 * preview and `RankScene` draw it. Sign-in comes first, because the player's id is part of the
 * ranking URLs and store keys. Types 0 to 3 are friends' riches, world riches, friends' wins and
 * world wins.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "RequestData.pb.h"
#include "account/user_info.h"
#include "core/pull_to_load.h"
#include "core/scene.h"
#include "core/services.h"
#include "core/text_records.h"
#include "core/user_records.h"
#include "engine/button.h"
#include "engine/log.h"
#include "engine/scroll_view.h"
#include "lobby/lobby_fixture.h"
#include "lobby/login_reward.h"
#include "lobby/menu_scene.h"
#include "lobby/rank_scene.h"
#include "lobby/rankdata.h"
#include "store/ui_firstpay.h"
#include "support/test_app.h"

namespace zerov {
namespace {

// One late answer below spells this id out as `id=4711`, so the two must change together.
constexpr std::int64_t kPlayer = 4711;

// Records

struct RecordCase {
  const char* what;
  std::string record;
  std::optional<std::string> nick;  ///< none: the record is skipped
};

TEST(RankRecords, ComeBackWholeAndReadFromBothEnds) {
  const std::vector<RecordCase> cases{
      {"neither", "7,Ann,http://h/a.png,0,500", "Ann"},
      {"commas", "7,Ann, the Bold,,http://h/a.png,0,500", "Ann, the Bold,"},
      {"bars", "7,|Ann|,http://h/a.png,0,500", "|Ann|"},
      {"both", "7,A|n,n%7C,http://h/a.png,0,500", "A|n,n%7C"},
      {"the escape mark first",
       "\xFF"
       "7,Ann,http://h/a.png,0,500",
       std::nullopt},
      {"an id that is none", "x7,Ann,http://h/a.png,0,500", std::nullopt},
      {"a value that is none", "7,Ann,http://h/a.png,0,5k", std::nullopt},
      {"too few fields", "7,Ann,0,500", std::nullopt},
  };
  const std::string before = "1,Bo,http://h/b.png,0,900";
  const std::string after = "2,Cy,http://h/c.png,1,100";
  for (const RecordCase& test : cases) {
    const std::vector<std::string> records{before, test.record, after};
    const std::string stored = join_records(records);
    // Splitting does not judge a record: even those the parser refuses must come back byte for
    // byte.
    EXPECT_EQ(split_records(stored), records) << test.what;
    // Only a bar or the mark byte changes the stored form. Other records are stored as they are
    // with bars between them, so their exact text can be compared.
    if (test.record.find_first_of("|\xFF") == std::string::npos) {
      EXPECT_EQ(stored, before + "|" + test.record + "|" + after) << test.what;
    }
    const auto entry = add_rankdata_with_str(test.record);
    ASSERT_EQ(entry.has_value(), test.nick.has_value()) << test.what;
    // A refused record has no fields to compare; the assertion above has already checked that it
    // was meant to be refused.
    if (!entry) continue;
    EXPECT_EQ(entry->user_id, 7) << test.what;
    EXPECT_EQ(entry->user_nick, *test.nick) << test.what;
    EXPECT_EQ(entry->user_head, "http://h/a.png") << test.what;
    EXPECT_EQ(entry->user_chip, 500) << test.what;
    EXPECT_EQ(entry->rank, 500) << test.what;
    EXPECT_EQ(entry->origin_str, test.record) << test.what;
  }
  // An empty text means no records, not one empty record.
  EXPECT_TRUE(split_records("").empty());
  // A marked piece that was spoilt on the disk goes alone.
  EXPECT_EQ(split_records(before +
                          "|\xFF"
                          "7,A%zz|" +
                          after),
            (std::vector<std::string>{before, after}));
}

// User 1 comes twice, and the later record replaces the earlier one whole, nickname and source
// text included. Its 90 then sorts ahead of the 70 of user 2, which would not happen had the first
// value of 50 been kept.
TEST(RankRecords, MergeKeepsOneEntryPerUserAndNextPageCountsWhatIsHeld) {
  std::vector<Rankstruct> list;
  for (const char* record : {"1,Bo,h,0,50", "2,Cy,h,0,70", "1,Bo again,h,0,90"}) {
    merge_rank_entry(list, *add_rankdata_with_str(record));
  }
  sort_rank_list(list);
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0].user_nick, "Bo again");
  EXPECT_EQ(list[0].origin_str, "1,Bo again,h,0,90");
  EXPECT_EQ(list[1].user_id, 2);
  // Pages hold ten, so the next page is the number held divided by ten, plus one. With 25 held
  // that is page 3 again: a part-filled page is asked once more, and merging by user keeps its
  // known rows from doubling.
  for (const auto& [held, page] : {std::pair{0, 1}, {9, 1}, {10, 2}, {25, 3}}) {
    EXPECT_EQ(next_rank_page(held), page) << held;
  }
}

// The answers depend on the calls before them, so their order matters. 90 loads, 120 does not
// because that pull has already loaded, and only after the distance has fallen back to 20 can 81
// load again. 25 is still too far out to count as rest.
TEST(PullToLoad, LoadsOncePerPullAndRestsAtTheEnd) {
  PullToLoad more;
  EXPECT_TRUE(more.pulled(90).load);
  EXPECT_FALSE(more.pulled(120).load) << "the same pull";
  EXPECT_TRUE(more.pulled(40).tell);
  EXPECT_FALSE(more.pulled(25).rest);
  EXPECT_TRUE(more.pulled(20).rest);
  EXPECT_TRUE(more.pulled(81).load) << "a new pull";
}

// The cache and the screen, in a whole client

/// A `UserRank` page of `count` players from `first_id` down, `total` in the whole list.
RequestData rank_page(int first_id, int count, int total) {
  RequestData reply;
  for (int at = 0; at < count; ++at) {
    const int id = first_id + at;
    // Values fall as ids rise, 999990 for id 10 and 999989 for id 11, so a page is already in
    // ranking order and a row's place can be told from its id.
    reply.add_arr(std::to_string(id) + ",Player " + std::to_string(id) + ",http://h/" +
                  std::to_string(id) + ".png,0," + std::to_string(1'000'000 - id));
  }
  // `totalnum` counts pages, rounded up, and `winnum` counts players: a total of 25 gives 3 and
  // 25. Both describe the whole list, whatever `count` is, so a page with no rows can still carry
  // a total.
  reply.set_totalnum((total + 9) / 10);
  reply.set_winnum(total);
  return reply;
}

// Gives each test a client already signed in as `kPlayer`, with helpers that read the waiting
// ranking requests and answer them one at a time.
class Rankings : public ::testing::Test {
 protected:
  Rankings() {
    Scene::create();
    sign_in(kPlayer);
  }

  // `init` loads the lists of the player now signed in from the store. Tests call it alone to act
  // out another login of the same player, and call this method to change players.
  void sign_in(std::int64_t id) {
    testing::sign_in_past_the_popups(id);
    cache.init();
  }
  /// The queries of the ranking requests waiting, oldest first.
  std::vector<std::string> asked() {
    std::vector<std::string> urls;
    for (const auto& pending : client.http().pending()) {
      const std::string& url = pending.request.url;
      // Other requests can wait in the same queue, so they are filtered out, and the text before
      // `?` is dropped to keep the host out of the comparisons. An answered request is no longer
      // listed, so what is left is what still waits.
      if (url.find("action=UserRank&") != std::string::npos)
        urls.push_back(url.substr(url.find('?')));
    }
    return urls;
  }
  // Stops just before the token, so a test can append `token=t0ken` for an exact match or compare
  // only the beginning.
  static std::string query(int type, std::int64_t id, int page) {
    return "?action=UserRank&ver=var&type=" + std::to_string(type) + "&id=" + std::to_string(id) +
           "&pageIndex=" + std::to_string(page) + "&";
  }
  // Answers one request of the player signed in now; two equal requests need two calls, and a
  // request of an earlier player cannot be reached this way. The wait gives the client time to
  // take the reply in. A failed assertion here leaves only this helper, and the calling test goes
  // on.
  void answer(int type, int page, const RequestData& reply) {
    const std::string part = "type=" + std::to_string(type) +
                             "&id=" + std::to_string(UserInfo().userId) +
                             "&pageIndex=" + std::to_string(page);
    ASSERT_TRUE(client.http().answer(part, {200, reply.SerializeAsString()})) << part;
    client.wait(0.05);
  }
  std::string stored(std::int64_t id, std::string_view key) {
    return client.store().get_text(user_key(id, key));
  }
  ListView& view(RankType type) { return *the<RankScene>().view(type); }
  bool visible(std::string_view path) { return client.find(path) != nullptr; }

  // Members are built in this order, so the client exists before `cache` is looked up, and both
  // exist before the constructor body signs in.
  testing::TestApp client;
  Rankdata& cache = the<Rankdata>();
};

TEST_F(Rankings, APageIsMergedSavedForItsPlayerAndNeverTakenByAnother) {
  cache.request_world_gold_data(1);
  ASSERT_EQ(asked(), std::vector<std::string>{query(1, kPlayer, 1) + "token=t0ken"});
  // Five records make three entries: the broken one is dropped, and the second record of user 11
  // replaces the first. Its value of 5 moves that user to the end, which is why the stored text is
  // made of records 0, 2 and 4.
  RequestData page = rank_page(10, 3, 25);
  page.add_arr("broken,record");
  page.add_arr("11,Eleven, the second,http://h/11.png,0,5");  // the same user again, lower
  answer(1, 1, page);
  ASSERT_EQ(cache.getWorld_gold_rank_listNum(), 3u);
  EXPECT_EQ(cache.world_gold_rank_list().back().user_nick, "Eleven, the second");
  EXPECT_EQ(cache.get_cur_rank_num(World_Gold_Rank), 25);
  // The page number comes from the rows held, not from the pages answered: three rows do not fill
  // the first ten.
  EXPECT_EQ(cache.get_cur_request_page(World_Gold_Rank), 1) << "3 held";
  EXPECT_EQ(stored(kPlayer, "_world_gold_rank_list"),
            page.arr(0) + "|" + page.arr(2) + "|" + page.arr(4));
  EXPECT_EQ(client.store().get_int(user_key(kPlayer, "world_gold_num")), 25);
  EXPECT_EQ(client.store().get_int(user_key(kPlayer, "world_gold_page")), 3);
  // Saving one list stamps the times of all four, so a list that was never asked has a fresh time
  // too and has to be recognised by being empty.
  for (const char* key :
       {"_friend_gold_time", "_world_gold_time", "_friend_win_time", "_world_win_time"}) {
    EXPECT_EQ(client.store().get_int(user_key(kPlayer, key)), services().clock().whole_seconds());
  }

  // A nickname with a bar is stored so that the next login reads it whole.
  RequestData bar = rank_page(0, 0, 25);
  // The value of 3 is below the 5 of user 11, so this entry is the last one after the reload.
  bar.add_arr("40,Pipe|Dream,http://h/40.png,0,3");
  cache.request_world_gold_data(2);
  answer(1, 2, bar);
  cache.init();
  ASSERT_EQ(cache.getWorld_gold_rank_listNum(), 4u);
  EXPECT_EQ(cache.world_gold_rank_list().back().user_nick, "Pipe|Dream");

  // Another player signs in: none of the first one's lists, and none of its late pages.
  cache.request_friend_gold_data(1);
  // The friends' request of player 4711 is still waiting here. It is answered directly below
  // because `answer` would look for id 99. The late page must reach neither the cache nor the
  // store of the new player.
  sign_in(99);
  EXPECT_FALSE(cache.isWorld_gold_rank_list());
  ASSERT_TRUE(
      client.http().answer("type=0&id=4711", {200, rank_page(10, 2, 2).SerializeAsString()}));
  client.wait(0.05);
  EXPECT_FALSE(cache.isGetfriend_gold_rank_list());
  EXPECT_EQ(stored(99, "_friend_gold_rank_list"), "");

  // Changing players loses nothing: the four entries come back from the first player's own keys.
  sign_in(kPlayer);
  EXPECT_EQ(cache.getWorld_gold_rank_listNum(), 4u);
}

TEST_F(Rankings, TheLoginRefreshAsksEveryListThatIsEmptyOrStale) {
  cache.request_world_win_data(1);
  answer(3, 1, rank_page(10, 4, 4));
  cache.init();
  cache.need_requset_data();
  // Saved this very second: only the three empty lists are asked.
  EXPECT_EQ(asked(), (std::vector<std::string>{query(0, kPlayer, 1) + "token=t0ken",
                                               query(1, kPlayer, 1) + "token=t0ken",
                                               query(2, kPlayer, 1) + "token=t0ken"}));
  EXPECT_EQ(cache.getWorld_Game_rank_listNum(), 4u);

  // One second on the clock is enough to make the saved list stale.
  client.wait(1);
  cache.init();
  cache.need_requset_data();
  // The three earlier requests were never answered, and now all four lists are asked: 3 + 4 = 7.
  // Equal requests are not folded into one.
  EXPECT_EQ(asked().size(), 7u);
  EXPECT_EQ(asked().back(), query(3, kPlayer, 1) + "token=t0ken");
  EXPECT_FALSE(cache.isWorld_Game_rank_list()) << "emptied until its page comes";
  EXPECT_EQ(cache.get_cur_rank_num(World_Win_Rank), 4) << "its totals stay";
}

TEST(RankingsAtLogin, AReturningPlayerGetsOwnStoredListsAndAsksTheStaleOnes) {
  // Both kinds of login go through the login screen. The reply carries the difference in `gender`,
  // where 1 marks a first login.
  for (const int first_login : {0, 1}) {
    // The store keys are written out by hand, which pins their form: the player's id directly
    // followed by the key.
    testing::TestApp client;
    // Player 42's world riches, saved this second; player 7's, which 42 never sees.
    client.store().set_text("42_world_gold_rank_list", "1,Bo,http://h/b.png,0,5");
    client.store().set_int("42_world_gold_time", services().clock().whole_seconds());
    client.store().set_text("7_friend_gold_rank_list", "2,Cy,http://h/c.png,0,9");
    client.tap("LoginScene.guest_login");
    RequestData reply;
    reply.set_msg("SUCCESS");
    reply.set_sessionid("t0ken");
    reply.set_userid(42);
    reply.set_gender(first_login);
    ASSERT_TRUE(client.http().answer("action=Login", {200, reply.SerializeAsString()}));
    client.wait(0.05);

    std::vector<std::string> asked;
    for (const auto& pending : client.http().pending()) {
      const std::string& url = pending.request.url;
      if (url.find("action=UserRank&") != std::string::npos) asked.push_back(url);
    }
    const Rankdata& cache = the<Rankdata>();
    if (first_login == 1) {
      // The lists wait for the first login's profile.
      EXPECT_TRUE(asked.empty());
      continue;
    }
    ASSERT_EQ(asked.size(), 3u);
    // Type 1 is held and fresh, so the requests are 0, 2 and 3 in that order. Types 2 and 3
    // therefore sit one place lower, at 1 and 2.
    for (const int type : {0, 2, 3}) {
      EXPECT_NE(asked[type == 0 ? 0 : type - 1].find("type=" + std::to_string(type) + "&id=42&"),
                std::string::npos);
    }
    ASSERT_EQ(cache.getWorld_gold_rank_listNum(), 1u);
    EXPECT_EQ(cache.world_gold_rank_list()[0].user_nick, "Bo");
    EXPECT_FALSE(cache.isGetfriend_gold_rank_list());
  }
}

TEST_F(Rankings, TheLobbyPreviewAsksForAnEmptyTabAndDrawsItsPage) {
  the<MenuScene>().show(false);
  ASSERT_EQ(asked(), std::vector<std::string>{query(1, kPlayer, 1) + "token=t0ken"});
  // Twelve players arrive but the preview draws only the first ten. A row's tag is the user's id,
  // here 10.
  answer(1, 1, rank_page(10, 12, 12));
  auto& preview = the<MenuScene>().panel()->child("menuBg.rankbg.ranking").as<ListView>();
  EXPECT_EQ(preview.item_count(), 10u);
  EXPECT_EQ(preview.item(0).tag(), 10);

  client.tap("MenuScene.rankbg.friendrank");
  EXPECT_EQ(asked().back(), query(0, kPlayer, 1) + "token=t0ken");
  // The friends' list holds nobody but the player, and in that state `labelbtn` is shown.
  answer(0, 1, rank_page(kPlayer, 1, 1));
  EXPECT_EQ(preview.item_count(), 1u);
  EXPECT_TRUE(visible("MenuScene.rankbg.labelbtn"));

  client.tap("MenuScene.btnlist.rankingbtn");
  EXPECT_TRUE(the<RankScene>().is_up());
}

TEST_F(Rankings, TheScreenOpensOnFriendsWeeklyWinsAndItsOptionsChooseTheList) {
  the<RankScene>().show();
  EXPECT_EQ(asked(), std::vector<std::string>{query(2, kPlayer, 1) + "token=t0ken"});
  client.wait(0.2);
  EXPECT_EQ(asked().size(), 2u) << "asked again once the box has grown";
  // Both equal requests are answered, so that none is left to disturb the counts of waiting
  // requests in the loop below.
  answer(2, 1, rank_page(20, 3, 3));
  answer(2, 1, rank_page(20, 3, 3));
  EXPECT_EQ(view(Friend_Win_Rank).item_count(), 3u);
  Node& first = view(Friend_Win_Rank).item(0);
  EXPECT_EQ(first.child("string").text(), "999980 Wins");
  EXPECT_EQ(first.get_child("chipimage"), nullptr);
  EXPECT_EQ(first.child("rank").picture(), "res/task/rank_1.png");

  struct Tap {
    const char* option;
    RankType shown;
  };
  // Each tap changes one of two choices and leaves the other: friends or world, wins or riches.
  // From friends' wins the path is world wins, world riches, friends' riches, friends' wins, and
  // the last tap repeats a choice already made.
  for (const Tap& tap : {Tap{"world", World_Win_Rank}, Tap{"moneyrank", World_Gold_Rank},
                         Tap{"friend", Friend_Gold_Rank}, Tap{"week", Friend_Win_Rank},
                         Tap{"week", Friend_Win_Rank}}) {
    client.tap(std::string("RankScene.") + tap.option);
    for (const RankType type : kRankTypes) {
      EXPECT_EQ(view(type).visible(), type == tap.shown) << tap.option << " " << type;
    }
    const std::string asks = query(tap.shown, kPlayer, 1);
    // Taken before the answer, since it decides whether a request is due: an empty list is asked
    // when it is shown, a list with rows is not.
    const bool held = view(tap.shown).item_count() > 0;
    ASSERT_EQ(asked().size(), held ? 0u : 1u) << tap.option;
    if (!held) {
      EXPECT_TRUE(asked().back().starts_with(asks)) << tap.option;
    }
    // Only world riches gets rows, players 30 and 31. The other lists asked here stay empty, which
    // the notice checks after the loop rely on.
    if (!held) answer(tap.shown, 1, rank_page(30, tap.shown == World_Gold_Rank ? 2 : 0, 2));
  }
  // The riches rows show chips with their icon; an empty list shows its notice.
  EXPECT_EQ(view(World_Gold_Rank).item(0).child("string").text(), "999.97K");
  EXPECT_NE(view(World_Gold_Rank).item(0).get_child("chipimage"), nullptr);
  client.tap("RankScene.friend");
  client.tap("RankScene.moneyrank");
  EXPECT_FALSE(visible("RankScene.titile")) << "until its page comes";
  answer(0, 1, rank_page(0, 0, 0));
  EXPECT_EQ(view(Friend_Gold_Rank).item_count(), 0u);
  EXPECT_TRUE(visible("RankScene.titile"));
  // Riches are still chosen, so this leads to world riches with its two rows, and the notice has
  // to go.
  client.tap("RankScene.world");
  EXPECT_FALSE(visible("RankScene.titile"));
}

// A page pulled in one showing arrives in the next: it is kept, and that showing stays as it is.
TEST_F(Rankings, APagePulledInAnEarlierShowingMovesNoLaterOne) {
  the<RankScene>().show();
  client.wait(0.2);
  client.tap("RankScene.world");
  answer(3, 1, rank_page(100, 10, 25));
  // A pointer and not a reference, because it is looked up again after the second showing; a view
  // of the first showing must not be used from then on.
  ListView* list = &view(World_Win_Rank);
  // The drag has to start at the end of the list to pull beyond it. `ranklist#4` is the world wins
  // list, type 3.
  list->jump_to_end();
  client.driver().run("drag RankScene.ranklist#4 0 400");
  client.wait(1);
  ASSERT_EQ(asked().back(), query(3, kPlayer, 2) + "token=t0ken");
  the<RankScene>().hide();
  client.wait(0.5);
  the<RankScene>().show();
  client.wait(0.2);
  client.tap("RankScene.world");
  client.wait(0.2);
  list = &view(World_Win_Rank);
  ASSERT_EQ(list->item_count(), 10u);
  answer(3, 2, rank_page(110, 10, 25));
  client.wait(1);
  // The late page doubles the cache to 20 entries, while the view keeps the ten rows it was drawn
  // with.
  EXPECT_EQ(cache.list(World_Win_Rank).size(), 20u);
  EXPECT_EQ(list->offset(), 0) << "the showing now up was not scrolled to a page it never asked";
  EXPECT_EQ(list->item_count(), 10u);
}

TEST_F(Rankings, PullingPastTheEndLoadsPageAfterPageToTheLast) {
  the<RankScene>().show();
  client.wait(0.2);
  client.tap("RankScene.world");
  answer(3, 1, rank_page(100, 10, 25));
  ListView& list = view(World_Win_Rank);
  ASSERT_EQ(list.item_count(), 10u);

  // One full pull: go to the end, drag past it, then wait for the list to settle, so that the next
  // call counts as a new pull.
  auto pull = [&] {
    list.jump_to_end();
    client.driver().run("drag RankScene.ranklist#4 0 400");
    client.wait(1);
  };
  pull();
  EXPECT_EQ(asked().back(), query(3, kPlayer, 2) + "token=t0ken");
  answer(3, 2, rank_page(110, 10, 25));
  EXPECT_EQ(list.item_count(), 20u);
  pull();
  answer(3, 3, rank_page(120, 5, 25));
  EXPECT_EQ(list.item_count(), 25u);
  // The last row writes its place as text, where the first place has a picture.
  EXPECT_EQ(list.item(24).child("rank_t").text(), "25");

  // The requests made when the screen opened were never answered and still wait, so the count is
  // compared with itself and not with zero.
  const std::size_t before = asked().size();
  pull();
  EXPECT_EQ(asked().size(), before) << "the last page is held";
  EXPECT_EQ(list.parent()->child("getmore").text(), "No more entries.");
}

}  // namespace
}  // namespace zerov
