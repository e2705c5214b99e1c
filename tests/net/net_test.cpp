/*
 * Takes the socket connection through start, announcement, loss, reconnection and logout, against
 * a network client that the tests steer by hand. startNet begins an attempt, accept lets it
 * succeed, drop ends it, and client.wait moves time on so that heartbeats and new attempts happen.
 * Outgoing messages gather in sent, where the tests count and parse them.
 */
#include "net/net.h"

#include <gtest/gtest.h>

#include "account/user_info.h"
#include "core/scene.h"
#include "core/ui_show_string.h"
#include "game.pb.h"
#include "net/socket_server.h"
#include "support/test_app.h"

namespace zerov {
namespace {

using testing::TestApp;

// Uses EXPECT_TRUE because ASSERT_TRUE needs a function returning void; after a failed parse the
// test goes on with whatever was read.
game parsed(const std::string& body) {
  game message;
  EXPECT_TRUE(message.ParseFromString(body));
  return message;
}

class Socket : public ::testing::Test {
 protected:
  // The member client is built before this body runs, so the player is set in an app that already
  // exists.
  Socket() {
    UserInfo().userId = 4242;
    UserInfo().sessionId = "tok";
  }

  net& socket() { return the<net>(); }
  std::vector<std::string>& sent() { return client.net().sent; }
  /// Logs in and connects.
  void connect() {
    // Without this flag, a lost connection would not lead to a new attempt.
    socket().login_api = true;
    socket().startNet(the<SocketServer>()._ip, the<SocketServer>()._port);
    client.net().accept();
    client.wait(0.05);
  }
  // Also true while the banner slides away, so tests let some time pass before expecting it gone.
  bool banner_up() { return MainScene().get_child(kReconnectBannerName) != nullptr; }

  TestApp client;
};

TEST_F(Socket, HeartbeatsAnnounceThePlayerOncePerConnection) {
  // Nothing goes out before the first start, nor while connecting.
  socket().sendMsg(std::string("\x08\x05", 2));
  // Longer than the 10 seconds between heartbeats, so one sent without a connection would show up
  // in sent.
  client.wait(10.1);
  socket().startNet(the<SocketServer>()._ip, the<SocketServer>()._port);
  client.wait(10);
  EXPECT_TRUE(sent().empty());
  EXPECT_EQ(client.net().host, "127.0.0.1");
  EXPECT_EQ(client.net().port, 7788);

  std::vector<int> seen_at_connect;
  socket().on_connect([&] { seen_at_connect.push_back(static_cast<int>(sent().size())); });
  socket().login_api = true;
  client.net().accept();
  client.wait(0.05);
  ASSERT_EQ(sent().size(), 1u);
  EXPECT_EQ(seen_at_connect, std::vector<int>{1});  // listeners after the announcement
  const game first = parsed(sent()[0]);
  EXPECT_EQ(first.cmd(), static_cast<int>(Cmd::HeartBeat));
  EXPECT_EQ(first.user_id(), 4242);
  EXPECT_EQ(first.token(), "tok");

  client.wait(10);
  ASSERT_EQ(sent().size(), 2u);
  // Later heartbeats carry the command alone. Comparing the bytes makes any further field, such as
  // the id or token, fail the test.
  game bare;
  bare.set_cmd(static_cast<int>(Cmd::HeartBeat));
  EXPECT_EQ(sent()[1], bare.SerializeAsString());

  // A lost connection: the banner, a new attempt at once, and a new announcement.
  client.net().drop();
  client.wait(0.05);
  EXPECT_TRUE(banner_up());
  EXPECT_EQ(client.net().state(), NetClientState::Connectting);
  client.net().accept();
  client.wait(0.05);
  ASSERT_EQ(sent().size(), 3u);
  EXPECT_EQ(parsed(sent()[2]).token(), "tok");
  EXPECT_EQ(seen_at_connect, (std::vector<int>{1, 3}));
  client.wait(0.6);
  EXPECT_FALSE(banner_up());
}

TEST_F(Socket, ReconnectsOnlyWhileLoggedIn) {
  connect();
  // A failed attempt is tried again at once, without end.
  for (int attempt = 0; attempt < 3; ++attempt) {
    client.net().drop();
    client.wait(0.05);
    EXPECT_EQ(client.net().state(), NetClientState::Connectting);
  }
  client.net().accept();
  client.wait(1);
  EXPECT_FALSE(banner_up());

  // The logout clears the flag first: the close is reported, and nothing reconnects.
  socket().login_api = false;
  socket().closeNet();
  client.wait(0.05);
  EXPECT_EQ(client.net().state(), NetClientState::Disconnect);
  EXPECT_FALSE(banner_up());
  // The 10 seconds below would hold a heartbeat, so an unchanged count shows that neither it nor
  // the message went out.
  const std::size_t before = sent().size();
  socket().sendMsg(std::string("\x08\x05", 2));
  client.wait(10);
  EXPECT_EQ(sent().size(), before);
}

TEST_F(Socket, BannerShowsOnce) {
  SocketServer& hub = the<SocketServer>();
  hub.showLoading("one");
  hub.showLoading("two");
  EXPECT_EQ(MainScene().get_child(kReconnectBannerName)->children().front()->text(), "one");
  the<UIShowString>().hide_top_ui();
  client.wait(0.2);
  hub.showLoading("three");  // still sliding away
  // Counts the children by name, since a lookup of one child would not reveal a second banner.
  std::size_t banners = 0;
  for (const auto& child : MainScene().children()) banners += child->name() == "net_sprite";
  EXPECT_EQ(banners, 1u);
  // Now 0.7 seconds after the hide: the third call neither added a banner nor kept the old one up.
  client.wait(0.5);
  EXPECT_FALSE(banner_up());
}

}  // namespace
}  // namespace zerov
