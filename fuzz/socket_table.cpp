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

void receive(const game& made) {
  std::string body;
  made.SerializeToString(&body);
  the<SocketServer>().processMessage(body);
}

/// Six players and the player at seat 4, blinds 50/100, the own cards dealt: seat 4 to act.
void sit_in_hand() {
  Scene::create();
  the<UIWaitPanel>().show();
  receive(testing::six_around_seat_4());
  receive(testing::own_sit_down_at_4());
  receive(testing::hand_start({1, 2, 5}));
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
  sign_in_afresh();
  sit_in_hand();
  Bytes input(data, size);
  deliver_messages(input);
  return 0;
}
