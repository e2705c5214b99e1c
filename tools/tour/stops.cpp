// The stops of the tour. Each leads from the screen before by the player's own taps; a wait
// lets a panel finish growing in before its screenshot.

#include <functional>
#include <string>

#include "core/ui_common.h"
#include "core/ui_show_string.h"
#include "engine/node.h"
#include "engine/stage.h"
#include "lobby/ui_sng_game_list.h"
#include "lobby/ui_sng_result.h"
#include "table/ui_benefit.h"
#include "table/ui_invite.h"
#include "table/ui_sigle_shop.h"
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

/// The name of the first node below the path whose name starts with `prefix` and goes on: a row
/// of a list, named after its record.
std::string first_named(TourClient& client, const std::string& path, const std::string& prefix) {
  std::function<const Node*(const Node&)> search = [&](const Node& node) -> const Node* {
    for (const auto& child : node.children()) {
      if (!child->visible()) continue;
      if (child->name().size() > prefix.size() && child->name().starts_with(prefix)) {
        return child.get();
      }
      if (const Node* found = search(*child)) return found;
    }
    return nullptr;
  };
  const Node* list = client.driver().find(path);
  const Node* row = list ? search(*list) : nullptr;
  return row ? row->name() : prefix;
}

/// An act that shows a panel the way its button would, and lets it grow in.
std::function<void(TourClient&)> shown(std::function<void()> show) {
  return [show = std::move(show)](TourClient& client) {
    show();
    client.settle(kSettle);
  };
}

/// The tutorial from the settings: the dealer's steps, each on a touch, up to the practice hand.
std::vector<Stop> tutorial() {
  const std::string anywhere = "guide_click_layer";
  std::vector<Stop> steps = {
      {"tutorial",
       {tap(kLobby), until("Setting.bg.novice"), "wait 0.5", tap("Setting.bg.novice"), "wait 4"}}};
  for (int step = 2; step <= 9; ++step) {
    steps.push_back({"tutorial-step-" + std::to_string(step), {tap(anywhere), "wait 2.5"}});
  }
  return steps;
}

}  // namespace

const std::vector<Stop>& stops() {
  static const std::vector<Stop> all = [] {
    std::vector<Stop> walk = {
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
        {"sng-info", {}, shown([] { the<UISNGInfo>().show(1); })},
        {"sng-help",
         {"back", "wait 0.5", tap("UISNGGameList.back_ground.top_image.help"), "wait 1"}},
        {"store",
         {"back", "wait 0.5", "back", "wait 0.5", tap("MenuScene.Panel_btn.storebtn"),
          until("MarketScene.bg.tilearea"), "wait 1.5"}},
        {"store-buy", {tap("MarketScene.bg.tilearea.2"), "wait 2"}, {}, false},
        {"store-history", {tap("MarketScene.bg.btn_history"), "wait 1.5"}},
        {"store-vip",
         {tap("MarketScene.paylist.btn_close"), "wait 0.5", tap("MarketScene.bg.tab_vip"),
          "wait 1"}},
        {"rankings",
         {"back", "wait 0.5", tap("MenuScene.btnlist.rankingbtn"), until("RankScene.bg.ranklist"),
          "wait 1.5"}},
        {"rankings-world", {tap("RankScene.bg.world"), "wait 1.5"}},
        {"tasks",
         {"back", "wait 0.5", tap("MenuScene.Panel_btn.chengjiubtn"),
          until("TaskScene.bg.tasklist"), "wait 1.5"}},
        {"mail",
         {"back", "wait 0.5", tap("MenuScene.btnlist.emailbtn"), until("Email.bg.emailList"),
          "wait 1.5"}},
        {"mail-system", {tap("Email.bg.system"), "wait 1.5"}},
        {"mail-view",
         {tap("Email.bg.person"), "wait 1"},
         [](TourClient& client) {
           client.driver().run(
               tap("Email.emailList." + first_named(client, "Email.emailList", "email")));
           client.settle("wait 1");
         }},
        {"mail-compose", open("Email.emailInfo.btn1", "EmailSend")},
        {"friends",
         {"back", "wait 0.5", "back", "wait 0.5", tap("MenuScene.btnlist.friendbtn"),
          until("FriendSystem.bg.content_panel"), "wait 1.5"}},
        {"friends-find", {tap("FriendSystem.bg.addfriend"), "wait 1.5"}},
        {"feedback",
         {"back", "wait 0.5", tap("MenuScene.btnlist.fankuibtn"), until("Fankui.bg.send"),
          kSettle}},
        {"feedback-history", {tap("Fankui.bg.feedbacklist"), "wait 1.5"}},
        // The history and then the feedback panel under it close.
        {"table-watching",
         {"back", "wait 0.5", "back", "wait 0.5", tap("MenuScene.Panel_btn.gameCenter"),
          until("UIRoomList.back#111"), tap("UIRoomList.back#111"), until("UIRoomScene.btn_chat"),
          "wait 3"}},
        {"table-buy-in", open("UIRoomScene.btn_down", "UISetting.btn_buy")},
        {"table-seated", {tap("UISetting.btn_buy"), "wait 5"}},
        {"table-chat", {tap("UIRoomScene.btn_chat"), until("UIChat.bg"), kSettle}},
        {"table-settings",
         {"back", "wait 0.5", tap("UIRoomScene.btn_set"), until("UISetting"), kSettle}},
        {"table-hand-chart", {"back", "wait 0.5", tap("UIRoomScene.btn_cardtype"), "wait 1"}},
        // The chart is no panel of its own: its button folds it again.
        {"table-player-card",
         {tap("UIRoomScene.btn_cardtype"), "wait 0.5", tap("UIRoomScene.UIPlayer.seat.border"),
          until("UIPlayerBriefInfo"), kSettle}},
        // Reached by hand: their buttons sit on seats and stacks that the tour's table lacks.
        {"table-invite", {"back", "wait 0.5"}, shown([] { the<UIInvite>().show(); })},
        {"table-quick-shop", {"back", "wait 0.5"}, shown([] {
           the<UISigleShop>().show(std::nullopt);
         })},
        {"table-relief", {"back", "wait 0.5"}, shown([] { the<UIBenefit>().show(); })},
        {"table-hand", {"back", "wait 8"}},
        {"table-later", {"wait 8"}},
        // The menu covers its own button: it goes last, and its lobby entry leaves the table.
        {"table-menu", {tap("UIRoomScene.btn_unfold"), "wait 0.6"}},
        {"lobby-again",
         {tap("UIRoomScene.Image_3.btn_backmain1"), until("UIRoomList.top_image.btn_return"),
          tap("UIRoomList.top_image.btn_return"), until(kLobby), "wait 1.5"}},
        // The local server refuses sit-and-go sign-ups, so their results come by hand.
        {"sng-win", {}, shown([] { the<UISNGGameWin>().show(1, 1, kPlayerChips); })},
        {"sng-lose", {"back", "wait 0.5"}, shown([] { the<UISNGGameLose>().show(1, 6); })},
        {"notice", {"back", "wait 0.5"}, shown([] {
           the<UICommon1>().show("The table closes for the night in ten minutes.", "OK", [] {});
         })},
        {"toast", {"back", "wait 0.5"}, shown([] {
           the<UIShowString>().show("Buy-in 2,147,000,000 chips at the high table");
         })},
    };
    const auto steps = tutorial();
    walk.insert(walk.end(), steps.begin(), steps.end());
    return walk;
  }();
  return all;
}

}  // namespace zerov::tour
