#include "account/login_scene.h"

#include <nlohmann/json.hpp>

#include "RequestData.pb.h"
#include "account/configuration.h"
#include "account/login_play_info.h"
#include "account/login_reply.h"
#include "account/ui_account_login.h"
#include "account/ui_server_select.h"
#include "account/user_info.h"
#include "core/logging.h"
#include "core/services.h"
#include "core/text_util.h"
#include "core/texts.h"
#include "core/ui.h"
#include "core/ui_show_string.h"
#include "core/util.h"
#include "engine/button.h"
#include "engine/log.h"
#include "engine/stage.h"
#include "lobby/login_reward.h"
#include "lobby/menu_scene.h"
#include "lobby/rankdata.h"
#include "net/http_util.h"
#include "net/net.h"
#include "net/socket_server.h"
#include "platform/crypto.h"
#include "social/emaildata.h"
#include "social/fankuidata.h"
#include "store/shopdata.h"
#include "store/ui_firstpay.h"

namespace zerov {
namespace {

constexpr char kApiGroup[] = "var";
constexpr Seconds kGuestThrottle = 3;
constexpr Seconds kFormThrottle = 5;
/// Written false at a first login and true once its profile is saved; nothing reads it.
constexpr char kFirstKey[] = "fist";
constexpr char kLoginButtons[][16] = {"guest_login", "facebook_login", "account_login"};

std::string kind_text(int kind) { return std::to_string(kind); }

/// The social profile's fields that the login sends.
struct SocialProfile {
  std::string id;
  std::string name;
  int sex = male;
  std::string picture;
};

/// Nothing, with a log line, when the text is no JSON object or lacks a field.
std::optional<SocialProfile> read_social_profile(std::string text) {
  for (std::size_t at = text.find("\\/"); at != std::string::npos; at = text.find("\\/", at)) {
    text.replace(at, 2, "/");
  }
  try {
    const nlohmann::json json = nlohmann::json::parse(text);
    const auto text_at = [&](const nlohmann::json::json_pointer& path) {
      return json.contains(path) && json.at(path).is_string()
                 ? std::optional(json.at(path).get<std::string>())
                 : std::nullopt;
    };
    const auto id = text_at("/id"_json_pointer);
    const auto name = text_at("/name"_json_pointer);
    const auto picture = text_at("/picture/data/url"_json_pointer);
    if (!id || !name || !picture) {
      log_warning("social profile without its id, name or picture");
      return std::nullopt;
    }
    const bool woman = text_at("/gender"_json_pointer) == "female";
    return SocialProfile{*id, *name, woman ? female : male, *picture};
  } catch (const nlohmann::json::exception& error) {
    log_warning(std::string("social profile is no JSON: ") + error.what());
    return std::nullopt;
  }
}

/// Stores the head record of the signed-in player and starts the download of its picture.
void store_own_head(int sex, const std::string& address) {
  auto& util = the<UserInfoUtil>();
  util.UserInfoList[UserInfo().userId] = BriefInfo{.headImageUrl = address, .sex = sex};
  util.requsetHeadImage(address);
}

}  // namespace

LoginScene::LoginScene()
    : Panel({.ui_name = "LoginScene", .layout = "res/ui/LoginScene/LoginScene"}) {}

void LoginScene::show() { open(); }

void LoginScene::ctor(Node& panel) {
  bg = panel.get_child("loginBg");
  moveCenter(bg.get());
  if (auto* button = dynamic_cast<Button*>(panel.get_child("facebook_login"))) {
    button->set_title(String_table(Text::Str_login_facebook));
    button->on_tap([this](Node&) { facebook_login(); });
  }
  if (auto* button = dynamic_cast<Button*>(panel.get_child("guest_login"))) {
    button->set_title(String_table(Text::Str_login_guest));
    button->on_tap([this](Node&) { btn_login_touch(); });
  }
  if (Node* button = panel.get_child("account_login")) {
    button->on_tap([this](Node&) { btn_Account_login(); });
  }
}

void LoginScene::hide_login_btn(bool hidden) {
  if (!is_up()) return;
  for (const char* name : kLoginButtons) {
    if (Node* button = _panel->get_child(name)) button->set_visible(!hidden);
  }
}

void LoginScene::key_back() { stage().quit(); }

void LoginScene::btn_login_touch() { Guest_login(the<configuration>().machineCode()); }

void LoginScene::Guest_login(const std::string& machine_code) {
  uMengUser("guest_login");
  the<SocketServer>().showWait();
  ApiQuery query("Login", kApiGroup);
  query.add("machineCode", machine_code).add("login_type", configuration::Guest_login);
  the<HttpUtil>().php_send(query,
                           {.on_reply = [this](const std::string& body) { login_success(body); },
                            .on_failure = [this] { login_fail(); },
                            .delay_time = kGuestThrottle});
  the<UIServerSelect>().saveLoginInfo(machine_code, kind_text(configuration::Guest_login));
}

void LoginScene::btn_Account_login() { the<UIAccountLogin>().show(); }

void LoginScene::facebook_login() {
  PhoneHost* host = services().host();
  if (!host) return;
  const auto answer = host->loginWithFacebook(
      {.on_success = [this](const std::string& text) { facebook_login_success(text); },
       .on_failure = [this](const std::string& text) { facebook_login_fail(text); },
       .on_profile = [this](const std::string& text) { facebook_info(text); }});
  cclogtojava("loginWithFacebook: %s", answer.value_or("the call failed"));
}

void LoginScene::facebook_login_success(const std::string&) { uMengUser("facebook_loginnum"); }

void LoginScene::facebook_login_fail(const std::string&) { show(); }

void LoginScene::facebook_info(const std::string& profile) {
  const auto social = read_social_profile(profile);
  if (!social) return;
  the<SocketServer>().showWait();
  ApiQuery query("FB_Login", kApiGroup);
  query.add("machineCode", social->id)
      .add_uri("nick_name", social->name)
      .add("sex", social->sex)
      .add_raw("photo", ToBase64(social->picture));
  the<HttpUtil>().php_send(query,
                           {.on_reply = [this](const std::string& body) { login_success(body); },
                            .on_failure = [this] { login_fail(); }});
  the<UIServerSelect>().saveLoginInfo(social->id, kind_text(configuration::FaceBook_login));
}

std::string LoginScene::wrap_login_password(std::string_view password) const {
  return wrap_password(password, services().settings().login_password);
}

ApiQuery LoginScene::account_login_query(const Account& account) const {
  ApiQuery query("Login", kApiGroup);
  query.add("login_type", configuration::Account_login)
      .add("email", account.email)
      .add_raw("password", wrap_login_password(account.password))
      .add("machineCode", the<configuration>().machineCode());
  return query;
}

bool LoginScene::account_login(const Account& account, bool from_form) {
  HttpUtil::Call call{.on_failure = [this] { login_fail(); }};
  if (!from_form) {
    call.on_reply = [this](const std::string& body) { login_success(body); };
    return the<HttpUtil>().php_send(account_login_query(account), std::move(call));
  }
  call.on_reply = [this, account](const std::string& body) { login_success(body, account); };
  call.delay_time = kFormThrottle;
  the<SocketServer>().showWait();
  const bool sent = the<HttpUtil>().php_send(account_login_query(account), std::move(call));
  the<UIServerSelect>().saveLoginInfo(the<configuration>().machineCode(),
                                      kind_text(configuration::Account_login));
  return sent;
}

void LoginScene::login_success(const std::string& body, std::optional<Account> from_form) {
  the<SocketServer>().hideWait();
  the<MenuScene>().fistEnterApp = true;
  const auto reply = probufData(body);
  if (!reply) return show();
  if (reply->msg() != kSuccess) {
    the<UIShowString>().show_only(reply->msg());
    return show();
  }
  // Whatever an earlier login left, the account to remember is this login's own.
  login_account_ = std::move(from_form);
  auto& util = the<UserInfoUtil>();
  util.new_session();
  UserInfoTable& record = util.UserInfo;
  fill_login_record(record, *reply);
  cclogtojava("show_adv = %s", record.show_adv ? "true" : "false");
  store_own_head(record.sex, record.headImageUrl);
  the<MenuScene>().newTaskFinish_data = reply->rankings();
  // The sign-in reward and the first-purchase offer may pop up again in this login, until each
  // is closed once.
  the<LoginReward>().first_show = false;
  the<UIFirstpay>().first_show = false;

  if (record.sessionId.empty() || record.userId == -1) return;
  if (record.first_login == 1 && record.login_type != configuration::FaceBook_login) {
    first_login();
  } else {
    init_data();
    start_game_socket();
  }
  ApiQuery query("TypeValue", kApiGroup);
  query.add("id", record.userId);
  the<HttpUtil>().php_send(query,
                           {.on_reply = [this](const std::string& body) { statu_return(body); }});
}

void LoginScene::first_login() {
  services().store().set_bool(kFirstKey, false);
  the<HttpUtil>().php_send(
      ApiQuery("GetImage", kApiGroup),
      {.on_reply = [this](const std::string& body) { get_image_return(body); }});
}

void LoginScene::get_image_return(const std::string& body) {
  const auto reply = probufData(body);
  if (!reply) return;
  women_head_url = reply->sessionid();
  man_heaqd_url = reply->nickname();
  _log("women_head_url = " + *women_head_url);
  _log("man_heaqd_url = " + *man_heaqd_url);
  UserInfo().headImageUrl = *man_heaqd_url;
  the<UserInfoUtil>().requsetHeadImage(*women_head_url);
  store_own_head(male, *man_heaqd_url);
  the<LoginPlayInfo>().show();
  uMengUser("guest_registernum");
}

void LoginScene::login_fail() {
  the<SocketServer>().hideWait();
  the<UIShowString>().show_only(std::string(String_table(Text::LoginFailed)));
  show();
}

void LoginScene::init_data() {
  // The record holds the new player's id by now, also after a first login's profile.
  auto& settings = the<configuration>();
  settings.set_login_type(UserInfo().login_type);
  if (login_account_) {
    settings.set_account_login_name(login_account_->email);
    settings.set_account_login_password(login_account_->password);
  }
  auto& rankings = the<Rankdata>();
  auto& mail = the<Emaildata>();
  rankings.init();
  mail.init();
  the<Shopdata>().init();
  the<Fankuidata>().init();
  mail.request_login_pages(UserInfo().unread_actor_email, UserInfo().unread_system_email);
  if (UserInfo().first_login == 0) rankings.need_requset_data();
}

void LoginScene::start_game_socket() {
  listen_for_connection();
  the<net>().login_api = true;
  auto& hub = the<SocketServer>();
  hub.showWait();
  the<net>().startNet(hub._ip, hub._port);
}

void LoginScene::listen_for_connection() {
  if (std::exchange(listening_, true)) return;
  the<net>().on_connect([this] {
    if (MainScene().isChild(ui_name()) || MainScene().isChild(the<UIServerSelect>().ui_name())) {
      connnet_server_return();
    }
  });
}

void LoginScene::statu_return(const std::string& body) {
  const auto reply = probufData(body);
  if (reply && reply->msg() == kSuccess) UserInfo().has_pay = reply->gender();
}

void LoginScene::connnet_server_return() {
  const bool show_adv = UserInfo().show_adv;
  if (PhoneHost* host = services().host()) {
    host->_showRateDialog(show_adv ? 1 : 0);
    host->RegiserOnOurServer([this](const std::string& id) { RegiserOnOurServer(id); });
  }
  Scene::create(SceneType::Normal);
  the<MenuScene>().show(false);
  showFullscreenAdv(show_adv);
}

void LoginScene::RegiserOnOurServer(const std::string& id) {
  ApiQuery query("GetGcmId", kApiGroup);
  query.add("id", UserInfo().userId).add("gcmid", id);
  the<HttpUtil>().php_send(
      query, {.on_reply = [this](const std::string& body) { RegiserOnOurServer_return(body); }});
}

void LoginScene::RegiserOnOurServer_return(const std::string& body) {
  const auto reply = probufData(body);
  if (!reply) return;
  if (reply->msg() != kSuccess) return cclog("GetGcmId: %s", reply->msg());
  if (PhoneHost* host = services().host()) host->setRegisterSuccess();
}

}  // namespace zerov
