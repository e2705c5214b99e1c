/*
 * Keeps the game socket connected and passes messages both ways. `startNet` stores the endpoint
 * and registers the handlers; arriving bodies go to `SocketServer`, and outgoing ones leave
 * through `sendMsg`. While `login_api` is set, a drop leads through `OnDisconnect` to `connectNet`
 * and a new attempt, which is also how a connection closed by the watchdog comes back.
 */
#include "net/net.h"

#include <fmt/core.h>

#include "account/user_info.h"
#include "core/logging.h"
#include "core/services.h"
#include "core/texts.h"
#include "core/ui_show_string.h"
#include "engine/log.h"
#include "game.pb.h"
#include "net/socket_server.h"

namespace zerov {
namespace {

constexpr Seconds kHeartbeatInterval = 10;
/// A seat's think time: the watchdog looks once a turn.
constexpr Seconds kWatchdogInterval = 12;

NetClient& socket() { return services().net(); }

}  // namespace

net::net() {
  heartbeat_ = Timer::every(kHeartbeatInterval, [this] { head_beat_msg(); });
}

net::~net() {
  // The socket outlives this module; its handlers must not reach it any more.
  socket().listen({});
}

void net::startNet(const std::string& ip, int port) {
  gNetClient = Endpoint{ip, port};
  socket().listen({
      .on_message = [this](const NetStream& stream) { OnMessage(stream.getReadData()); },
      .on_state =
          [this](NetClientState state) {
            if (state == NetClientState::Disconnect) OnDisconnect();
            if (state == NetClientState::Connected) OnConnect();
          },
  });
  if (!ip.empty() && port != 0) reconnect();
  if (!watchdog_) {
    watchdog_ = Timer::every(kWatchdogInterval, [] { the<SocketServer>().serverBusy(); });
  }
}

void net::reconnect() {
  cclog("尝试重连：%s:%d", gNetClient->IP, gNetClient->Port);
  // Raised before connecting, so that the heartbeat sent from `OnConnect` already carries the id
  // and token.
  is_new_connected = true;
  socket().connect(gNetClient->IP, gNetClient->Port);
}

void net::sendMsg(std::string_view pb_data) {
  NetStream stream;
  stream.writeUserData(pb_data);
  cclogtojava(fmt::format("{}发送消息：size[{}]", time_stamp(), stream.getWriteSize()));
  // The log line above is written even when the message is then dropped here.
  if (socket().state() != NetClientState::Connected) return;
  socket().send(stream);
}

void net::sendMsg(const game& message) { sendMsg(message.SerializeAsString()); }

void net::closeNet() {
  if (gNetClient) socket().close();
}

void net::connectNet() {
  if (gNetClient) reconnect();
}

void net::head_beat_msg() {
  // Returning here leaves `is_new_connected` set, so the announcement waits for the first
  // heartbeat that can go out.
  if (!gNetClient || socket().state() != NetClientState::Connected) return;
  game message;
  message.set_cmd(static_cast<int>(Cmd::HeartBeat));
  if (is_new_connected) {
    message.set_user_id(static_cast<std::int32_t>(UserInfo().userId));
    message.set_token(UserInfo().sessionId);
    is_new_connected = false;
  }
  sendMsg(message);
}

void net::on_connect(std::function<void()> listener) {
  connect_listeners_.push_back(std::move(listener));
}

void net::OnConnect() {
  // The heartbeat goes first, so the player is announced before a listener sends anything.
  head_beat_msg();
  the<SocketServer>().hideWait();
  the<UIShowString>().hide_top_ui();
  for (const auto& listener : connect_listeners_) guarded(listener);
  cclog("Connect!");
}

void net::OnDisconnect() {
  cclog(time_stamp() + "OnDisconnect!");
  // The state is asked again: if it has moved on since the drop, the event is outdated and must
  // not start another attempt.
  if (socket().state() != NetClientState::Disconnect || !login_api) return;
  the<SocketServer>().showLoading(std::string(String_table(Text::ReconnectBanner)));
  connectNet();
}

void net::OnMessage(const std::string& body) { the<SocketServer>().processMessage(body); }

}  // namespace zerov
