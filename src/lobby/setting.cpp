/*
 * Fills the settings box from the player's record and the saved configuration, and wires each
 * button to its action. `show` opens the panel, draws the head and stamps the time that `hide`
 * reports against; the switches flip the configuration and then redraw from it. `logout` is the
 * one action that reaches beyond the panel, and its order matters: the server is told first, then
 * the record becomes a guest's, the login screen opens on a new scene, and the connection closes.
 */
#include "lobby/setting.h"

#include "account/configuration.h"
#include "account/login_scene.h"
#include "account/ui_change_password.h"
#include "account/ui_register.h"
#include "account/user_info.h"
#include "core/node_helpers.h"
#include "core/picture_families.h"
#include "core/scene.h"
#include "core/services.h"
#include "core/text_util.h"
#include "core/texts.h"
#include "core/util.h"
#include "engine/action.h"
#include "engine/button.h"
#include "engine/image.h"
#include "engine/label.h"
#include "engine/log.h"
#include "lobby/about_dialog.h"
#include "lobby/menu_scene.h"
#include "net/http_util.h"
#include "net/net.h"
#include "table/ui_guide_scene.h"

namespace zerov {
namespace {

constexpr char kClick[] = "res/sound/onclick.ogg";
constexpr char kMusic[] = "src/res/sound/bgmusic.ogg";
/// The version that the host could not tell, and the desktop's.
constexpr char kHostVersionUnknown[] = "1.1.0.0";
constexpr char kDesktopVersion[] = "1.1.0.08";
constexpr double kBoxBelowCentre = 50;
constexpr double kNameWidth = 200;
/// The box under the about dialog.
constexpr double kBoxSmall = 0.3;
// Shared by `about` and `grow_back`, so the box shrinks and returns at the same pace.
constexpr Seconds kBoxResize = 0.15;

/// The record holds one of the four VIP cards.
bool is_vip(int code) { return vip_or_none(code) != 0; }

}  // namespace

void Setting::show() {
  if (is_up()) {
    log_trace("Setting is already exsit!");
  } else if (open()) {
    updata_head();
  }
  // Stamped even when the panel was already up: opened at 100, shown again at 130 and hidden at
  // 150, it reports 20 seconds.
  start_time = services().clock().now();
}

void Setting::ctor(Node& panel) {
  // Has to come first: the shift of the box and `draw_switch` both work through `bg` and do
  // nothing without it.
  bind_box(panel);
  if (bg) bg->set_y(bg->position().y - kBoxBelowCentre);
  version = getVersion();
  const UserInfoTable& record = UserInfo();
  if (Node* mark = panel.get_child("bg.vipicon")) {
    mark->set_visible(is_vip(record.vip));
    // The picture is looked up only for one of the VIP cards; for any other code the mark stays
    // hidden with the picture it had.
    if (auto* image = dynamic_cast<Image*>(mark); image && is_vip(record.vip)) {
      image->set_picture(kVipMarks.picture(record.vip));
    }
  }
  draw_switch("btnbg", the<configuration>().sound());
  draw_switch("btnbg1", the<configuration>().vibration());
  if (auto* name = dynamic_cast<Label*>(panel.get_child("bg.playname"))) {
    name->set_text(record.userName);
    // Runs after the text is set, because it works on the label's current name.
    getOmitText(kNameWidth, *name);
  }
  set_label_text(panel.get_child("bg.userid"), "ID: " + std::to_string(record.userId));
  set_label_text(panel.get_child("bg.version1"), String_table(Text::Str_version));
  set_label_text(panel.get_child("bg.version"), version);
  set_label_text(panel.get_child("bg.voice"), String_table(Text::Str_voice));
  set_label_text(panel.get_child("bg.vibration"), String_table(Text::Str_vibration));
  set_label_text(panel.get_child("bg.about1"), String_table(Text::Str_setting_about));
  set_label_text(panel.get_child("bg.help"), String_table(Text::Str_setting_novice));
  set_label_text(panel.get_child("bg.about.label"), String_table(Text::Str_setting_see));
  set_label_text(panel.get_child("bg.novice.label"), String_table(Text::Str_setting_go));
  set_label_text(panel.get_child("bg.logout.label"), String_table(Text::Str_setting_logout));
  set_touch_end(panel.get_child("bg.goback"), [this] { hide(); });
  set_touch_end(panel.get_child("bg.btnbg"), [this] { setVoice(); });
  set_touch_end(panel.get_child("bg.btnbg1"), [this] { setvibration(); });
  set_touch_end(panel.get_child("bg.novice"), [this] { tutorial(); });
  set_touch_end(panel.get_child("bg.about"), [this] { about(); });
  set_touch_end(panel.get_child("bg.logout"), [this] { logout(); });
}

void Setting::hide() {
  // Without a panel there is no click and no time report.
  if (!_panel) return;
  play_sound_effect(kClick);
  DialogPanel::hide();
  uMengUser_time("setting_time", "settingScene_time", services().clock().now() - start_time);
}

void Setting::updata_head() {
  if (!is_up()) return;
  if (auto* head = dynamic_cast<Image*>(_panel->get_child("bg.headimage"))) {
    the<UserInfoUtil>().addClipHead(UserInfo().userId, *head);
  }
}

void Setting::draw_switch(std::string_view path, bool on) {
  // The path starts at the box, not at the panel: "btnbg" here is the node that `ctor` reaches as
  // "bg.btnbg".
  Node* box = bg ? bg->get_child(path) : nullptr;
  if (!box) return;
  // The two children are set to opposite states, so one call leaves exactly the matching picture
  // visible.
  if (Node* open = box->get_child("open")) open->set_visible(on);
  if (Node* close = box->get_child("close")) close->set_visible(!on);
}

void Setting::setVoice() {
  auto& settings = the<configuration>();
  settings.set_sound(!settings.sound());
  // Drawn from the configuration after the change, so the switch shows what is held there.
  draw_switch("btnbg", settings.sound());
  // The music is started or stopped here because flipping the setting is a separate step from
  // playing.
  if (settings.sound()) {
    play_bk_sound(kMusic);
  } else {
    stop_bk_sound();
  }
}

void Setting::setvibration() {
  auto& settings = the<configuration>();
  settings.set_vibration(!settings.vibration());
  draw_switch("btnbg1", settings.vibration());
}

void Setting::tutorial() {
  uMengUser("setting_novicenum");
  the<UIGuideScene>().start_guide();
}

void Setting::about() {
  // The box shrinks under the about dialog, which grows it back when it closes.
  uMengUser("setting_aboutnum");
  if (bg) bg->run(act::scale_to(kBoxResize, kBoxSmall));
  the<AboutDialog>().show();
}

void Setting::grow_back() {
  // The target is the full scale itself, not a factor on the current one, so a call on a box that
  // never shrank leaves it at its size.
  if (bg) bg->run(act::scale_to(kBoxResize, 1));
}

std::string Setting::getVersion() const {
  // Three outcomes: no host gives the desktop's version, a host that answers gives its own, and a
  // host without an answer gives the fallback.
  PhoneHost* host = services().host();
  if (!host) return kDesktopVersion;
  return host->getVersion().value_or(kHostVersionUnknown);
}

void Setting::logout() {
  // Sent while the record still holds the token; nobody waits for the answer.
  the<HttpUtil>().php_send(ApiQuery("Logout", "var").add("id", UserInfo().userId));
  auto& players = the<UserInfoUtil>();
  // From here the record is the guest's, so whatever needs the leaving player's id or token
  // belongs above this line.
  players.UserInfo = UserInfoTable::guest();
  players.new_session();
  stop_bk_sound();
  Scene::create(SceneType::Normal);
  the<LoginScene>().show();
  // With the flag down, the closed connection starts no reconnection.
  net& socket = the<net>();
  socket.login_api = false;
  socket.closeNet();
  // The login form is not to be filled with a password typed before the logout.
  the<UIRegister>().temp_password.clear();
  the<UIChangePassword>().temp_password.clear();
  the<MenuScene>().fistEnterApp = true;
}

}  // namespace zerov
