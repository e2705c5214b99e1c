/*
 * Picks the endpoints of the game server and the API, then runs the automatic login. In a
 * development build a tapped button leads to `choose`, which fills the shared `SocketServer` and
 * `HttpUtil`, stores their values and calls `login`; otherwise `show` calls `login` directly.
 * `getSocketServer` is the way back from the store into the same two objects, and `returnScene`
 * uses it without starting a login.
 */
#include "account/ui_server_select.h"

#include "account/configuration.h"
#include "account/login_reply.h"
#include "account/login_scene.h"
#include "core/logging.h"
#include "core/services.h"
#include "core/ui.h"
#include "engine/log.h"
#include "engine/stage.h"
#include "net/http_util.h"
#include "net/socket_server.h"

namespace zerov {
namespace {

// Keys in the device's store. After a rename, values saved by an earlier run are no longer found,
// and the endpoints fall back to production.
constexpr char kPortKey[] = "_port";
constexpr char kIpKey[] = "_ip";
constexpr char kApiKey[] = "php_URL";
constexpr char kPhotoKey[] = "photo_URL";
constexpr char kMacKey[] = "mac";
constexpr char kLoginTypeKey[] = "logintype";

// Serves both as the choice behind `zhengshi` and as the fallback in `getSocketServer`.
Endpoints production() {
  const Settings& settings = services().settings();
  return {settings.game_host, settings.game_port, settings.api_url};
}

}  // namespace

UIServerSelect::UIServerSelect()
    : Panel({.ui_name = "UIServerSelect", .layout = "res/ui/Common/ServerSelect"}),
      develop(services().settings().develop) {}

void UIServerSelect::show() {
  if (!develop) return login();
  if (is_up()) return log_trace("UIServerSelect is already exist!");
  open();
}

void UIServerSelect::ctor(Node& panel) {
  back = panel.get_child("back");
  moveCenter(back.get());
  // A button that the layout lacks is skipped. The tap handler keeps a plain `this`, so the panel
  // object must outlive its nodes.
  const auto bind = [&](const char* name, void (UIServerSelect::*touch)()) {
    if (Node* button = panel.get_child(name))
      button->on_tap([this, touch](Node&) { (this->*touch)(); });
  };
  bind("zhengshi", &UIServerSelect::btn_zhengshi_touch);
  bind("Button_6", &UIServerSelect::btn_waiwang_touch);
  bind("develop", &UIServerSelect::btn_develop_touch);
  bind("ceshi", &UIServerSelect::btn_server_touch);
}

void UIServerSelect::hide() {
  if (!is_up()) return log_trace("UIServerSelect is already hide!");
  close();
}

void UIServerSelect::key_back() { stage().quit(); }

void UIServerSelect::btn_zhengshi_touch() { choose(production()); }
void UIServerSelect::btn_waiwang_touch() { choose(services().settings().outside_test); }
void UIServerSelect::btn_develop_touch() { choose(services().settings().local_develop); }
void UIServerSelect::btn_server_touch() { choose(services().settings().local_test); }

// The order matters: `saveSocketServer` takes its values from the two shared objects, so both must
// be set first, and `login` comes last so that its requests go to the chosen endpoints.
void UIServerSelect::choose(const Endpoints& endpoints) {
  auto& hub = the<SocketServer>();
  hub._ip = endpoints.game_host;
  hub._port = endpoints.game_port;
  the<HttpUtil>().set_php_URL(endpoints.api_url);
  saveSocketServer();
  login();
}

void UIServerSelect::saveSocketServer() {
  Store& store = services().store();
  const auto& hub = the<SocketServer>();
  store.set_int(kPortKey, hub._port);
  store.set_text(kIpKey, hub._ip);
  store.set_text(kApiKey, the<HttpUtil>().php_URL());
  store.set_text(kPhotoKey, the<HttpUtil>().photo_URL());
}

void UIServerSelect::getSocketServer() {
  const Store& store = services().store();
  const Endpoints built_in = production();
  auto& hub = the<SocketServer>();
  // Each value falls back by itself: with just "_ip" stored, the port and the API address are the
  // production ones.
  hub._port = static_cast<int>(store.get_int(kPortKey, built_in.game_port));
  hub._ip = store.get_text(kIpKey, built_in.game_host);
  // The picture folder always lies beside the API, so it follows from the API's address.
  the<HttpUtil>().set_php_URL(store.get_text(kApiKey, built_in.api_url));
}

void UIServerSelect::saveLoginInfo(const std::string& mac, const std::string& ltpye) {
  Store& store = services().store();
  store.set_text(kMacKey, mac);
  store.set_text(kLoginTypeKey, ltpye);
}

void UIServerSelect::login() {
  auto& scene = the<LoginScene>();
  // Shown before any attempt, so that with `Relogin::None` the player is already at the login
  // screen.
  scene.show();
  const auto& settings = the<configuration>();
  const std::string& email = settings.account_login_name();
  const std::string& password = settings.account_login_password();
  switch (relogin_road(settings.get_login_type(), email, password, services().host())) {
    case Relogin::Account: scene.account_login({email, password}, false); return;
    case Relogin::Social: scene.facebook_login(); return;
    case Relogin::None: return;
  }
}

void returnScene(const std::optional<std::string>&, int) {
  the<UIServerSelect>().getSocketServer();
}

}  // namespace zerov
