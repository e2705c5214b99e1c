/*
 * Plays whole sit-and-go tournaments against the house on a simulated clock and checks fees,
 * blinds, places and prizes. Tournament holds the lobby, the guest and a growing log of what the
 * guest heard; run_until advances the clock, plays the guest's turns and feeds that log until a
 * condition holds. Tests sign the guest up, run to an event and then search the log. Chosen seeds
 * decide whether the guest wins, comes second or goes out first.
 */
#include "devserver/sng.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "devserver/lobby_rooms.h"
#include "platform/scratch_folder.h"

namespace zerov::devserver {
namespace {

constexpr Ms kStep = 100;
// Bounds the simulated time of a whole test, so a condition that never comes true ends the loop
// and leaves the failure to the checks after it.
constexpr Ms kLongest = 60 * 60 * 1000;
constexpr int kLevelOne = 1;

game command(TableCmd cmd) {
  game message;
  message.set_cmd(int(cmd));
  return message;
}

// Starts with one empty field and adds another at each comma, so empty fields keep their position:
// "a,,b" gives three fields, and an empty text gives one. The fixed indexes used on a record
// depend on that.
std::vector<std::string> split_record(const std::string& text) {
  std::vector<std::string> fields(1);
  for (const char c : text) {
    if (c == ',') {
      fields.emplace_back();
    } else {
      fields.back() += c;
    }
  }
  return fields;
}

// The message carries the level's room id, not the level number. The level must exist, since the
// result of find_sng is used without a check.
game sign_up_for(int level) {
  game message = command(TableCmd::SngSignUp);
  message.set_room(find_sng(level)->room_id);
  return message;
}

/// A lobby over a new database, with one guest, and what the guest has heard.
struct Tournament {
  explicit Tournament(std::uint64_t seed)
      : accounts(folder / "sng.sqlite", {}),
        lobby(accounts, seed),
        guest(accounts.guest_login("machine").user.id) {
    // The callback holds this object's address, so a Tournament must stay where it was built; a
    // copy or a move would leave the callback writing to the old one. Tests use a non-empty prizes
    // as the sign that the tournament is over.
    lobby.on_prizes([this](const Table&, const std::vector<Prize>& paid) { prizes = paid; });
  }

  // Leaves out chips that are at a table or in the prize pool, so during a tournament the sum is
  // lower than at its start.
  Chips balances() {
    Chips sum = 0;
    for (const User& user : accounts.ranking(RankOrder::Chips, 0, 1000).first) sum += user.chips;
    return sum;
  }
  Chips guest_chips() { return accounts.user(guest)->chips; }
  // Takes everything before giving, so the result does not depend on the earlier balance.
  void set_guest_chips(Chips chips) {
    accounts.take_chips(guest, guest_chips());
    accounts.give_chips(guest, chips);
  }
  /// What the guest has heard since the last call.
  std::vector<game> heard() {
    std::vector<game> found;
    for (Delivery& delivery : lobby.take_outbox()) {
      if (delivery.to == guest) found.push_back(std::move(delivery.message));
    }
    // The log keeps everything for the whole test, while the return value holds only the new
    // messages. The overload below searches this log.
    log.insert(log.end(), found.begin(), found.end());
    return found;
  }
  // Looks through the full history and does not read the outbox. After a direct call to handle,
  // heard() has to run first, or the answers are not found here.
  std::vector<game> heard(TableCmd cmd) const {
    std::vector<game> found;
    for (const game& message : log) {
      if (message.cmd() == int(cmd)) found.push_back(message);
    }
    return found;
  }
  /// Runs the clock; the guest goes all-in (or folds) at each turn while `playing`.
  void run_until(const std::function<bool()>& done, bool playing = true) {
    // The condition is tested before each tick, so nothing runs if it already holds. The clock is
    // a member: a second call goes on from where the first stopped, and both share the one limit.
    for (; now < kLongest && !done(); now += kStep) {
      lobby.tick(now);
      heard();
      // Looked up again at each step because a tick can finish the tournament and remove the
      // table. Without a table or a seat the clock still runs, which lets the house play on after
      // the guest has left.
      const Table* table = lobby.table_of(guest);
      const auto seat = table ? table->seat_of(guest) : std::nullopt;
      if (playing && seat && table->to_act() == *seat) {
        lobby.handle(guest, command(fold_always ? TableCmd::Fold : TableCmd::AllIn), now);
        // Collects the answer to the guest's own move before the condition is tested again.
        heard();
      }
    }
  }

