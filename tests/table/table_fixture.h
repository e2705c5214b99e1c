#pragma once

#include <string>
#include <vector>

#include "account/user_info.h"
#include "core/scene.h"
#include "game.pb.h"
#include "net/net.h"
#include "net/socket_server.h"
#include "support/table_script.h"
#include "support/test_app.h"
#include "table/seat_host.h"
#include "table/ui_player.h"
#include "table/ui_room_scene.h"
#include "table/ui_wait_panel.h"

namespace zerov::testing {

/// A signed-in, connected player on a fresh scene.
class TableTest : public ::testing::Test {
 protected:
  explicit TableTest(int width = 1280, int height = 720) : client({}, false, width, height) {
    sign_in(client);
  }

  UIRoomScene& table() { return the<UIRoomScene>(); }

  /// One message through the hub, as if it came from the server.
  void receive(const game& message) {
    std::string body;
    message.SerializeToString(&body);
    the<SocketServer>().processMessage(body);
  }

  /// Messages that come in one read of the scripted socket, handled together in the next frame.
  void arrive(const std::vector<game>& messages) {
    for (const game& message : messages) {
      std::string body;
      message.SerializeToString(&body);
      client.net().receive(std::move(body));
    }
    client.wait(1.0 / 40);
  }

  /// The messages the client sent, decoded.
  std::vector<game> sent() {
    std::vector<game> messages;
    for (const std::string& body : client.net().sent) {
      game message;
      if (message.ParseFromString(body)) messages.push_back(message);
    }
    return messages;
  }

  /// The joining screen, answered with the room state: the table is open.
  void enter(const game& state) {
    the<UIWaitPanel>().show();
    receive(state);
  }

  /// Seven seats, the player at seat 4 with 2,000 and the others at 1 to 7 around; blinds
  /// 50/100 (the hand start of the table script posts them at seats 2 and 3).
  void seven_seats() {
    enter(six_around_seat_4());
    receive(own_sit_down_at_4());
  }

  TestApp client;
};

}  // namespace zerov::testing
