// The server's messages at a full table, in a hand where the player holds cards and is to act.

#include "core/scene.h"
#include "fuzz/fuzz_client.h"
#include "game.pb.h"
#include "net/socket_server.h"
#include "support/table_script.h"
#include "table/ui_wait_panel.h"

namespace zerov::fuzz {
namespace {

using testing::message;
using testing::record;

void receive(const game& made) {
  std::string body;
  made.SerializeToString(&body);
  the<SocketServer>().processMessage(body);
}

/// Six players and the player at seat 4, blinds 50/100, the own cards dealt: seat 4 to act.
void sit_in_hand() {
  Scene::create();
  the<UIWaitPanel>().show();
  receive(testing::room_state(
      {record(1, 11, "Lucy", 2, ",,5000,,,"), record(2, 12, "Bo", 2, ",,1000,,,"),
       record(3, 13, "Cy", 2, ",,150,,,"), record(5, 15, "Dee", 2, ",,5000,,,"),
       record(6, 16, "Eve", 2, ",,3000,,,"), record(7, 17, "Flo", 2, ",,3000,,,")}));
  game sat = message(Cmd::SitDown);
  sat.set_is_success(true);
  sat.add_user_list("me.png,42000,Ann,4,4711,0,2,,,2000,,,");
  receive(sat);
  game start = message(Cmd::StartGame);
  for (const int seat : {1, 2, 3, 4, 5, 6, 7}) start.add_indexs(seat);
  for (const Chips posted : {0, 50, 100, 0, 0, 0, 0}) start.add_ante_circle(posted);
  for (const Chips stack : {5000, 950, 50, 2000, 5000, 3000, 3000}) start.add_amount(stack);
  start.set_banker(1);
  start.set_small_blind(2);
  start.set_big_blind(3);
  start.set_next_user(4);
  start.set_time(12000);
  for (const int button : {1, 2, 5}) start.add_button_list(button);
  start.set_round_num(1);
  receive(start);
  game deal = message(Cmd::SendCard);
  deal.add_back_card(12);
  deal.add_back_card(25);
  receive(deal);
  run_frames(1);
}

}  // namespace
}  // namespace zerov::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace zerov::fuzz;
  client();
  sign_in_afresh();
  sit_in_hand();
  Bytes input(data, size);
  deliver_messages(input);
  return 0;
}
