#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/game_data.h"
#include "game.pb.h"
#include "net/cmd.h"
#include "support/scripted_client.h"

namespace zerov::testing {

inline constexpr std::int64_t kOwnId = 4711;

/// Signs the player in as Ann with 50,000 coins and connects the scripted socket, on a fresh
/// scene: ready to be sent to a table.
void sign_in(ScriptedClient& client);
/// Signs in and watches a table where Lucy sits at seat 2, through the joining screen.
void watch_lucys_table(ScriptedClient& client);

// The server's table messages, as a script writes them.

game message(Cmd cmd);
/// A seat's action as the server reports it: `amount` is what the seat put in.
game action(Cmd cmd, int seat, Chips amount, int next_user, std::vector<int> buttons = {});
/// A new street: its cards and the pots so far.
game street(int round, std::vector<int> board, std::vector<Chips> pots, int next_user);
/// A room state of a cash table without a hand running, with these players.
game room_state(std::vector<std::string> players, int next_user = 0);
/// The start of a seven-seat hand: the stacks 5,000, 950, 50, 2,000, 5,000, 3,000 and 3,000, the
/// button at seat 1, the blinds of 50 and 100 posted by seats 2 and 3, and seat 4 to act with the
/// buttons given.
game hand_start(std::vector<int> buttons = {});
/// The own hole cards, which start the deal.
game own_cards(int first, int second);
/// The room state of six players around the free seat 4, whose stacks `hand_start` posts from.
game six_around_seat_4();
/// The own sit-down at seat 4: Ann, user 4711, with 2,000.
game own_sit_down_at_4();
/// A user record: head, coins, name, seat, id, VIP, status, bets, stack, folded, all-in, out.
std::string record(int seat, std::int64_t id, const std::string& name, int status = 2,
                   const std::string& tail = ",,1000,,,");

}  // namespace zerov::testing
