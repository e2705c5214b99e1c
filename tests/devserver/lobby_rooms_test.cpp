/*
 * Drives the lobby's cash rooms the way a client would: messages go in through handle, time moves
 * only through the Ms values given to handle and tick, and the answers come back out of the
 * outbox. Rooms ties the accounts, the lobby and one guest together, and to_guest picks out what
 * that guest would have received. The tests then compare those messages with the state of the
 * table and the stored balances. With a fixed seed and a simulated clock, no test waits in real
 * time.
 */
#include "devserver/lobby_rooms.h"

#include <gtest/gtest.h>

#include "platform/scratch_folder.h"

namespace zerov::devserver {
namespace {

constexpr int kRoom = 111;
constexpr Ms kStep = 100;
// Must stay a multiple of kStep, or the modulo test would rarely or never hit: 3000 / 100 means a
// check at every 30th tick.
constexpr Ms kCheckEvery = 3000;

game command(TableCmd cmd) {
  game message;
  message.set_cmd(int(cmd));
  return message;
}

/// A lobby over a new database, with one guest.
struct Rooms {
  explicit Rooms(std::uint64_t seed)
      : accounts(folder / "rooms.sqlite", {}),
        lobby(accounts, seed),
        guest(accounts.guest_login("machine").user.id) {}

  // Adds up stored balances only; chips taken to a table are not in them. The sum covers one
  // ranking page of 1000 users, so it is a true total only while all users fit in that page.
  Chips balances() {
    Chips sum = 0;
    for (const User& user : accounts.ranking(RankOrder::Chips, 0, 1000).first) sum += user.chips;
    return sum;
  }
  // Messages for other users in the same outbox are dropped here, so a test cannot look for them
  // afterwards. Calling it just to discard the result clears the answers of a preparing step.
  std::vector<game> to_guest() {
    std::vector<game> found;
    for (Delivery& delivery : lobby.take_outbox()) {
      if (delivery.to == guest) found.push_back(std::move(delivery.message));
    }
    return found;
  }