  ScratchFolder folder;
  Accounts accounts;
  Lobby lobby;
  std::int64_t guest;
  std::vector<game> log;
  std::vector<Prize> prizes;
  Ms now = 0;
  bool fold_always = false;
};

TEST(SitAndGoTest, SignUpPaysTheWholeFeeOrIsRefusedWithItsCode) {
  struct Case {
    const char* what;
    int room;
    Chips balance;
    int code;  ///< 0: taken
  };
  // The cases sit on the edge of the price: the full entry fee is taken, one chip less is refused,
  // and so is the registration part alone.
  const SngLevel& one = *find_sng(kLevelOne);
  const Case cases[] = {
      {"exactly the entry fee", one.room_id, one.entry_fee, 0},
      {"one chip short", one.room_id, one.entry_fee - 1, int(Code::ChipsShort)},
      {"the registration without the room fee", one.room_id, one.registration(),
       int(Code::ChipsShort)},
      {"no such level", 30, one.entry_fee, int(Code::BadRoom)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Tournament sng(1);
    sng.set_guest_chips(c.balance);
    game join = command(TableCmd::SngSignUp);
    join.set_room(c.room);
    sng.lobby.handle(sng.guest, join, 0);
    const std::vector<game> replies = sng.heard();
    ASSERT_FALSE(replies.empty());
    EXPECT_EQ(replies.front().cmd(), int(TableCmd::SngSignUp));
    EXPECT_EQ(replies.front().return_code(), c.code);
    // A refusal must leave no trace: the balance is untouched and the guest has no table.
    if (c.code) {
      EXPECT_EQ(sng.guest_chips(), c.balance);
      EXPECT_EQ(sng.lobby.table_of(sng.guest), nullptr);
      EXPECT_EQ(replies.back().cmd(), int(TableCmd::JoinRefused)) << "stops the joining screen";
      continue;
    }
    // The guest had exactly the entry fee, so a successful sign-up leaves nothing.
    EXPECT_EQ(sng.guest_chips(), 0);
    // The room state, then the guest's own sit-down with the balance left and the start chips.
    ASSERT_EQ(replies.size(), 3u);
    EXPECT_EQ(replies[1].cmd(), int(TableCmd::RoomInfo));
    EXPECT_EQ(replies[1].values(2), kSngSmallBlinds.front());
    ASSERT_EQ(replies[2].cmd(), int(TableCmd::SitDown));
    const std::vector<std::string> record = split_record(replies[2].user_list(0));
    ASSERT_EQ(record.size(), 13u);
    EXPECT_EQ(record[1], "0") << "the balance after the fee";
    EXPECT_EQ(record[9], "2000") << "the tournament chips";
  }
}

/// Seeds whose deals, with the guest all-in at every turn, win the guest the tournament within
/// 13 hands, and knock the guest out in the first hand.
constexpr std::uint64_t kGuestWins = 35;
// These outcomes hang on the order in which the lobby uses its seed and on the guest's fixed way
// of playing. If either changes, the deals can differ and new seeds have to be found.
constexpr std::uint64_t kGuestOutFirst = 8;
/// A seed whose deals leave a guest who always folds the last but one.
constexpr std::uint64_t kFoldingGuestSecond = 37;

TEST(SitAndGoTest, TheHouseFillsTheBlindsRiseAndTheLastOneInTakesTheFirstPrize) {
  Tournament sng(kGuestWins);
  const SngLevel& level = *find_sng(kLevelOne);
  const Chips total = sng.balances();
  // The most that may leave circulation: one room fee for each of the level's entrants.
  const Chips fees = level.game_num * level.room_fee;
  sng.lobby.handle(sng.guest, sign_up_for(kLevelOne), 0);
  sng.run_until([&] {
    // Each entrant's room fee leaves the balances; every other chip is in one or in the pool.
    const Chips kept = total - sng.balances() - sng.lobby.chips_at_tables();
    // Runs inside the stop condition, so it is checked at every step. While seats fill, the
    // missing amount grows by one room fee per entrant; any other remainder means chips were lost
    // or made.
    EXPECT_TRUE(kept >= 0 && kept <= fees && kept % level.room_fee == 0) << "at " << sng.now;
    return !sng.prizes.empty();
  });
  EXPECT_EQ(sng.balances(), total - fees) << "the room fees are the house's; no chip else";
  EXPECT_EQ(sng.lobby.chips_at_tables(), 0);
  EXPECT_EQ(sng.lobby.table_of(sng.guest), nullptr) << "a finished table goes";

  // The house takes the other five seats before the first hand.
  const std::vector<game> starts = sng.heard(TableCmd::StartGame);
  ASSERT_FALSE(starts.empty());
  EXPECT_EQ(starts.front().indexs_size(), level.game_num);
  EXPECT_EQ(int(sng.heard(TableCmd::SitDown).size()), level.game_num);

  // Every rise names the next small blind, and the next hand is dealt with it.
  const std::vector<game> rises = sng.heard(TableCmd::SngAddBlind);
  // The first hand is dealt before any rise, hence the minus one. If a level lasted 5 hands, 11
  // hands would give (11 - 1) / 5 = 2 rises, and starts[5] would be the first hand at the second
  // blind. This count also keeps the indexes in the loop within starts.
  ASSERT_EQ(rises.size(), std::size_t(starts.size() - 1) / kHandsPerBlindLevel);
  for (std::size_t n = 0; n < rises.size(); ++n) {
    EXPECT_EQ(rises[n].value(), kSngSmallBlinds[n + 1]);
    EXPECT_EQ(starts[(n + 1) * kHandsPerBlindLevel].value(), kSngSmallBlinds[n + 1]);
  }

  // Five knock-outs, from the sixth place up; then the result and the prize for the guest.
  std::vector<int> places;
  // The winner gets no such message, so six entrants give five places, in the order of going out.
  for (const game& out : sng.heard(TableCmd::SngLose)) places.push_back(int(out.value()));
  EXPECT_EQ(places, (std::vector<int>{6, 5, 4, 3, 2}));
  const std::vector<game> results = sng.heard(TableCmd::SngResult);
  ASSERT_EQ(results.size(), 1u);
  EXPECT_EQ(results[0].value(), 1);
  const std::vector<game> ends = sng.heard(TableCmd::GameOver);
  EXPECT_EQ(ends.back().value(), 1) << "the last hand's end carries the place";
  // Every earlier hand must end with the value 0, so that a client cannot take an ordinary hand's
  // end for a final place.
  EXPECT_TRUE(std::all_of(ends.begin(), ends.end() - 1, [](const game& m) { return !m.value(); }));

  ASSERT_EQ(sng.prizes.size(), 2u);
  EXPECT_EQ(sng.prizes[0].user_id, sng.guest);
  EXPECT_EQ(sng.prizes[0].chips, level.champion_reward);
  EXPECT_EQ(sng.prizes[1].chips, level.second_reward);
  // The guest pays the entry fee once and gets the first prize on top of what is left.
  EXPECT_EQ(sng.guest_chips(), kStartingChips - level.entry_fee + level.champion_reward);
  std::vector<game> balances, notices;
  // Push is a value of another enum, so it is cast to fit the log search. Its messages are then
  // split by msgid, because balance updates and notices share the one command.
  for (const game& push : sng.heard(TableCmd(Cmd::Push))) {
    (push.msgid() == int(PushKind::Balance) ? balances : notices).push_back(push);
  }
  ASSERT_EQ(balances.size(), 1u);
  EXPECT_EQ(balances[0].value(), sng.guest_chips());
  ASSERT_EQ(notices.size(), 1u) << "the daily task of a finished sit-and-go";
  EXPECT_EQ(std::ranges::count(sng.accounts.task_records(sng.guest), "107,1,0"), 1);
  const User guest = *sng.accounts.user(sng.guest);
  EXPECT_EQ(guest.sng_played, 1);
  EXPECT_EQ(guest.sng_prizes, 1);
  EXPECT_EQ(guest.sng_best_place, 1);
  EXPECT_EQ(guest.hands_played, 0) << "the cash tables' count";
}

TEST(SitAndGoTest, TheRunnerUpHearsTheResultAloneAndTakesTheSecondPrize) {
  Tournament sng(kFoldingGuestSecond);
  sng.fold_always = true;
  const SngLevel& level = *find_sng(kLevelOne);
  sng.lobby.handle(sng.guest, sign_up_for(kLevelOne), 0);
  // Read right after sign-up, because the table is gone once the tournament has ended and the seat
  // could no longer be asked for.
  const int seat = *sng.lobby.table_of(sng.guest)->seat_of(sng.guest);
  sng.run_until([&] { return !sng.prizes.empty(); });
  // Two panels would open for a knock-out of the own seat and a prize place together.
  for (const game& out : sng.heard(TableCmd::SngLose)) EXPECT_NE(out.index(), seat);
  const std::vector<game> results = sng.heard(TableCmd::SngResult);
  ASSERT_EQ(results.size(), 1u);
  EXPECT_EQ(results[0].index(), seat);
  EXPECT_EQ(results[0].value(), 2);
  EXPECT_EQ(sng.heard(TableCmd::GameOver).back().value(), 2);
  EXPECT_EQ(sng.guest_chips(), kStartingChips - level.entry_fee + level.second_reward);
  EXPECT_EQ(sng.accounts.user(sng.guest)->sng_best_place, 2);
}

TEST(SitAndGoTest, AKnockedOutPlayerHearsThePlaceAndMayLeaveWhileTheHousePlaysOn) {
  Tournament sng(kGuestOutFirst);
  const SngLevel& level = *find_sng(kLevelOne);
  sng.lobby.handle(sng.guest, sign_up_for(kLevelOne), 0);
  // The first knock-out is the guest's own with this seed, so stopping at any SngLose is enough.
  sng.run_until([&] { return !sng.heard(TableCmd::SngLose).empty(); });
  // A knocked-out player still has a seat number as long as they stay at the table.
  const int seat = *sng.lobby.table_of(sng.guest)->seat_of(sng.guest);
  const game out = sng.heard(TableCmd::SngLose).front();
  EXPECT_EQ(out.index(), seat);
  EXPECT_EQ(out.value(), level.game_num);
  EXPECT_EQ(sng.heard(TableCmd::GameOver).back().value(), level.game_num);

  // Out, the guest watches the next hand dealt without a card, then leaves.
  sng.run_until([&] { return sng.heard(TableCmd::StartGame).size() == 2; });
  const game next = sng.heard(TableCmd::StartGame).back();
  EXPECT_EQ(std::ranges::count(next.indexs(), seat), 0);
  sng.lobby.handle(sng.guest, command(TableCmd::Exit), sng.now);
  // Moves the answers to the exit into the log, so that the later search for results covers them
  // too.
  sng.heard();
  EXPECT_EQ(sng.lobby.table_of(sng.guest), nullptr);
  // The guest has no table any more, so from here the loop only ticks and the house finishes
  // alone.
  sng.run_until([&] { return !sng.prizes.empty(); });
  EXPECT_TRUE(sng.heard(TableCmd::SngResult).empty()) << "nothing reaches a player who left";
  ASSERT_EQ(sng.prizes.size(), 2u);
  EXPECT_NE(sng.prizes[0].user_id, sng.guest);
  // Leaving after being knocked out gives nothing back: the fee is spent.
  EXPECT_EQ(sng.guest_chips(), kStartingChips - level.entry_fee);
}

TEST(SitAndGoTest, APlayerOutWhoWatchesToTheEndHearsTheOwnPlaceAsTheResult) {
  Tournament sng(kGuestOutFirst);
  sng.lobby.handle(sng.guest, sign_up_for(kLevelOne), 0);
  // Kept from the start, as the finished table can no longer be asked.
  const int seat = *sng.lobby.table_of(sng.guest)->seat_of(sng.guest);
  sng.run_until([&] { return !sng.prizes.empty(); });
  // A seat already out: the client takes the player back to the list.
  const std::vector<game> results = sng.heard(TableCmd::SngResult);
  ASSERT_EQ(results.size(), 1u);
  EXPECT_EQ(results[0].index(), seat);
  EXPECT_EQ(results[0].value(), find_sng(kLevelOne)->game_num);
}

TEST(SitAndGoTest, LeavingBeforeTheFirstHandGivesTheFeeBackAndLaterCountsAsOut) {
  Tournament sng(kGuestWins);
  const SngLevel& level = *find_sng(kLevelOne);
  const Chips total = sng.balances();
  sng.lobby.handle(sng.guest, sign_up_for(kLevelOne), 0);
  // Three sit-downs are the guest and two house players, well before the table is full and the
  // first hand is dealt. The guest makes no moves here.
  sng.run_until([&] { return sng.heard(TableCmd::SitDown).size() == 3; }, false);
  sng.lobby.handle(sng.guest, command(TableCmd::Exit), sng.now);
  sng.heard();
  // The full total is back, so the room fees were returned along with the registrations.
  EXPECT_EQ(sng.balances(), total) << "the house players seated so far are paid back too";
  EXPECT_EQ(sng.lobby.chips_at_tables(), 0);

  sng.lobby.handle(sng.guest, sign_up_for(kLevelOne), sng.now);
  // The log still holds the first attempt, but that one never dealt a hand, so the first StartGame
  // found belongs to the second sign-up.
  sng.run_until([&] { return !sng.heard(TableCmd::StartGame).empty(); }, false);
  sng.lobby.handle(sng.guest, command(TableCmd::Exit), sng.now);
  sng.heard();
  sng.run_until([&] { return !sng.prizes.empty(); });
  ASSERT_EQ(sng.prizes.size(), 2u);
  EXPECT_NE(sng.prizes[0].user_id, sng.guest);
  EXPECT_NE(sng.prizes[1].user_id, sng.guest);
  EXPECT_EQ(sng.guest_chips(), kStartingChips - level.entry_fee);
  // Only the second tournament was played, so just one set of room fees is missing.
  EXPECT_EQ(sng.balances(), total - level.game_num * level.room_fee);
}

}  // namespace
}  // namespace zerov::devserver
