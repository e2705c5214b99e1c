#pragma once

#include <string>
#include <vector>

#include "account/user_info.h"
#include "core/scene.h"
#include "game.pb.h"
#include "net/net.h"
#include "net/socket_server.h"
#include "support/test_app.h"
#include "table/ui_room_scene.h"
#include "table/ui_wait_panel.h"

namespace zerov::testing {

inline constexpr std::int64_t kOwnId = 4711;

/// A signed-in, connected player on a fresh scene.
class TableTest : public ::testing::Test {
 protected:
  explicit TableTest(int width = 1280, int height = 720) : client({}, false, width, height) {
    UserInfoTable& record = UserInfo();
    record.userId = kOwnId;
    record.sessionId = "t0ken";
    record.userName = "Ann";
    record.goldCoin = 50'000;
    record.score = 1;
    the<net>().login_api = true;
    the<net>().startNet("127.0.0.1", 1);
    client.net().accept();
    client.wait(0.1);
    client.net().sent.clear();
    Scene::create();
  }

  UIRoomScene& table() { return the<UIRoomScene>(); }

  /// One message through the hub, as if it came from the server.
  void receive(const game& message) {
    std::string body;
    message.SerializeToString(&body);
    the<SocketServer>().processMessage(body);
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

  /// A room state of a cash table without a hand running, with these players.
  static game room_state(std::vector<std::string> players, int next_user = 0) {
    game message;
    message.set_cmd(static_cast<int>(Cmd::RoomInfo));
    message.set_room(12);
    message.set_desk(5);
    for (const Chips value : {2000, 20000, 50}) message.add_values(value);
    for (auto& player : players) message.add_user_list(std::move(player));
    message.set_next_user(next_user);
    return message;
  }

  /// The joining screen, answered with the room state: the table is open.
  void enter(const game& state) {
    the<UIWaitPanel>().show();
    receive(state);
  }

  /// A user record: head, coins, name, seat, id, VIP, status, bets, stack, folded, all-in, out.
  static std::string record(int seat, std::int64_t id, const std::string& name, int status = 2,
                            const std::string& tail = ",,1000,,,") {
    return "h.png,10000," + name + "," + std::to_string(seat) + "," + std::to_string(id) + ",0," +
           std::to_string(status) + "," + tail;
  }

  TestApp client;
};

}  // namespace zerov::testing
