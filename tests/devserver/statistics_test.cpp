/*
 * Checks that played hands and sit-and-gos are counted, survive a restart and come out in the text
 * the client reads. Server runs the accounts and the HTTP api over one database file, and its
 * statistics method asks through a real local request. The second test opens a file with an older
 * users table and looks at what the accounts make of it.
 */
#include <gtest/gtest.h>
#include <httplib.h>

#include <memory>
#include <string>
#include <vector>

#include "devserver/accounts.h"
#include "devserver/api.h"
#include "platform/scratch_folder.h"

namespace zerov::devserver {
namespace {

/// The server on a file, which may be started again over it.
struct Server {
  explicit Server(const std::string& file) { start(file); }
  void start(const std::string& file) {
    // The api works on the accounts object, so it must go first. The old accounts are destroyed
    // before the new ones open the same file.
    api.reset();
    accounts.reset();
    accounts = std::make_unique<Accounts>(file, Accounts::Mailer{});
    // Port 0 lets the system choose a free port; requests therefore have to ask api->port() for
    // it.
    api = std::make_unique<Api>(*accounts, Api::Options{.port = 0},
                                [](std::int64_t, const std::string&) {});
  }
  /// The statistics text of `Knockout` for a player, asked by another.
  std::string statistics(const Login& asking, std::int64_t of, int type) {
    httplib::Client http("127.0.0.1", api->port());
    const auto result =
        http.Get("/Qelva/api.php?action=Knockout&ver=var&id=" + std::to_string(asking.user.id) +
                 "&type=" + std::to_string(type) + "&search_id=" + std::to_string(of) +
                 "&token=" + asking.token);
    RequestData reply;
    // The result is tested before its body is read, because a failed request has no response. The
    // check then fails and an empty text is returned.
    EXPECT_TRUE(result && reply.ParseFromString(result->body));
    return reply.msg();
  }

  std::unique_ptr<Accounts> accounts;
  std::unique_ptr<Api> api;
};

std::string codes(const BestHand& hand) {
  std::string text;
  for (const int code : hand.cards) text += (text.empty() ? "" : ",") + std::to_string(code);
  return text;
}

TEST(StatisticsTest, HandsAndSitAndGosAreCountedAndReadAsTheClientDoesAfterARestart) {
  ScratchFolder folder;
  Server server(folder / "statistics.sqlite");
  const Login ann = server.accounts->guest_login("machine-a");
  const std::int64_t id = ann.user.id;
  // Nothing played: no biggest pot and no sit-and-go place, rather than the client's 1.
  EXPECT_EQ(server.statistics(ann, id, 2), "0|0||0|0|0|0|0|0|0|0|0|0|0");

  const BestHand pair = best_hand(std::vector{0, 13, 5, 20, 30});
  const BestHand flush = best_hand(std::vector{0, 2, 4, 6, 9, 13, 30});
  Accounts& accounts = *server.accounts;
  accounts.record_hand({.user_id = id, .won = true, .taken = 1200, .best = pair});
  // A lost hand still counts for the best cards, and the weaker pair recorded after it must not
  // replace the flush.
  accounts.record_hand({.user_id = id, .won = false, .best = flush});
  accounts.record_hand({.user_id = id, .won = true, .taken = 300, .best = pair});
  // With the defaults alone it counts as a hand played, but neither as won nor towards the best
  // cards.
  accounts.record_hand({.user_id = id});
  accounts.record_sng(id, 3, false);
  accounts.record_sng(id, 2, true);
  accounts.record_sng(id, 4, false);

  // Replaces the accounts object, so the accounts reference above must not be used from here on.
  server.start(folder / "statistics.sqlite");
  const Login bo = server.accounts->guest_login("machine-b");
  // Four hands with two won, and 1200 as the larger of the two pots. Further on, 2|1|3 is the best
  // place, the prizes and the sit-and-gos played: places 3, 2 and 4 with one prize.
  const std::string expected = "0|1200|" + codes(flush) + "|4|2|0|0|2|1|3|0|0|0|0";
  EXPECT_EQ(server.statistics(bo, id, 3), expected) << "another player's card";
  // Uses the token from before the restart, so logins have to survive it as well.
  EXPECT_EQ(server.statistics(ann, id, 2), expected) << "the own profile";
  EXPECT_EQ(server.accounts->user(id)->week_won, 2);
}

TEST(StatisticsTest, AFileOfAnEarlierServerGetsTheNewCountsAndTheHousesWinsAsThisWeeks) {
  ScratchFolder folder;
  {
    // The block closes this connection before Accounts opens the file. The table has no columns
    // for the weekly wins or the sit-and-gos.
    Database db(folder / "old.sqlite");
    db.exec(R"(
CREATE TABLE users (
  id INTEGER PRIMARY KEY, kind INTEGER NOT NULL, machine_code TEXT UNIQUE,
  email TEXT UNIQUE COLLATE NOCASE, social_id TEXT UNIQUE, password_hash TEXT, token_digest TEXT,
  nickname TEXT NOT NULL, sex INTEGER NOT NULL DEFAULT 1, head TEXT NOT NULL,
  chips INTEGER NOT NULL CHECK (chips >= 0), tutorial_rewarded INTEGER NOT NULL DEFAULT 0,
  profile_done INTEGER NOT NULL DEFAULT 0, bought INTEGER NOT NULL DEFAULT 0,
  relief_left INTEGER NOT NULL DEFAULT 0, sign_day INTEGER NOT NULL DEFAULT 0, signed_on INTEGER,
  hands_played INTEGER NOT NULL DEFAULT 0, hands_won INTEGER NOT NULL DEFAULT 0,
  biggest_win INTEGER NOT NULL DEFAULT 0, best_cards TEXT NOT NULL DEFAULT '');
INSERT INTO users (id, kind, nickname, head, chips, hands_won)
  VALUES (10001, 0, 'Mira', 'head/default_woman.png', 486000, 42);
)");
  }
  Accounts accounts(folder / "old.sqlite", {});
  const User mira = *accounts.user(10001);
  EXPECT_EQ(mira.week_won, 42);
  EXPECT_EQ(mira.hands_won, 0) << "no hand played, so none won";
  EXPECT_EQ(mira.sng_best_place, 0);
  const std::int64_t guest = accounts.guest_login("machine").user.id;
  accounts.record_hand({.user_id = guest, .won = true, .taken = 50});
  EXPECT_EQ(accounts.user(guest)->hands_won, 1);
  // The guest has one win in hands_won and Mira none, yet Mira leads: the order follows the week's
  // wins, where she has 42.
  EXPECT_EQ(accounts.ranking(RankOrder::HandsWon, 0, 10).first.front().id, 10001);
}

}  // namespace
}  // namespace zerov::devserver
