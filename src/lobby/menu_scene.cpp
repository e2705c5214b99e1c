/*
 * Runs the lobby: its player area, rankings preview, badges, popups and the buttons that lead to
 * the other screens. `show()` opens the panel, which `ctor()` binds, and then fills the player
 * area either at once or when fresh account data arrives. A timer that fires each frame updates
 * the mail badge and decides which popup is due. Notices and replies can come while the lobby is
 * closed, so their handlers store state first and touch nodes only while the panel is up.
 */
#include "lobby/menu_scene.h"

#include "account/login_reply.h"
#include "account/user_info.h"
#include "core/node_helpers.h"
#include "core/picture_families.h"
#include "core/scene.h"
#include "core/services.h"
#include "core/text_util.h"
#include "core/texts.h"
#include "core/ui.h"
#include "core/util.h"
#include "engine/button.h"
#include "engine/image.h"
#include "engine/label.h"
#include "engine/layout.h"
#include "engine/log.h"
#include "engine/scroll_view.h"
#include "engine/skeleton.h"
#include "engine/stage.h"
#include "lobby/login_reward.h"
#include "lobby/play_info.h"
#include "lobby/rank_scene.h"
#include "lobby/setting.h"
#include "lobby/task_scene.h"
#include "lobby/ui_room_list.h"
#include "lobby/ui_sng_game_list.h"
#include "net/http_util.h"
#include "net/socket_server.h"
#include "social/email.h"
#include "social/emaildata.h"
#include "social/fankui.h"
#include "social/fankuidata.h"
#include "social/friend_system.h"
#include "store/market_scene.h"
#include "store/pay_dialog.h"
#include "store/ui_firstpay.h"
#include "table/ui_guide.h"
#include "table/ui_wait_panel.h"

