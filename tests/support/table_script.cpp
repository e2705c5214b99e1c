/*
 * Builds the server messages of a scripted poker table, and brings a client to the point where it
 * can take them. `sign_in` connects the scripted socket, and `watch_lucys_table` goes on to a
 * table with one player. The other functions only fill in messages, whose seats and stacks agree
 * with each other, so that a test can play them in sequence.
 */
#include "support/table_script.h"

#include "account/user_info.h"
#include "core/scene.h"
#include "net/net.h"
#include "net/socket_server.h"
#include "table/ui_wait_panel.h"

namespace zerov::testing {

void sign_in(ScriptedClient& client) {
  UserInfoTable& record = UserInfo();
  record.userId = kOwnId;
  record.sessionId = "t0ken";
  record.userName = "Ann";
  record.goldCoin = 50'000;
  record.score = 1;
  the<net>().login_api = true;
  the<net>().startNet("127.0.0.1", 1);
  // `accept` only queues the connection, and the wait lets a poll complete it. What the client
  // sent by then is cleared, so a test finds only its own traffic in `sent`.
  client.net().accept();
  client.wait(0.1);
  client.net().sent.clear();
  Scene::create();
}

void watch_lucys_table(ScriptedClient& client) {
  sign_in(client);
  the<UIWaitPanel>().show();
  std::string body;
  room_state({record(2, 10, "Lucy")}).SerializeToString(&body);
  // The body goes straight to the message handler and does not pass through the scripted socket's
  // queue.
  the<SocketServer>().processMessage(body);
  client.wait(0.1);
}

game message(Cmd cmd) {
  game made;
  made.set_cmd(static_cast<int>(cmd));
  return made;
}

game own_cards(int first, int second) {
  game deal = message(Cmd::SendCard);
  deal.add_back_card(first);
  deal.add_back_card(second);
  return deal;
}

game action(Cmd cmd, int seat, Chips amount, int next_user, std::vector<int> buttons) {
  game made = message(cmd);
  made.set_index(seat);
  made.set_call_amount(amount);
  made.set_next_user(next_user);
  made.set_time(12000);
  for (const int code : buttons) made.add_button_list(code);
  return made;
}

game street(int round, std::vector<int> board, std::vector<Chips> pots, int next_user) {
  game made = message(Cmd::SendCard);
  made.set_round_num(round);
  made.set_next_user(next_user);
  made.set_time(12000);
  for (const int code : board) made.add_public_card(code);
  for (const Chips pot : pots) made.add_amount(pot);
  return made;
}

game room_state(std::vector<std::string> players, int next_user) {
  game made = message(Cmd::RoomInfo);
  made.set_room(12);
  made.set_desk(5);
  for (const Chips value : {2000, 20000, 50}) made.add_values(value);
  for (auto& player : players) made.add_user_list(std::move(player));
  made.set_next_user(next_user);
  return made;
}

// The three lists run in parallel: the nth entry of each belongs to the nth seat. The stacks are
// what remains after posting. Seat 2 came with 1,000, posts 50 and keeps 950; seat 3 came with
// 150, posts 100 and keeps 50.
game hand_start(std::vector<int> buttons) {
  game made = message(Cmd::StartGame);
  for (const int seat : {1, 2, 3, 4, 5, 6, 7}) made.add_indexs(seat);
  for (const Chips posted : {0, 50, 100, 0, 0, 0, 0}) made.add_ante_circle(posted);
  for (const Chips stack : {5000, 950, 50, 2000, 5000, 3000, 3000}) made.add_amount(stack);
  made.set_banker(1);
  made.set_small_blind(2);
  made.set_big_blind(3);
  made.set_next_user(4);
  made.set_time(12000);
  for (const int code : buttons) made.add_button_list(code);
  made.set_round_num(1);
  return made;
}

game six_around_seat_4() {
  return room_state({record(1, 11, "Lucy", 2, ",,5000,,,"), record(2, 12, "Bo", 2, ",,1000,,,"),
                     record(3, 13, "Cy", 2, ",,150,,,"), record(5, 15, "Dee", 2, ",,5000,,,"),
                     record(6, 16, "Eve", 2, ",,3000,,,"), record(7, 17, "Flo", 2, ",,3000,,,")});
}

// The record is written out in the field order of `record`. Its id has to equal `kOwnId`, and its
// stack of 2,000 is the one `hand_start` gives seat 4.
game own_sit_down_at_4() {
  game sat = message(Cmd::SitDown);
  sat.set_is_success(true);
  sat.add_user_list("me.png,42000,Ann,4,4711,0,2,,,2000,,,");
  return sat;
}

// The fields are joined by commas without escaping, so a comma in the name would shift all that
// follow. With the defaults, seat 2, id 10 and Lucy give "h.png,10000,Lucy,2,10,0,2,,,1000,,,".
std::string record(int seat, std::int64_t id, const std::string& name, int status,
                   const std::string& tail) {
  return "h.png,10000," + name + "," + std::to_string(seat) + "," + std::to_string(id) + ",0," +
         std::to_string(status) + "," + tail;
}

}  // namespace zerov::testing