  // Members are built in this order, and each needs the ones before it: the database file lies in
  // the folder, the lobby works on the accounts, and the guest id comes from a login. Reordering
  // them would break the constructor.
  ScratchFolder folder;
  Accounts accounts;
  Lobby lobby;
  std::int64_t guest;
};

TEST(LobbyTest, HouseHandsMoveChipsAndNeverMakeOrLoseOne) {
  // Two runs with the same seed: the same deals and the same results.
  std::vector<std::string> runs[2];
  for (auto& run : runs) {
    Rooms rooms(42);
    // Taken before the guest joins, while no chips are at a table, so it is the sum that every
    // later check must reach.
    const Chips total = rooms.balances();
    game join = command(TableCmd::JoinByLevel);
    join.set_room(kRoom);
    rooms.lobby.handle(rooms.guest, join, 0);
    const Table* table = rooms.lobby.table_of(rooms.guest);
    ASSERT_NE(table, nullptr);
    const std::vector<game> entered = rooms.to_guest();
    ASSERT_FALSE(entered.empty());
    EXPECT_EQ(entered.back().cmd(), int(TableCmd::RoomInfo));
    EXPECT_EQ(table->seated(), Lobby::kHouseFill) << "the house fills the table";

    // The guest sits down, never acts and is stood up; the house plays on for the watcher.
    game sit = command(TableCmd::SitDown);
    sit.set_index(table->free_seats().front());
    rooms.lobby.handle(rooms.guest, sit, 0);
    bool stood_idle = false;
    for (Ms now = 0; now < 20 * 60 * 1000; now += kStep) {
      rooms.lobby.tick(now);
      for (const game& message : rooms.to_guest()) {
        stood_idle |= message.cmd() == int(TableCmd::StandUp) &&
                      message.return_code() == int(Code::StoodUpIdle);
        // Only the start and the end of each hand are kept, as serialized bytes, so comparing the
        // runs at the end covers every field set in these messages.
        if (message.cmd() == int(TableCmd::StartGame) || message.cmd() == int(TableCmd::GameOver))
          run.push_back(message.SerializeAsString());
      }
      // Over 20 simulated minutes this makes 1,200,000 / 3000 = 400 checks. They also fall in the
      // middle of hands, when bets must still be counted in chips_at_tables.
      if (now % kCheckEvery == 0) {
        ASSERT_EQ(rooms.balances() + rooms.lobby.chips_at_tables(), total) << "at " << now;
      }
      ASSERT_GE(table->free_seats().size(), 1u);
    }
    EXPECT_TRUE(stood_idle);
    // Fifty hands in 1200 seconds allow 24 seconds a hand on average; a table that stalls after
    // the guest stands up fails here.
    EXPECT_GE(table->hands(), 50);
    const auto broke = std::ranges::count_if(rooms.accounts.house_players(),
                                             [](const User& user) { return user.chips == 0; });
    EXPECT_EQ(broke, 0);
  }
  EXPECT_EQ(runs[0], runs[1]);
}

TEST(LobbyTest, AStackLostIsOfferedChipsOnlyWhenTheBalanceIsShortOfTheTable) {
  struct Case {
    const char* what;
    int room;
    Chips keep;  ///< the balance left away from the table after the buy-in
    Code code;
  };
  const Case cases[] = {
      {"the balance buys in again: the player stands up to sit down anew", kRoom, 5000,
       Code::StoodUpByMenu},
      {"the balance is short of the table's least buy-in of 400", 112, 300, Code::ChipsShort},
      {"the balance is short of every room's", kRoom, 150, Code::Broke},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Rooms rooms(7);
    game join = command(TableCmd::JoinByLevel);
    join.set_room(c.room);
    rooms.lobby.handle(rooms.guest, join, 0);
    const Table& table = *rooms.lobby.table_of(rooms.guest);
    game sit = command(TableCmd::SitDown);
    // Remembered because the guest also hears other seats stand up; the loop below accepts only a
    // StandUp for this seat.
    const int mine = table.free_seats().front();
    sit.set_index(mine);
    rooms.lobby.handle(rooms.guest, sit, 0);
    // Runs after the buy-in has left the balance, so exactly c.keep remains. With 5800 left and a
    // keep of 300, 5500 are taken.
    rooms.accounts.take_chips(rooms.guest, rooms.accounts.user(rooms.guest)->chips - c.keep);
    // The guest goes all-in at every turn until the table has its chips.
    std::optional<game> stood;
    for (Ms now = 0; now < 60 * 60 * 1000 && !stood; now += kStep) {
      rooms.lobby.tick(now);
      const auto seat = table.seat_of(rooms.guest);
      if (seat && table.to_act() == *seat)
        rooms.lobby.handle(rooms.guest, command(TableCmd::AllIn), now);
      for (game& message : rooms.to_guest()) {
        if (message.cmd() == int(TableCmd::StandUp) && message.index() == mine) {
          stood = message;
        }
      }
    }
    ASSERT_TRUE(stood) << "the guest lost the stack";
    EXPECT_EQ(stood->return_code(), int(c.code));
    EXPECT_EQ(stood->value(), c.keep) << "the balance after standing up";
    if (c.code == Code::StoodUpByMenu) {
      EXPECT_GE(table.clock(), table.payout_over()) << "the seat empties once the payout is over";
    }
  }
}

TEST(LobbyTest, PlayNowSendsEveryBalanceWhereOthersPlay) {
  for (const Chips balance : {Chips(0), Chips(20000), Chips(2000000), Chips(149000000)}) {
    SCOPED_TRACE(balance);
    Rooms rooms(3);
    // Emptying the balance first makes the following gift the exact balance, whatever a new guest
    // starts with.
    rooms.accounts.take_chips(rooms.guest, rooms.accounts.user(rooms.guest)->chips);
    rooms.accounts.give_chips(rooms.guest, balance);
    rooms.lobby.handle(rooms.guest, command(TableCmd::QuickStart), 0);
    const Table* table = rooms.lobby.table_of(rooms.guest);
    ASSERT_NE(table, nullptr);
    EXPECT_GE(table->seated(), 2) << "house players sat down at room " << table->tier();
    // The least buy-in may be a tenth of the balance at most: 2000 for 20000 chips. The floor of
    // 2000 lets a guest with nothing be sent to a room asking up to 200.
    EXPECT_LE(table->rules().min_buy_in * 10, std::max<Chips>(balance, 2000));
  }
}

TEST(LobbyTest, RefusalsCarryTheirCodes) {
  Rooms rooms(1);
  // Gives the code of the last answer, or -1 for silence, so that a missing answer cannot pass for
  // the success code 0.
  const auto code_of = [&](const game& message) {
    rooms.lobby.handle(rooms.guest, message, 0);
    const auto replies = rooms.to_guest();
    return replies.empty() ? -1 : replies.back().return_code();
  };
  game bad_room = command(TableCmd::JoinByLevel);
  bad_room.set_room(119);
  EXPECT_EQ(code_of(bad_room), int(Code::BadRoom));
  game watch = command(TableCmd::WatchPlayer);
  watch.set_user_id(1);
  EXPECT_EQ(code_of(watch), int(Code::NoSuchPlayer));
  EXPECT_EQ(rooms.lobby.table_of(rooms.guest), nullptr);

  game join = command(TableCmd::JoinByLevel);
  join.set_room(138);  // far above a new player's balance
  rooms.lobby.handle(rooms.guest, join, 0);
  rooms.to_guest();
  game sit = command(TableCmd::SitDown);
  sit.set_index(1);
  EXPECT_EQ(code_of(sit), int(Code::ChipsShort));
  // The balance is still too short, yet the code changes: an amount outside the table's range is
  // reported ahead of the missing chips.
  sit.set_value(1000000000);
  EXPECT_EQ(code_of(sit), int(Code::ChipsOutOfRange));

  join.set_room(kRoom);
  rooms.lobby.handle(rooms.guest, join, 0);
  rooms.to_guest();
  const Table& table = *rooms.lobby.table_of(rooms.guest);
  // Looks for an occupied seat, counting from 1. The loop ends only because the house has already
  // seated players on joining.
  int taken = 1;
  while (!table.player(taken)) ++taken;
  // The message is reused and still holds the 1000000000 from above; left in place, it could bring
  // a refusal for the amount instead of the seat.
  sit.set_value(0);
  sit.set_index(taken);
  EXPECT_EQ(code_of(sit), int(Code::NoSeat));
  sit.set_index(table.free_seats().front());
  EXPECT_EQ(code_of(sit), 0);
  game top_up = command(TableCmd::AddChip);
  top_up.set_value(2000);  // above the room's largest buy-in with the stack
  EXPECT_EQ(code_of(top_up), int(Code::ChipsOutOfRange));
  top_up.set_value(100);
  rooms.lobby.handle(rooms.guest, top_up, 0);
  const auto topped = rooms.to_guest();
  ASSERT_FALSE(topped.empty());
  EXPECT_TRUE(topped.back().is_success());
  EXPECT_EQ(topped.back().value(), 100);

  game resume = command(TableCmd::Resume);
  // No tick has run in this test, so no hand could change the stack, and leaving must restore the
  // starting balance exactly.
  rooms.lobby.handle(rooms.guest, command(TableCmd::Exit), 0);
  const auto left = rooms.to_guest();
  ASSERT_FALSE(left.empty());
  EXPECT_EQ(left.back().cmd(), int(TableCmd::Exit));
  EXPECT_EQ(left.back().value(), kStartingChips) << "the stack and the top-up came back";
  EXPECT_EQ(code_of(resume), int(Code::GameOver));
}

}  // namespace
}  // namespace zerov::devserver