namespace zerov {
namespace {

constexpr char kBackground[] = "res/menu/menubg.jpg";
constexpr char kFigure[] = "res/menu/role_home_page.png";
constexpr char kClick[] = "res/sound/onclick.ogg";
constexpr char kMusic[] = "src/res/sound/bgmusic.ogg";
constexpr char kMaleHead[] = "res/temp/men_oneself.png";
// The wait between two looks for a head picture that is still being downloaded.
constexpr Seconds kHeadLookAgain = 2;

/// The game buttons come in from the right, and slide back when the player area is filled.
constexpr double kButtonsComeFrom = 500;
constexpr Seconds kButtonsSlide = 0.3;
constexpr double kRankingBarOpacity = 200;
constexpr double kNameWidth = 150;
constexpr std::size_t kPreviewRows = 10;
// The places that get a medal picture in place of a number, up to the last picture of the family.
constexpr std::size_t kMedalPlaces = kLobbyMedals.last;
constexpr int kVipMarkOrder = 3;
constexpr double kGlowTurn = 6;
constexpr Seconds kGlowTurnEvery = 0.1;
constexpr Seconds kAnimationRestart = 1;
/// The store hides the lobby this long after it opens over it.
constexpr Seconds kStoreHidesLobby = 1;

/// The skeletal animations of the three game buttons.
struct ButtonAnimation {
  // The child of `Panel_btn` that carries the animation.
  const char* button;
  // The name under which the skeleton is loaded.
  const char* animation;
  // Both the movement to play and the name given to the skeleton node, by which it is found again
  // later.
  const char* name;
  Vec2 offset;  ///< from the button's centre
};
constexpr ButtonAnimation kPlayNowAnimation{"startGame", "NewAnimation", "playnow", {0, 0}};
constexpr ButtonAnimation kLobbyAnimation{"gameCenter", "yellow", "lobby", {4, -8}};
constexpr ButtonAnimation kSngAnimation{"taotaibtn", "lvse", "sng", {-2, 0}};

/// The mail lists, as the mailbox numbers them.
constexpr int kPersonalMail = 0;
constexpr int kSystemMail = 1;

constexpr char kTaskBadge[] = "meirirengwu";
constexpr char kTaskBadgeMovement[] = "Animation1";
constexpr Vec2 kTaskBadgeOffset{7, -5};
constexpr char kTaskButton[] = "Panel_btn.chengjiubtn";

/// The record holds one of the four VIP cards.
bool is_vip(int code) { return vip_or_none(code) != 0; }

/// The large buttons hear every phase of a touch.
void bind_phases(Node* node, std::function<void(const Touch&)> handler) {
  // A button absent from the layout is passed over, so the callers need not check.
  if (!node) return;
  node->on_touch([handler = std::move(handler)](Node&, const Touch& touch) { handler(touch); });
}

/// The player's finger is on the button: its animation or badge steps aside until it lifts.
}  // namespace

MenuScene::MenuScene()
    : Panel({.ui_name = "MenuScene", .layout = "res/ui/MenuScene/menuscene"}),
      personal_mail_notice_(
          [](auto on_end) { the<Emaildata>().request_actor_data(1, std::move(on_end)); }),
      system_mail_notice_(
          [](auto on_end) { the<Emaildata>().request_system_data(1, std::move(on_end)); }),
      feedback_notice_(
          [](auto on_end) { the<Fankuidata>().request_funkui_data(1, std::move(on_end)); }) {
  // The hub's notices reach the hooks whether or not the lobby is shown.
  the<SocketServer>().on_notice([this](Notice notice) {
    // Each notice ends in a hook that copes with a closed lobby, by keeping a flag or asking for
    // fresh data.
    switch (notice) {
      case Notice::TaskFinish: return newTaskFinish();
      case Notice::FeedbackReply: return newfeedback();
      case Notice::PersonalMail: return newEmail(kPersonalMail);
      case Notice::SystemMail: return newEmail(kSystemMail);
    }
  });
}

// Showing

void MenuScene::show(std::optional<bool> refresh) {
  if (is_up()) return log_trace("MenuScene is already exits");
  // A call without an argument refreshes the account from the server; only an explicit false fills
  // the lobby from the record at hand.
  need_updata = refresh.value_or(true);
  if (!open()) return;
  // Feedback that arrived while the lobby was closed left only `has_new_fankui` behind; this draws
  // it.
  set_fankui_statu(has_new_fankui);
  getUserinfo(need_updata);
  updata_head();
  dealGoogleData();
}

void MenuScene::hide() {
  close();
  stop_bk_sound();
  sheudle.stop();
  // A reply still on its way carries a nonzero tag in practice, so it no longer matches and is
  // dropped.
  httptime = 0;
}

void MenuScene::key_back() { MainScene().exit_game(); }

void MenuScene::remove_fun() {
  stop_bk_sound();
  // Lets go of the panel without calling `close()`, unlike `hide()`.
  _panel = nullptr;
  sheudle.stop();
}

void MenuScene::ctor(Node& panel) {
  // `bgb` is the whole panel and holds the row template and the delayed calls; `bg` is the menu
  // picture in it, under which `lobby_child()` looks up its paths.
  bgb = panel;
  bg = panel.get_child("menuBg");
  moveCenter(bg.get());
  set_image_picture(lobby_child("bgimage"), kBackground);
  set_image_picture(lobby_child("beauty"), kFigure);
  ranking = dynamic_cast<ListView*>(lobby_child("rankbg.ranking"));
  if (Node* buttons = lobby_child("Panel_btn")) {
    // The resting place is noted before the shift, as `fill_player_area()` slides the buttons back
    // to it.
    panel_btn_place = buttons->position();
    buttons->set_x(panel_btn_place.x + kButtonsComeFrom);
  }
  bind_buttons();
  // An interval of 0 means each frame. The test keeps a second tick from running beside one that
  // is still alive.
  if (!sheudle) sheudle = panel.every(0, [this] { updata_some_statu(); });
  play_bk_sound(kMusic);
  if (ranking) ranking->set_scroll_bar_opacity(kRankingBarOpacity);
  initBtnAnimal();
  initBtnLobbyAnimal();
  initBtnSngAnimal();
  start_first_reward_glow();
}

Node* MenuScene::lobby_child(std::string_view path) const {
  // Gives null when the lobby has no menu picture or the path names nothing, so callers test the
  // result or pass it to helpers that are handed null as well.
  return bg ? bg->get_child(path) : nullptr;
}

void MenuScene::bind_buttons() {
  // These four buttons need the press as well as the release, to hide their animation or badge
  // under the finger. The ones below act on the end of a touch only.
  bind_phases(lobby_child("Panel_btn.startGame"), [this](const Touch& t) { btn_unfold_touch(t); });
  bind_phases(lobby_child("Panel_btn.gameCenter"),
              [this](const Touch& t) { btn_gamecenter_touch(t); });
  bind_phases(lobby_child("Panel_btn.taotaibtn"), [this](const Touch& t) { btn_taotai_touch(t); });
  bind_phases(lobby_child(kTaskButton), [this](const Touch& t) { btn_chengjiubtn_touch(t); });
  set_touch_end(lobby_child("Panel_btn.storebtn"), [this] { btn_goMarket(); });
  set_touch_end(lobby_child("btnlist.rankingbtn"), [this] { btn_rank_touch(); });
  set_touch_end(lobby_child("btnlist.fankuibtn"), [this] { Fankui(); });
  set_touch_end(lobby_child("btnlist.settingbtn"), [this] { Setting(); });
  set_touch_end(lobby_child("btnlist.friendbtn"), [this] { btn_friend_touch(); });
  set_touch_end(lobby_child("btnlist.emailbtn"), [this] { Email(); });
}

void MenuScene::start_first_reward_glow() {
  Node* offer = lobby_child("btnlist.btn_first_reward");
  Node* glow = lobby_child("btnlist.back");
  // The offer and its glow are shown only while the record says that no first purchase was made.
  // Otherwise both are hidden and neither handler nor rotation is set up.
  const bool wanted = UserInfo().first_pay == 0;
  if (offer) offer->set_visible(wanted);
  if (glow) glow->set_visible(wanted);
  if (!wanted) return;
  set_touch_end(offer, [this] { btn_first_reward_touch(); });
  if (glow)
    glow->every(kGlowTurnEvery, [glow] { glow->set_rotation(glow->rotation() + kGlowTurn); });
}

// The player area

void MenuScene::getUserinfo(bool refresh) {
  // Without a refresh there is no request to wait for, and the area is filled in the same call.
  if (!refresh) return fill_player_area();
  const Seconds tag = services().clock().now();
  // The time of asking marks the newest request. With requests at 12.0 and 12.5, the reply to the
  // first finds 12.5 here and is dropped.
  httptime = tag;
  the<UserInfoUtil>().updateMyInfo([this, tag, lobby = Handle<>(_panel)] {
    // A late reply, for a lobby that has gone or asked again, is dropped.
    if (!lobby || httptime != tag) return;
    fill_player_area();
  });
}

void MenuScene::fill_player_area() {
  if (Node* buttons = lobby_child("Panel_btn")) {
    // The buttons wait off to the right until this runs, so they slide in only once the account
    // data is there.
    buttons->run(act::move_to(kButtonsSlide, panel_btn_place, Ease::Out));
  }
  initUserInfo();
  if (is_vip(UserInfo().vip)) updateUserVip();
  getMoneyRank();
  // A player who has not taken the tutorial reward is offered the tutorial.
  if (UserInfo().score == 0) the<UIGuide>().show();
  // Runs last and sets the task badge from the stored state, which may have changed while the
  // lobby was closed.
  getNewTask();
}

void MenuScene::initUserInfo() {
  if (!is_up()) return;
  set_label_text(lobby_child("playname"), UserInfo().userName);
  updateMyChip();
  set_touch_end(lobby_child("chipbg.addchip"), [this] { addchips(); });
}

void MenuScene::updateMyChip() {
  // Other code may report a new balance at any time; without a panel there is no label to write
  // to.
  if (!is_up()) return log_trace("MenuScene is nil ");
  set_label_text(lobby_child("playcoinnum"), NumToString(UserInfo().goldCoin));
}

void MenuScene::updata_head() {
  if (!is_up()) return;
  auto* head = dynamic_cast<Image*>(lobby_child("playheadimage"));
  if (!head) return;
  auto& players = the<UserInfoUtil>();
  const std::int64_t id = UserInfo().userId;
  head->set_tag(static_cast<int>(id));
  players.addClipHead(id, *head, [this](Node&) { btn_headimage_touch(); });
  // Ends what the head still runs from an earlier call, before another poll may be started below.
  head->stop_actions();
  const auto file = head_file_name(UserInfo().headImageUrl);
  // No polling when the address yields no file name, or when the file is already there.
  if (!file || players.hasHeadImage(*file)) return;
  // The download reports nothing: the head looks for its file until it is there.
  head->poll(kHeadLookAgain, [head = Handle<Image>(head), id] {
    auto& players = the<UserInfoUtil>();
    // The record is looked up afresh on each try, so an address that changed meanwhile is
    // followed. A record that is gone returns true and ends the poll; a file not yet there returns
    // false and is looked for again after 2 seconds.
    const auto record = players.UserInfoList.find(id);
    if (record == players.UserInfoList.end()) return true;
    const auto name = head_file_name(record->second.headImageUrl);
    if (!name || !players.hasHeadImage(*name)) return false;
    players.addClipHead(id, *head, [](Node&) { the<MenuScene>().btn_headimage_touch(); });
    // The clipped copy of the picture is a node of its own and needs the player's id as its tag
    // too.
    if (Node* copy = head->parent()->get_child("clipnode.playheadimage")) {
      copy->set_tag(static_cast<int>(id));
    }
    return true;
  });
}

void MenuScene::updata_name_and_head() {
  if (!is_up()) return;
  updata_head();
  set_label_text(lobby_child("playname"), UserInfo().userName);
}

void MenuScene::updateUserVip() {
  // Any code outside the four cards leaves the mark as the layout has it.
  if (!is_up() || !is_vip(UserInfo().vip)) return;
  Node* mark = lobby_child("vipicon");
  if (!mark) return;
  mark->set_visible(true);
  // Raises the mark above siblings of a lower order.
  mark->set_order(kVipMarkOrder);
  set_image_picture(mark, kVipMarks.picture(UserInfo().vip));
}

// The rankings preview

void MenuScene::getMoneyRank() {
  set_label_text(lobby_child("rankbg.rankname"), String_table(Text::Str_menu_rank));
  set_label_text(lobby_child("rankbg.friendrank.name1"), String_table(Text::Str_menu_rank_friend));
  set_label_text(lobby_child("rankbg.worldrank.name2"), String_table(Text::Str_menu_rank_world));
  if (Node* link = lobby_child("rankbg.labelbtn")) {
    if (auto* button = dynamic_cast<Button*>(link)) {
      button->set_title(String_table(Text::Str_menu_addfriend));
    }
    set_touch_end(link, [this] { gotoAddFriend(); });
  }
  set_label_text(lobby_child("rankbg.label"), String_table(Text::Str_menu_nofriend));
  bind_tabs();
  // Comes after the boxes are bound and draws the first list, so the preview starts on the world
  // ranking.
  select_tab(WorldTab);
}

void MenuScene::bind_tabs() {
  for (const int tab : {WorldTab, FriendsTab}) {
    auto* box = dynamic_cast<CheckBox*>(
        lobby_child(tab == WorldTab ? "rankbg.worldrank" : "rankbg.friendrank"));
    if (!box) continue;
    // `tab` is captured by value, so each box keeps its own number after the loop.
    box->on_change([this, tab](CheckBox&) {
      play_sound_effect(kClick);
      select_tab(tab);
      uMengUser(tab == WorldTab ? "ranking_worldnum" : "main_ranking_friendnum");
    });
  }
}

void MenuScene::select_tab(int tab) {
  // Remembers the tab on show. `setRank()` compares against it, so it has to be set before the
  // list is drawn.
  temp = tab;
  if (auto* world = dynamic_cast<CheckBox*>(lobby_child("rankbg.worldrank"))) {
    world->set_selected(tab == WorldTab);
  }
  if (auto* friends = dynamic_cast<CheckBox*>(lobby_child("rankbg.friendrank"))) {
    friends->set_selected(tab == FriendsTab);
  }
  // Cleared here as well as in `setRank()`, which returns early while the lobby is not up.
  if (ranking) ranking->remove_children();
  auto& cache = the<Rankdata>();
  const RankType list = tab == WorldTab ? World_Gold_Rank : Friend_Gold_Rank;
  // Draws what the cache holds right away, even when that is nothing; an arriving page is drawn by
  // a further call.
  setRank(cache.list(list), tab);
  // An empty list is asked for; its page is drawn here when it arrives.
  if (cache.list(list).empty()) cache.request(list, 1, Rankdata::menuType);
}

void MenuScene::setRank(std::span<const Rankstruct> list, int tab) {
  // A page can arrive after the player has switched tabs. It is then ignored, so that friends do
  // not appear under the world tab or the other way round.
  if (!is_up() || tab != temp || !ranking) return;
  ranking->remove_children();
  // A friends list with one entry or none brings up the hint and the link for adding friends, and
  // the scroll bar is made transparent. The entry itself is still drawn below.
  const bool lonely = list.size() <= 1 && tab == FriendsTab;
  if (Node* hint = lobby_child("rankbg.label")) hint->set_visible(lonely);
  if (Node* link = lobby_child("rankbg.labelbtn")) link->set_visible(lonely);
  ranking->set_scroll_bar_opacity(lonely ? 0 : kRankingBarOpacity);

  const Node* row_template = bgb ? bgb->get_child("info") : nullptr;
  if (!row_template) return;
  // At most ten rows: a list of 25 shows its first 10, a list of 4 shows all 4.
  const std::size_t rows = std::min(list.size(), kPreviewRows);
  for (std::size_t index = 0; index < rows; ++index) {
    const Rankstruct& entry = list[index];
    // Places count from 1, while the list is indexed from 0.
    const std::size_t place = index + 1;
    std::unique_ptr<Node> row = row_template->clone();
    row->set_visible(true);
    row->set_tag(static_cast<int>(entry.user_id));
    if (auto* name = dynamic_cast<Label*>(row->get_child("Label_name"))) {
      name->set_text(entry.user_nick);
      // Shortened after the text is set, since it works on the label itself.
      getOmitText(kNameWidth, *name);
    }
    set_label_text(row->get_child("coinnum"), NumToString(entry.user_chip));
    Node* number = row->get_child("ranknum");
    Node* medal = row->get_child("rankimage");
    const bool medalled = place <= kMedalPlaces;
    if (number) number->set_visible(!medalled);
    if (medal) medal->set_visible(medalled);
    // Medal and number exclude each other: the visibility was set above, and only the visible one
    // gets its content here.
    if (medalled) {
      set_image_picture(medal, kLobbyMedals.picture(static_cast<int>(place)));
    } else {
      set_label_text(number, std::to_string(place));
    }
    // From here on the list owns the row and `row` is empty, so the head is looked up through the
    // returned reference.
    Node& added = ranking->add(std::move(row));
    if (auto* head = dynamic_cast<Image*>(added.get_child("headimage"))) {
      // The player's own row takes the address from the account record, which may be newer than
      // the one in the ranking.
      const bool own = entry.user_id == UserInfo().userId;
      head->set_picture(kMaleHead);
      the<UserInfoUtil>().show_head(
          *head, entry.user_id, {.headImageUrl = own ? UserInfo().headImageUrl : entry.user_head},
          [this](Node& tapped) { btn_playinfo(tapped); });
    }
  }
  ranking->jump_to_start();
}

// Badges and hooks

void MenuScene::updata_some_statu() {
  if (Node* badge = lobby_child("btnlist.emailbtn.new")) {
    // Read from the mail store at each tick, so the mail hooks need only ask for data and never
    // touch the badge.
    badge->set_visible(the<Emaildata>().has_no_read_email());
  }
  // One popup at a time: the sign-in reward first, the first-purchase offer once it is done.
  auto& sign_in = the<LoginReward>();
  // While the reward is due, the offer is not even considered. A reward claimed with its dialog
  // still open is no longer due, yet the offer waits until that dialog is closed.
  if (sign_need_show()) {
    if (!sign_in.is_up()) sign_in.show(UserInfo().sign_day);
  } else if (firstpay_need_show()) {
    auto& offer = the<UIFirstpay>();
    if (!offer.is_up() && !sign_in.is_up()) offer.show(true);
  }
}

bool MenuScene::sign_need_show() const {
  const UserInfoTable& record = UserInfo();
  // Due while it is unclaimed, was not closed since the login, and the score is not 0. A score of
  // 0 brings up the tutorial instead.
  return !the<LoginReward>().first_show && record.score != 0 && record.sign_reward == 0;
}

bool MenuScene::firstpay_need_show() const {
  const UserInfoTable& record = UserInfo();
  // The offer needs a player without a first purchase, and has to wait until the sign-in reward
  // was either closed or claimed.
  return record.first_pay == 0 && !the<UIFirstpay>().first_show &&
         (the<LoginReward>().first_show || record.sign_reward == 1);
}

void MenuScene::newEmail(int kind) {
  // The reply lights the badge at the next tick.
  if (kind == kPersonalMail) personal_mail_notice_.ask();
  if (kind == kSystemMail) system_mail_notice_.ask();
}

void MenuScene::newTaskFinish() {
  newTask_flag = true;
  // Kept apart from the visible badge: `getNewTask()` reads it and lights the badge again when the
  // lobby is filled or shown once more.
  newTaskFinish_data = 1;
  if (is_up()) show_task_badge(true);
}

void MenuScene::stopNewTask() {
  // Only the flag and the badge are cleared. `newTaskFinish_data` stays, so the next
  // `getNewTask()` decides by it again.
  newTask_flag = false;
  if (is_up()) show_task_badge(false);
}

void MenuScene::getNewTask() {
  // Exactly 1 means that a finished task waits; any other value puts the badge out.
  if (newTaskFinish_data == 1) return newTaskFinish();
  stopNewTask();
}

void MenuScene::httpGetNewTask() {
  ApiQuery query("If_Task", "var");
  query.add("id", UserInfo().userId);
  the<HttpUtil>().php_send(query, {.on_reply = [this](const std::string& body) {
                             const auto reply = probufData(body);
                             if (!reply || reply->msg() != kSuccess) return;
                             // The reply carries this state in its `gold` field. A reply that
                             // cannot be read or does not report success leaves the old state
                             // standing.
                             newTaskFinish_data = static_cast<int>(reply->gold());
                             getNewTask();
                           }});
}

void MenuScene::show_task_badge(bool visible) {
  Node* button = lobby_child(kTaskButton);
  if (!button) return;
  // The badge is made when it is first needed and afterwards only shown or hidden, so repeated
  // notices do not stack badges.
  if (Node* badge = button->get_child(kTaskBadge)) return badge->set_visible(visible);
  if (!visible) return;
  std::unique_ptr<Skeleton> made = stage().layouts().skeleton(kTaskBadge);
  if (!made) return;
  Skeleton& badge = button->add(std::move(made));
  badge.set_name(kTaskBadge);
  // Centre plus offset: on a button of 100 by 80 the badge sits at (57, 35).
  badge.set_position(Vec2(button->size().width / 2, button->size().height / 2) + kTaskBadgeOffset);
  badge.play(kTaskBadgeMovement, {.loop = true});
  if (Node* icon = button->get_child("Image_33")) icon->set_order(1);
}

void MenuScene::newfeedback() {
  feedback_notice_.ask();
  // Remembered for `show()`, because the badge in the lobby can be drawn only while the panel is
  // up.
  has_new_fankui = true;
  set_fankui_statu(true);
}

void MenuScene::set_fankui_statu(std::optional<bool> value) {
  // The feedback panel gets its badge even when the lobby is closed; an empty value counts as
  // false.
  the<zerov::Fankui>().set_badge(value.value_or(false));
  if (!is_up()) return;
  if (Node* badge = lobby_child("btnlist.fankuibtn.new")) badge->set_visible(value.value_or(false));
}

void MenuScene::updata_firstpaywidget() {
  // Acts only once the record says 1, so it can be called before the purchase is confirmed without
  // hiding the offer.
  if (!is_up() || UserInfo().first_pay != 1) return;
  for (const char* path : {"btnlist.btn_first_reward", "btnlist.back"}) {
    if (Node* node = lobby_child(path)) node->set_visible(false);
  }
}

void MenuScene::dealGoogleData() {
  if (has<PayDialog>()) the<PayDialog>().dealGoogleData();
}

void MenuScene::hide_under_store() {
  if (!bgb) return;
  // Replaces a hide that is still pending, so that a second opening of the store starts the full
  // delay again.
  store_hides.stop();
  store_hides = bgb->after(kStoreHidesLobby, [this] {
    // A store closed meanwhile, or never opened, would leave the lobby hidden over nothing.
    if (_panel && the<MarketScene>().is_up()) _panel->set_visible(false);
  });
}

void MenuScene::show_again() {
  if (!is_up()) return;
  // Calls off a hide that has not fired yet, before the lobby is made visible.
  store_hides.stop();
  _panel->set_visible(true);
  // Task notices may have come in while another screen lay over the lobby.
  getNewTask();
}

// Button animations

namespace {

void start_animation(Node& root, const ButtonAnimation& entry, std::function<void()> on_end = {}) {
  Node* button = root.get_child(std::string("Panel_btn.") + entry.button);
  if (!button) return;
  // A skeleton made by an earlier run is found by its name and played again, so restarting adds no
  // second one to the button.
  auto* animation = dynamic_cast<Skeleton*>(button->get_child(entry.name));
  if (!animation) {
    std::unique_ptr<Skeleton> made = stage().layouts().skeleton(entry.animation);
    // Without the skeleton the button stays as it is, and `on_end` is never called.
    if (!made) return;
    animation = &button->add(std::move(made));
    animation->set_name(entry.name);
    animation->set_position(Vec2(button->size().width / 2, button->size().height / 2) +
                            entry.offset);
  }
  animation->play(entry.name, {.on_complete = std::move(on_end)});
}

}  // namespace

void MenuScene::initBtnAnimal() {
  if (bg) start_animation(*bg, kPlayNowAnimation);
}

void MenuScene::initBtnLobbyAnimal() {
  if (bg) start_animation(*bg, kLobbyAnimation);
}

void MenuScene::initBtnSngAnimal() {
  if (!bg) return;
  // Only this animation reports its end. One second later `reStartBtnAnimal()` plays all three
  // again, which brings control back here, so the cycle goes on as long as the panel lives and
  // this skeleton loads.
  start_animation(*bg, kSngAnimation, [this] {
    if (bgb) bgb->after(kAnimationRestart, [this] { reStartBtnAnimal(); });
  });
}

void MenuScene::reStartBtnAnimal() {
  initBtnAnimal();
  initBtnLobbyAnimal();
  initBtnSngAnimal();
}

// The buttons

namespace {

/// Shows or hides the animation of a large button while a finger is on it.
void follow_finger(Node* bg, const ButtonAnimation& entry, const Touch& touch) {
  Node* animation =
      bg ? bg->get_child(std::string("Panel_btn.") + entry.button + "." + entry.name) : nullptr;
  // Hidden while the finger is down and shown again on any other phase, a cancelled touch
  // included.
  if (animation) animation->set_visible(!finger_down(touch.phase));
}

}  // namespace

void MenuScene::btn_unfold_touch(const Touch& touch) {
  follow_finger(bg.get(), kPlayNowAnimation, touch);
  // A cancelled touch, such as a finger that slid off, has brought the animation back above but
  // must not start a game.
  if (touch.phase != Touch::Phase::Ended) return;
  play_sound_effect(kClick);
  uMengUser("playnow_num");
  // The scene is created before the wait panel is shown.
  Scene::create(SceneType::Normal);
  the<UIWaitPanel>().show();
}

void MenuScene::btn_gamecenter_touch(const Touch& touch) {
  follow_finger(bg.get(), kLobbyAnimation, touch);
  if (touch.phase != Touch::Phase::Ended) return;
  play_sound_effect(kClick);
  the<UIRoomList>().show();
  uMengUser("lobby_num");
  showFullscreenAdv(UserInfo().show_adv);
}

void MenuScene::btn_taotai_touch(const Touch& touch) {
  follow_finger(bg.get(), kSngAnimation, touch);
  if (touch.phase != Touch::Phase::Ended) return;
  play_sound_effect(kClick);
  the<UISNGGameList>().show();
  uMengUser("sng_num");
}

void MenuScene::btn_chengjiubtn_touch(const Touch& touch) {
  // The badge is only hidden under the finger; `newTask_flag` is left alone, and from it the next
  // line restores the badge on release or cancel.
  if (finger_down(touch.phase)) return show_task_badge(false);
  show_task_badge(newTask_flag);
  if (touch.phase != Touch::Phase::Ended) return;
  play_sound_effect(kClick);
  the<TaskScene>().show();
  showFullscreenAdv(UserInfo().show_adv);
}

void MenuScene::btn_goMarket() {
  play_sound_effect(kClick);
  // Only starts the delay. By the time it runs out the store has been asked to open, and the check
  // there finds out whether it is up.
  hide_under_store();
  the<MarketScene>().show();
  uMengUser("store_num");
}

void MenuScene::addchips() {
  // Goes through the store button's own handler, so this tap is counted twice: as a visit to the
  // store and under its own name.
  btn_goMarket();
  uMengUser("main_addchipnum");
}

void MenuScene::btn_rank_touch() {
  play_sound_effect(kClick);
  the<RankScene>().show();
  uMengUser("ranking_num");
}

void MenuScene::Fankui() {
  play_sound_effect(kClick);
  // The namespace is needed: inside this class the plain name means the member function, not the
  // panel type. The same holds for `Setting` and `Email` below.
  the<zerov::Fankui>().show();
  uMengUser("feedback_num");
}

void MenuScene::Setting() {
  play_sound_effect(kClick);
  the<zerov::Setting>().show();
  uMengUser("setting_num");
}

void MenuScene::btn_friend_touch() {
  play_sound_effect(kClick);
  the<FriendSystem>().show();
  uMengUser("friend_num");
}

void MenuScene::Email() {
  play_sound_effect(kClick);
  the<zerov::Email>().show();
  uMengUser("eamil_num");
}

void MenuScene::btn_first_reward_touch() {
  play_sound_effect(kClick);
  the<UIFirstpay>().show();
}

void MenuScene::btn_headimage_touch() {
  uMengUser("personalimformation_num");
  the<PlayInfo>().show(PlayInfo::MySelf, UserInfo().userId);
}

void MenuScene::btn_playinfo(Node& sender) {
  play_sound_effect(kClick);
  // The tapped head carries the player's id as its tag. Tags are set from ids cast to `int`, so an
  // id has to fit in one to be found again.
  const std::int64_t id = sender.tag();
  // A tap on the player's own row opens the profile in its own mode, as a tap on the large head
  // does.
  the<PlayInfo>().show(id == UserInfo().userId ? PlayInfo::MySelf : PlayInfo::Another, id);
}

void MenuScene::gotoAddFriend() { the<FriendSystem>().show(1); }

}  // namespace zerov
