/*
 * Runs the TCP client against a plain listening socket, with the test playing the server on the
 * same thread. `poll_until` polls the client again and again, and its condition often does the
 * server's share too, accepting or reading. The client's handlers append to `messages`, `states`
 * and `reported_at`, which the tests then compare. Reports are expected from `poll`, not from
 * inside `connect` or `close`.
 */
#include "platform/net_client.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <vector>

#include "platform/framing.h"
#include "tests/platform/loopback.h"
#include "tests/platform/polling.h"

namespace zerov {
namespace {

constexpr auto kShortestFailure = 500ms;

/// Reads what reached `socket`; true once the other end has closed.
bool drained(int socket, std::string& received) {
  char chunk[4096];
  for (;;) {
    const auto count = recv(socket, chunk, sizeof chunk, MSG_DONTWAIT);
    if (count == 0) return true;
    // A negative count is mainly an empty socket buffer, as the call does not wait; the caller
    // polls and asks again.
    if (count < 0) return false;
    received.append(chunk, count);
  }
}

/// The client under test, a game server's end of the connection, and what the client reported.
class NetClientTest : public testing::Test {
 protected:
  NetClientTest() {
    listener_ = loopback_listener(port_);
    client->listen({
        .on_message = [this](const NetStream& stream) { messages.push_back(stream.getReadData()); },
        .on_state =
            [this](NetClientState state) {
              // The client must already be in the state it reports, as a handler may act on it.
              EXPECT_EQ(client->state(), state);
              states.push_back(state);
              reported_at.push_back(Steady::now());
              // Runs last, so that a hook that connects again finds this report already recorded.
              if (on_state) on_state(state);
            },
    });
  }
  ~NetClientTest() override {
    cut();
    close(listener_);
  }

  template <class Done>
  bool poll_until(Done done) {
    // The qualification is needed: this member hides the free function of the same name.
    return zerov::poll_until([this] { client->poll(); }, done);
  }

  void start(int port) {
    began = Steady::now();
    const std::size_t reports = states.size();
    client->connect("127.0.0.1", port);
    EXPECT_EQ(states.size(), reports) << "reported from inside connect";
    EXPECT_EQ(client->state(), NetClientState::Connectting);
  }

  /// Connects and accepts.
  void link() {
    start(port_);
    // The condition accepts on the server's side as well, since the link needs both ends. `states`
    // must be empty before `link`, or an earlier report would end the wait too soon and fail the
    // comparison.
    ASSERT_TRUE(poll_until([&] { return accepted() && !states.empty(); }));
    ASSERT_EQ(states, std::vector{NetClientState::Connected});
  }

  bool accepted() {
    // Accepts once and keeps the socket, so it can be asked at every poll; until a connection
    // waits, accept4 on the non-blocking listener fails and `peer_` stays -1.
    if (peer_ < 0) peer_ = accept4(listener_, nullptr, nullptr, SOCK_NONBLOCK);
    return peer_ >= 0;
  }

