// The stops of the tour. Each leads from the screen before by the player's own taps; a wait
// lets a panel finish growing in before its screenshot.

#include <string>

#include "engine/stage.h"
#include "tools/tour/tour.h"

namespace zerov::tour {
namespace {

/// A panel pops in over this much game time.
const std::string kSettle = "wait 0.8";
constexpr int kClearKeys = 40;

std::string tap(const std::string& path) { return "tap " + path; }
std::string until(const std::string& path) { return "until " + path + " 30"; }

/// Opens a panel by a tap and waits until it has grown in.
std::vector<std::string> open(const std::string& button, const std::string& sign) {
  return {tap(button), until(sign), kSettle};
}

/// Empties the focused text box and types the text.
void retype(TourClient& client, const std::string& text) {
  for (int n = 0; n < kClearKeys; ++n) client.app().stage().key(Key::Backspace);
  client.driver().run("type " + text);
}

const std::string kLobby = "MenuScene.btnlist.settingbtn";

}  // namespace

const std::vector<Stop>& stops() {
  static const std::vector<Stop> all = {
      {"login", {until("LoginScene.guest_login"), kSettle}},
      {"account-login", open("LoginScene.account_login", "UIAccountLogin.back.Login")},
      {"register", open("UIAccountLogin.back.register", "UIRegister.back.btn_complete")},
      {"password-change",
       {"back", until("UIAccountLogin.back.help_label"), tap("UIAccountLogin.back.help_label"),
        until("UIChangePassword.back.btn_complete"), kSettle}},
      {"first-login-profile",
       {"back", "wait 0.5", "back", "wait 0.5", tap("LoginScene.guest_login"),
        until("LoginPlayInfo.finish"), kSettle, tap("LoginPlayInfo.name_box")},
       [](TourClient& client) { retype(client, kPlayerName); }},
      {"tutorial-offer", {tap("LoginPlayInfo.finish"), until("UIGuide.skip"), kSettle}},
      {"sign-in", {tap("UIGuide.skip"), until("LoginReward.bg.close"), kSettle}},
      {"sign-in-claimed", {tap("LoginReward.bg.btn_getbonus"), "wait 1.5"}},
      {"first-purchase",
       {tap("LoginReward.bg.close"), until("UIFirstpay.back.btn_close"), kSettle}},
      {"lobby", {tap("UIFirstpay.back.btn_close"), until(kLobby), "wait 1.5"}},
      {"settings", open(kLobby, "Setting.bg.logout")},
      {"about", open("Setting.bg.about", "About")},
      {"profile",
       {"back", "wait 0.5", "back", "wait 0.5", tap("MenuScene.playheadimage"),
        until("PlayInfo.infobg.close"), kSettle}},
      {"profile-sng", {tap("PlayInfo.infobg.ttCheck"), "wait 1"}},
      {"profile-cards", {tap("PlayInfo.infobg.jbCheck"), "wait 1"}},
      {"profile-edit",
       {tap("PlayInfo.infobg.normalCheck"), "wait 0.5", tap("PlayInfo.infobg.edit_check"),
        kSettle}},
      {"profile-head", open("PlayInfo.infobg.changeimage", "PlayInfochi")},
      {"account-binding",
       {"back", "wait 0.5", tap("PlayInfo.infobg.ucid.account_binding"), until("AccountBinding"),
        kSettle}},
      {"quit-question",
       {"back", "wait 0.5", "back", "wait 0.5", "back", until("UICommon"), kSettle}},
      {"room-list",
       {tap("UICommon.back.btn_look"), "wait 0.5", tap("MenuScene.Panel_btn.gameCenter"),
        until("UIRoomList.back_ground.quick_start"), "wait 1.5"}},
      {"sng-list",
       {"back", "wait 0.5", tap("MenuScene.Panel_btn.taotaibtn"),
        until("UISNGGameList.back_ground.list"), "wait 1.5"}},
      {"store",
       {"back", "wait 0.5", tap("MenuScene.Panel_btn.storebtn"), until("MarketScene.bg.tilearea"),
        "wait 1.5"}},
      {"rankings",
       {"back", "wait 0.5", tap("MenuScene.btnlist.rankingbtn"), until("RankScene.bg.ranklist"),
        "wait 1.5"}},
      {"rankings-world", {tap("RankScene.bg.world"), "wait 1.5"}},
      {"tasks",
       {"back", "wait 0.5", tap("MenuScene.Panel_btn.chengjiubtn"), until("TaskScene.bg.tasklist"),
        "wait 1.5"}},
      {"mail",
       {"back", "wait 0.5", tap("MenuScene.btnlist.emailbtn"), until("Email.bg.emailList"),
        "wait 1.5"}},
      {"mail-system", {tap("Email.bg.system"), "wait 1.5"}},
      {"friends",
       {"back", "wait 0.5", tap("MenuScene.btnlist.friendbtn"),
        until("FriendSystem.bg.content_panel"), "wait 1.5"}},
      {"friends-find", {tap("FriendSystem.bg.addfriend"), "wait 1.5"}},
      {"feedback",
       {"back", "wait 0.5", tap("MenuScene.btnlist.fankuibtn"), until("Fankui.bg.send"), kSettle}},
      {"feedback-history", {tap("Fankui.bg.feedbacklist"), "wait 1.5"}},
      {"table-watching",
       {"back", "wait 0.5", tap("MenuScene.Panel_btn.gameCenter"), until("UIRoomList.back#111"),
        tap("UIRoomList.back#111"), until("UIRoomScene.btn_chat"), "wait 3"}},
      {"table-buy-in", open("UIRoomScene.btn_down", "UISetting.btn_buy")},
      {"table-seated", {tap("UISetting.btn_buy"), "wait 5"}},
      {"table-chat", {tap("UIRoomScene.btn_chat"), until("UIChat.bg"), kSettle}},
      {"table-settings",
       {"back", "wait 0.5", tap("UIRoomScene.btn_set"), until("UISetting"), kSettle}},
      {"table-hand-chart", {"back", "wait 0.5", tap("UIRoomScene.btn_cardtype"), "wait 1"}},
      // The chart is no panel of its own: its button folds it again.
      {"table-player-card",
       {tap("UIRoomScene.btn_cardtype"), "wait 0.5", tap("UIRoomScene.UIPlayer"),
        until("UIPlayerBriefInfo"), kSettle}},
      {"table-hand", {"back", "wait 8"}},
      {"table-later", {"wait 8"}},
      // The menu covers its own button: it goes last, and its lobby entry leaves the table.
      {"table-menu", {tap("UIRoomScene.btn_unfold"), "wait 0.6"}},
      {"lobby-again", {tap("UIRoomScene.Image_3.btn_backmain1"), until(kLobby), "wait 1.5"}},
  };
  return all;
}

}  // namespace zerov::tour
