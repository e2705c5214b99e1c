#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "account/user_info.h"
#include "e2e/programs.h"
#include "game.pb.h"
#include "platform/framing.h"
#include "support/log_lines.h"

// A game peer that sends what the client cannot decode.

namespace zerov::e2e {
namespace {

/// Listens on a free loopback port and takes one connection.
class FakeGamePeer {
 public:
  FakeGamePeer() {
    listener_ = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address);
    listen(listener_, 1);
    socklen_t size = sizeof address;
    getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &size);
    port_ = ntohs(address.sin_port);
  }
  ~FakeGamePeer() {
    if (peer_ >= 0) close(peer_);
    close(listener_);
  }

  std::string address() const { return "127.0.0.1:" + std::to_string(port_); }
  /// Whether the client has connected; does not wait.
  bool accepted() {
    if (peer_ < 0) peer_ = accept(listener_, nullptr, nullptr);
    return peer_ >= 0;
  }
  void send_body(const std::string& body) {
    const std::string frame = framed(body);
    ASSERT_EQ(send(peer_, frame.data(), frame.size(), MSG_NOSIGNAL), ssize_t(frame.size()));
  }

 private:
  int listener_ = -1;
  int peer_ = -1;
  int port_ = 0;
};

TEST(UndecodableTest, AMessageThatDoesNotDecodeChangesNothing) {
  testing::LogLines log;
  LocalServer server;
  ScratchFolder data;
  FakeGamePeer peer;
  LiveClient client(server, data.path(), false, peer.address());
  ASSERT_TRUE(client.until("LoginScene.guest_login"));
  client.run("tap LoginScene.guest_login");
  ASSERT_TRUE(client.until("LoginPlayInfo.finish"));
  client.run("wait 0.5");
  client.run("tap LoginPlayInfo.finish");
  // The connection alone opens the lobby.
  ASSERT_TRUE(client.until([&] { return peer.accepted(); }));
  ASSERT_TRUE(client.until("MenuScene.btnlist.settingbtn"));
  ASSERT_TRUE(client.close_lobby_popups());
  ASSERT_TRUE(client.until([] { return UserInfo().score == 1; }));  // the reward is in
  const std::int64_t chips = UserInfo().goldCoin;

  peer.send_body("\xff\xff\xff\xff");
  ASSERT_TRUE(client.until([&] { return log.count("does not decode") > 0; }));
  // The stream stays in step: the next message is read and answered as ever.
  game heartbeat;
  heartbeat.set_cmd(16);
  peer.send_body(heartbeat.SerializeAsString());
  ASSERT_TRUE(client.until([&] { return log.count("recive heart msg!") > 0; }));
  EXPECT_TRUE(client.find("MenuScene.btnlist.settingbtn"));
  EXPECT_EQ(UserInfo().goldCoin, chips);
  client.run("tap MenuScene.btnlist.settingbtn");
  EXPECT_TRUE(client.until("Setting.logout"));
}

}  // namespace
}  // namespace zerov::e2e