  /// Sends from the server's end, polling the client meanwhile so that it drains the socket.
  void serve(std::string_view bytes) {
    ASSERT_TRUE(poll_until([&] {
      // The socket is non-blocking and may take only part of the bytes; what it took is cut off
      // the front, and the rest goes after the next poll.
      const auto sent = ::send(peer_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
      if (sent > 0) bytes.remove_prefix(sent);
      return bytes.empty();
    }));
  }

  /// What reached the server's end; true once the client has closed its end.
  bool drain(std::string& received) { return drained(peer_, received); }

  /// The server's end of the link, which the fixture keeps.
  int peer() const { return peer_; }

  /// The server's end of the link, which the fixture then forgets.
  int take_peer() { return std::exchange(peer_, -1); }

  void cut() {
    if (peer_ >= 0) close(std::exchange(peer_, -1));
  }

  bool disconnected() { return !states.empty() && states.back() == NetClientState::Disconnect; }

  std::unique_ptr<NetClient> client = make_tcp_client();
  std::vector<std::string> messages;
  std::vector<NetClientState> states;
  std::vector<Steady::time_point> reported_at;
  std::function<void(NetClientState)> on_state;
  Steady::time_point began;

  int port_ = 0;

 private:
  int listener_ = -1;
  int peer_ = -1;
};

TEST_F(NetClientTest, FailedAttemptsAreReportedNoSoonerThanHalfASecond) {
  int refusing_port = 0;
  close(loopback_listener(refusing_port));
  struct Case {
    const char* name;
    bool refused;  ///< or accepted and cut at once
  };
  for (const Case c : {Case{"refused", true}, Case{"cut at once", false}}) {
    states.clear();
    reported_at.clear();
    start(c.refused ? refusing_port : port_);
    if (!c.refused) {
      ASSERT_TRUE(poll_until([&] { return accepted(); })) << c.name;
      cut();
    }
    ASSERT_TRUE(poll_until([&] { return disconnected(); })) << c.name;
    EXPECT_GE(reported_at.back() - began, kShortestFailure) << c.name;
    EXPECT_EQ(client->state(), NetClientState::Disconnect);
  }
}

TEST_F(NetClientTest, ReconnectingAtOnceDoesNotSpin) {
  int refusing_port = 0;
  close(loopback_listener(refusing_port));
  on_state = [&](NetClientState) { client->connect("127.0.0.1", refusing_port); };
  start(refusing_port);
  // With 500 ms at least per attempt, reports fall at about 500 and 1000 ms, and the third not
  // before 1500 ms; the wait ends at 1200 ms, after two.
  const auto end = began + 2 * kShortestFailure + 200ms;
  poll_until([&] { return Steady::now() > end; });
  EXPECT_EQ(states.size(), 2u);
}

TEST_F(NetClientTest, SplitAndJoinedFramesArriveWhole) {
  link();
  const std::string huge(kLargestFrameBody, 'h');
  serve(framed("one") + framed("two") + framed(""));
  for (const char byte : framed("slowly")) {
    serve({&byte, 1});
    client->poll();
    std::this_thread::sleep_for(2ms);
  }
  serve(framed(huge));
  ASSERT_TRUE(poll_until([&] { return messages.size() == 5; }));
  EXPECT_EQ(messages, (std::vector<std::string>{"one", "two", "", "slowly", huge}));
  EXPECT_EQ(states, std::vector{NetClientState::Connected});
}

TEST_F(NetClientTest, AFloodOfMessagesInOneWriteIsHandedOverAFewAPoll) {
  link();
  client->listen({.on_message = [&](const NetStream& stream) {
    messages.push_back(stream.getReadData());
    std::this_thread::sleep_for(1ms);  // a handler that costs something
  }});
  constexpr int kMessages = 200;
  std::string flood;
  std::vector<std::string> sent;
  for (int n = 0; n < kMessages; ++n) {
    sent.push_back(std::to_string(n));
    flood += framed(sent.back());
  }
  // Sent in one call without a retry, so it must fit the socket's buffer: 490 bytes of digits and
  // 200 headers of 4 bytes, 1290 in all.
  ASSERT_EQ(::send(peer(), flood.data(), flood.size(), MSG_NOSIGNAL),
            static_cast<ssize_t>(flood.size()));
  std::size_t most_a_poll = 0;
  // The poll is done in the condition rather than in the step, so that the messages of a single
  // poll can be counted.
  ASSERT_TRUE(zerov::poll_until([] {},
                                [&] {
                                  const std::size_t before = messages.size();
                                  client->poll();
                                  most_a_poll = std::max(most_a_poll, messages.size() - before);
                                  return messages.size() == sent.size();
                                }));
  EXPECT_EQ(messages, sent);
  EXPECT_LT(most_a_poll, 20u);
}

TEST_F(NetClientTest, OversizedOrCutFramesDropTheConnection) {
  struct Case {
    const char* name;
    std::string bytes;
    bool server_cuts;
  };
  // Each case starts with a whole frame, which must still be delivered. Then comes a length one
  // above the limit, 4 of 10 promised bytes, or 2 of the header's 4.
  const Case cases[] = {
      {"oversized", framed("ok") + int_to_net(kLargestFrameBody + 1), false},
      {"cut mid-frame", framed("ok") + int_to_net(10) + "half", true},
      {"cut mid-header", framed("ok") + int_to_net(10).substr(0, 2), true},
  };
  for (const Case& c : cases) {
    messages.clear();
    states.clear();
    link();
    serve(c.bytes);
    if (c.server_cuts) cut();
    ASSERT_TRUE(poll_until([&] { return disconnected(); })) << c.name;
    EXPECT_EQ(messages, std::vector<std::string>{"ok"}) << c.name;
    std::string ignored;
    if (!c.server_cuts) {
      EXPECT_TRUE(poll_until([&] { return drain(ignored); })) << c.name << ": still open";
    }
    // Without this, `accepted` would keep the old socket and the next `link` would not take the
    // new connection.
    cut();
  }
}

TEST_F(NetClientTest, SendsFramedBodiesOnlyWhileConnected) {
  NetStream early;
  early.writeUserData("early");
  start(port_);
  // Sent before the link is up, so it is dropped rather than queued: `expected` lacks it.
  client->send(early);
  ASSERT_TRUE(poll_until([&] { return accepted() && !states.empty(); }));
  for (const char* body : {"first", "", "second"}) {
    NetStream stream;
    stream.writeUserData(body);
    client->send(stream);
  }
  const std::string expected = framed("first") + framed("") + framed("second");
  std::string received;
  // The comma discards the result of `drain`, which tells of closing; the count of bytes ends the
  // wait.
  ASSERT_TRUE(poll_until([&] { return drain(received), received.size() >= expected.size(); }));
  EXPECT_EQ(received, expected);
}

TEST_F(NetClientTest, ServerThatReadsSlowlyNeverBlocksAFrame) {
  // A call that waited for the reader would take seconds; copying 1 MiB under the sanitizers on
  // a loaded machine takes tens of milliseconds.
  constexpr auto kLongestCall = 100ms;
  link();
  const std::string body(kLargestFrameBody, 'b');
  Steady::duration longest{};
  const auto timed = [&](const auto& call) {
    const auto start = Steady::now();
    call();
    longest = std::max(longest, Steady::now() - start);
  };
  // The server reads nothing during these eight bodies, so what the socket does not take has to be
  // kept by the client and sent by later polls.
  for (int n = 0; n < 8; ++n) {
    NetStream stream;
    stream.writeUserData(body);
    timed([&] { client->send(stream); });
    timed([&] { client->poll(); });
  }
  EXPECT_LT(longest, kLongestCall);
  std::string received;
  const std::size_t expected = 8 * framed(body).size();
  ASSERT_TRUE(poll_until([&] { return drain(received), received.size() >= expected; }));
  EXPECT_EQ(received.size(), expected);
  EXPECT_EQ(received.substr(0, kFrameHeaderSize), int_to_net(kLargestFrameBody));
}

TEST_F(NetClientTest, CloseReportsDisconnectFromTheNextPoll) {
  link();
  client->close();
  EXPECT_EQ(client->state(), NetClientState::Disconnect);
  EXPECT_EQ(states.size(), 1u) << "reported from inside close";
  client->poll();
  EXPECT_EQ(states, (std::vector{NetClientState::Connected, NetClientState::Disconnect}));
  std::string ignored;
  EXPECT_TRUE(poll_until([&] { return drain(ignored); }));
}

TEST_F(NetClientTest, ConnectingAgainGivesUpTheEarlierLinkWithoutAReport) {
  link();
  // Frees `peer_` for the second link; the test now owns the earlier socket and closes it itself.
  const int earlier = take_peer();
  start(port_);
  ASSERT_TRUE(poll_until([&] { return accepted() && states.size() == 2; }));
  EXPECT_EQ(states, (std::vector{NetClientState::Connected, NetClientState::Connected}));
  std::string ignored;
  EXPECT_TRUE(poll_until([&] { return drained(earlier, ignored); })) << "the earlier link is open";
  close(earlier);
}

TEST_F(NetClientTest, HandlerThatClosesStopsTheRestOfTheBatch) {
  link();
  // Handlers given here replace the fixture's, so `on_state` is given again, as `disconnected`
  // reads `states`.
  client->listen({.on_message =
                      [&](const NetStream& stream) {
                        messages.push_back(stream.getReadData());
                        client->close();
                      },
                  .on_state = [&](NetClientState state) { states.push_back(state); }});
  // Both frames go out together; `close` in the handler for the first must keep back the second.
  serve(framed("one") + framed("two"));
  ASSERT_TRUE(poll_until([&] { return disconnected(); }));
  EXPECT_EQ(messages, std::vector<std::string>{"one"});
}

}  // namespace
}  // namespace zerov
