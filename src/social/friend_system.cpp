/*
 * Runs the friends panel: its three tabs take turns in one content area, which is emptied and
 * refilled with clones of templates found under `bgb`. Queries take a number from `next_request`,
 * and list and search replies are dropped once that number differs from `ntime` or the panel is
 * down. `friend_arr` keeps the raw records of the list pages shown, so coming back to the list
 * needs no query until a deletion or closing empties it. The add tab shows players as cards, and
 * the ids and check marks on those cards are what `addFriend` later reads.
 */
#include "social/friend_system.h"

#include <algorithm>
#include <charconv>
#include <utility>

#include "account/user_info.h"
#include "core/logging.h"
#include "core/node_helpers.h"
#include "core/scene.h"
#include "core/services.h"
#include "core/text_util.h"
#include "core/texts.h"
#include "core/ui.h"
#include "core/ui_common.h"
#include "core/ui_show_string.h"
#include "core/util.h"
#include "engine/button.h"
#include "engine/image.h"
#include "engine/label.h"
#include "engine/scroll_view.h"
#include "engine/stage.h"
#include "engine/text_field.h"
#include "lobby/menu_scene.h"
#include "net/http_util.h"
#include "platform/phone_host.h"
#include "social/email_send.h"
#include "table/ui_invite.h"
#include "table/ui_wait_panel.h"

namespace zerov {
namespace {

constexpr char kClick[] = "res/sound/onclick.ogg";
constexpr char kMan[] = "res/zavqres/invite_sex_man.png";
constexpr char kWoman[] = "res/zavqres/invite_sex_women.png";
constexpr char kWatching[] = "res/zavqres/watching_button.png";
constexpr char kMaleHead[] = "res/temp/men_oneself.png";
constexpr char kGroup[] = "friends";
// What the social network's invitation links to and shows.
constexpr char appLinkUrl[] = "https://fb.me/zerovpoker";
constexpr char previewImageUrl[] = "https://zerov.example/res/invite_preview.png";

constexpr double kBoxDrop = 40;  ///< the box stands this far below the screen's centre
constexpr double kRowNameWidth = 150;
constexpr double kCardNameWidth = 100;
constexpr double kMorePull = 100;
constexpr int kFriendsPage = 10;
constexpr std::int64_t kLowestPlayerId = 1000;
/// A player record: id, name, head address, sex, and maybe more that is not read.
constexpr std::size_t kPlayerFields = 4;
constexpr std::size_t kHeadField = 2;
constexpr double kCardGap = 200;
constexpr double kCardsCentre = 485;
constexpr double kCardsY = 90;
constexpr double kUnderProfile = 0.3;
constexpr Seconds kUnderProfileTime = 0.1;
constexpr double kUnderMail = 0.05;
constexpr Seconds kUnderMailTime = 0.2;
constexpr Seconds kSearchWindow = 2;
constexpr Seconds kRequestWindow = 3;

// What sets one tab apart: the name of its checkbox, its title, and the two names under which the
// time spent in it is reported.
struct TabLook {
  const char* toggle;
  Text title;
  const char* time_event;
  const char* time_name;
};
constexpr TabLook kTabs[] = {
    {"friendlist", Text::Str_friend_friends, "friend_friendlisttime", "friend_friendlist_time"},
    {"addfriend", Text::Str_friend_Addfriend, "friend_addfriendtime", "friend_add_friendtime"},
    {"Invitefriend", Text::Str_friend_Invitefriends, "friend_invitationtime",
     "friend_invitationtime"},
};
// Tabs count from 1 and the table from 0, so the table has to stay in the order of the tab values.
// Callers keep `tab` in range, as `end_tab_time` does with its check.
const TabLook& look(int tab) { return kTabs[tab - 1]; }

// The whole text has to be an integer; "12a" and "" give none.
std::optional<std::int64_t> whole(std::string_view text) {
  std::int64_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
  return value;
}

int whole_or(std::string_view text, int otherwise) {
  const auto value = whole(text);
  return value ? static_cast<int>(*value) : otherwise;
}

void toast(Text id) { the<UIShowString>().show_only(std::string(String_table(id))); }

Seconds now() { return services().clock().now(); }

std::vector<std::string> records_of(const RequestData& reply) {
  return {reply.arr().begin(), reply.arr().end()};
}

/// The round head of a row or a card, which opens the player's profile.
void draw_head(Node& holder, std::int64_t user_id, const std::string& head, int sex,
               Node::TapHandler on_tap) {
  auto* image = dynamic_cast<Image*>(holder.get_child("headimage"));
  if (!image) return;
  // The default picture goes in before `show_head` is given the player's own address and sex.
  image->set_picture(kMaleHead);
  the<UserInfoUtil>().show_head(*image, user_id, {.headImageUrl = head, .sex = sex},
                                std::move(on_tap));
}

}  // namespace

std::optional<PlayerRecord> player_record(std::string_view record) {
  const std::vector<std::string> fields = split(record, ",");
  if (fields.size() < kPlayerFields) return std::nullopt;
  const auto id = whole(fields[0]);
  if (!id) return std::nullopt;
  // The name may hold "," and further fields may follow the sex. The name ends where a head
  // address and a sex come next; where no fields say so, they stand where they are given.
  std::size_t head = kHeadField;
  // "7,Ann,Lee,,0": field 2 is "Lee", but the empty field 3 is no number, so the search goes on;
  // field 3 is an empty address followed by 0, so the head is 3 and the name "Ann,Lee". The bound
  // leaves room for a sex after the head.
  for (std::size_t at = kHeadField; at + 1 < fields.size(); ++at) {
    const bool address = fields[at].empty() || head_file_name(fields[at]);
    if (address && whole(fields[at + 1])) {
      head = at;
      break;
    }
  }
  std::string name = fields[1];
  for (std::size_t at = 2; at < head; ++at) name += "," + fields[at];
  // A sex that is not a number counts as 1.
  return PlayerRecord{.user_id = *id,
                      .name = std::move(name),
                      .head = fields[head],
                      .sex = whole_or(fields[head + 1], 1)};
}

// Joins the checked ids with "," and notes the player's own id apart. With own id 5000, and 5000
// and 1200 checked but 1300 not, `ids` is "1200" and `own` is true. An id below 1000 is passed
// over even when checked.
RequestTargets request_targets(const std::vector<CardChoice>& cards, std::int64_t own_id) {
  RequestTargets targets;
  for (const CardChoice& card : cards) {
    if (card.user_id < kLowestPlayerId || !card.checked) continue;
    if (card.user_id == own_id) {
      targets.own = true;
      continue;
    }
    if (!targets.ids.empty()) targets.ids += ',';
    targets.ids += std::to_string(card.user_id);
  }
  return targets;
}

// Opening and closing

void FriendSystem::show(std::optional<int> args) {
  // Stored before `open`, because the callback that `ctor` sets up reads it to pick the first tab.
  temp = args;
  // A page of an earlier showing may still be on its way: a new showing does not wait on it.
  if (!is_up()) getMoreFriend_flag.drop();
  next_request();
  open();
  // Stamped even if the panel was up already, so `hide` reports the seconds since the latest call.
  start_time = now();
}

void FriendSystem::ctor(Node& panel) {
  bgb = panel;
  // `hide` leaves this at true; without the reset the reopened panel could not be closed.
  hiding_ = false;
  bind_box(panel);
  if (!bg) return;
  // Below the centre, but on a short window never past the bottom edge.
  stage().keep_placed(*bg, [](Node& box) {
    // In a window 720 high a box of 700 leaves 10 of room, so it drops by 10 instead of 40;
    // anchored at its middle it stands at 350 and its bottom edge at 0. A box taller than the
    // window gets no drop. The anchor term makes this hold for other anchors too.
    const double height = box.size().height;
    const double room = std::max(0.0, (screenSize().height - height) / 2);
    box.set_y(screenSize().height / 2 + height * (box.anchor().y - 0.5) - std::min(kBoxDrop, room));
  });
  if (Node* close = bg->get_child("close")) close->on_tap([this](Node&) { hide(); });
  set_label_text(bg->get_child("head"), String_table(Text::Str_friend_friends));
  initCheck();
  mark(ListTab);
  content_ = bg->get_child("content_panel");
  show_empty(std::nullopt);
  // The first tab is filled once the box's opening time has passed. Having a value in `temp` is
  // enough to choose the add tab; the number itself is not looked at.
  bg->after(kDialogPopIn, [this] {
    if (temp) return toAddF();
    initFriendList();
  });
}

void FriendSystem::initCheck() {
  for (int tab = ListTab; tab <= InviteTab; ++tab) {
    auto* toggle = dynamic_cast<CheckBox*>(bg->get_child(look(tab).toggle));
    if (!toggle) continue;
    set_label_text(toggle->get_child("title"), String_table(look(tab).title));
    // A tap goes through `choose`, which sets all three toggles anew. That makes them exclusive,
    // and a tap on the selected one selects it again instead of leaving none.
    toggle->on_change([this, tab](CheckBox&) { choose(static_cast<Tab>(tab)); });
  }
}

// Goes to the add tab without `choose`, so there is no click sound and the tab's time is not
// started.
void FriendSystem::toAddF() {
  mark(AddTab);
  show_empty(std::nullopt);
  initAddFriend();
}

void FriendSystem::hide() {
  // A second call while the panel is closing stops here, so the times are reported once.
  if (!_panel || std::exchange(hiding_, true)) return;
  ntime = 0;
  // Both belong to one showing: after reopening, the same players can be asked again and the list
  // is fetched afresh.
  addPlayId.clear();
  friend_arr.reset();
  play_sound_effect(kClick);
  uMengUser_time("friend_time", "friend_System_time", now() - start_time);
  if (flag) end_tab_time(*flag);
  stopguangbiao();
  DialogPanel::hide();
}

void FriendSystem::end_tab_time(int tab) {
  // Keeps `look` and `tab_start` from being called with a number that is no tab.
  if (tab < ListTab || tab > InviteTab) return;
  uMengUser_time(look(tab).time_event, look(tab).time_name, now() - tab_start(tab));
}

// Tabs

void FriendSystem::mark(Tab tab) {
  for (int each = ListTab; each <= InviteTab; ++each) {
    if (auto* toggle = bg ? dynamic_cast<CheckBox*>(bg->get_child(look(each).toggle)) : nullptr) {
      toggle->set_selected(each == tab);
    }
  }
}

// The toggles themselves record which tab is open, so `mark` has to run before a reply is checked
// against this.
bool FriendSystem::tab_is(Tab tab) const {
  const auto* toggle =
      bg ? dynamic_cast<const CheckBox*>(bg->get_child(look(tab).toggle)) : nullptr;
  return toggle && toggle->selected();
}

void FriendSystem::choose(Tab tab) {
  play_sound_effect(kClick);
  // Takes down the spinner of the tab being left. It has to come before the new tab is filled,
  // since that may put up a spinner of its own.
  deleteLoading(bg.get());
  // Read before `flag` changes below, because the time to report at the end is that of the tab
  // being left.
  const std::optional<int> previous = flag;
  mark(tab);
  if (tab != AddTab) stopguangbiao();
  if (tab != ListTab) show_empty(std::nullopt);
  if (tab == ListTab) initFriendList();
  if (tab == AddTab) initAddFriend();
  if (tab == InviteTab) inviteFriend();
  // Tapping the open tab refills it but does not restart its time; for the same reason nothing is
  // reported below.
  if (flag != tab) {
    tab_start(tab) = now();
    flag = tab;
  }
  if (previous && previous != flag) end_tab_time(*previous);
}

// Three states: true shows the picture and the message, false hides them, and no value hides them
// without touching the text, for tabs where the question does not arise.
void FriendSystem::show_empty(std::optional<bool> empty) {
  if (!bg) return;
  for (const char* name : {"nilfriend", "msg"}) {
    if (Node* node = bg->get_child(name)) node->set_visible(empty.value_or(false));
  }
  if (empty) set_label_text(bg->get_child("msg"), String_table(Text::Str_friend_friendnil));
}

// The friend list

ListView* FriendSystem::friend_list() const {
  // Looked up on each call, because the content is rebuilt with the tab; null while another tab
  // fills the area.
  return content_ ? dynamic_cast<ListView*>(content_->get_child("friendlistview")) : nullptr;
}

void FriendSystem::initFriendList() {
  uMengUser("friend_friendlistnum");
  const Node* list_template = bgb ? bgb->get_child("friendlistview") : nullptr;
  if (!content_ || !list_template) return;
  content_->remove_children();
  std::unique_ptr<Node> made = list_template->clone();
  made->set_visible(true);
  auto& list = content_->add(std::move(made));
  if (auto* view = dynamic_cast<ListView*>(&list)) {
    view->on_scroll([this](ScrollView&) { ScrollViewEventListener(); });
  }
  // `curPage` and `totalPage` stay as they are here: the cached records cover the pages shown so
  // far, so the next pull goes on after them.
  if (friend_arr) return setFriendList(*friend_arr);
  curPage = 1;
  const int request = next_request();
  show_loading(request);
  ApiQuery query("FriendList", kGroup);
  query.add("pageIndex", 1).add("id", UserInfo().userId);
  the<HttpUtil>().php_send(
      query,
      {.on_reply = [this, request](const std::string& body) { on_list_reply(request, body); },
       .on_end = [this, request] { end_loading(request); }});
}

void FriendSystem::show_loading(int request) {
  loading_request_ = request;
  showLoading(bg.get());
}

void FriendSystem::end_loading(int request) {
  // The sign stands for the request that put it up; an earlier one leaves it alone.
  if (request == loading_request_) deleteLoading(bg.get());
}

void FriendSystem::on_list_reply(int request, const std::string& body) {
  // Comes before the check for an outdated reply, so that a dropped reply still takes its own
  // spinner down.
  end_loading(request);
  if (request != ntime || !is_up() || !tab_is(ListTab)) return;
  const auto reply = probufData(body);
  if (!reply) return;
  // Page 1 replaces the cache; later pages are appended to it in `on_more_reply`.
  friend_arr = records_of(*reply);
  totalPage = reply->totalnum();
  setFriendList(*friend_arr);
}

// Appends rows without clearing, so it needs the fresh list that `initFriendList` has just made.
// Records that do not read are skipped, which is why emptiness goes by the rows made and not by
// the records given.
void FriendSystem::setFriendList(const std::vector<std::string>& records) {
  ListView* list = friend_list();
  if (!list) return;
  for (const std::string& text : records) {
    if (const auto record = parse_friend(text)) {
      add_row(*list, *record);
    } else {
      cclog("FriendSystem: a friend record that does not read: %.60s", text);
    }
  }
  const bool empty = list->item_count() == 0;
  show_empty(empty);
  list->set_scroll_bar_opacity(empty ? 0 : 110);
}

void FriendSystem::add_row(ListView& list, const FriendRecord& record) {
  const Node* row_template = bgb ? bgb->get_child("friendpanel") : nullptr;
  if (!row_template) return;
  std::unique_ptr<Node> made = row_template->clone();
  made->set_visible(true);
  // `deleteFriend1` finds the row again by this tag, with the same cast to `int`.
  made->set_tag(static_cast<int>(record.user_id));
  Node& row = list.add(std::move(made));
  // The handlers below hold copies of the id and the name, since they run long after `record` is
  // gone.
  const std::int64_t id = record.user_id;
  if (auto* name = dynamic_cast<Label*>(row.get_child("name"))) {
    name->set_text(record.name);
    getOmitText(kRowNameWidth, *name);
  }
  set_label_text(row.get_child("id"), "ID:" + std::to_string(id));
  // Any other sex, or none, leaves the picture that the template came with.
  if (record.sex == 1) {
    if (auto* sex = dynamic_cast<Image*>(row.get_child("sex"))) sex->set_picture(kMan);
  }
  // The button gets its picture and its tap just for a friend whose record says `is_play`;
  // otherwise it stays as in the template.
  if (auto* watch = dynamic_cast<Button*>(row.get_child("guanzhan")); watch && record.is_play) {
    watch->set_tag(static_cast<int>(id));
    watch->set_picture(kWatching);
    watch->on_tap([this, id](Node&) { guanzhan(id); });
  }
  draw_head(row, id, record.head, record.sex.value_or(male),
            [this](Node& head) { friendInfo(head); });
  if (Node* del = row.get_child("delete")) del->on_tap([this, id](Node&) { deleteFriend(id); });
  if (Node* mail = row.get_child("email")) {
    mail->on_tap([this, id, name = record.name](Node&) { sendEmail(id, name); });
  }
}

void FriendSystem::ScrollViewEventListener() {
  ListView* list = friend_list();
  if (!list || list->pull() <= kMorePull) return;
  // Scrolling can report the same pull many times, so nothing more is asked while a page is on its
  // way. With 3 pages in all and `curPage` 2 page 3 is asked for; at 3 the pull does nothing.
  if (getMoreFriend_flag.waiting() || totalPage <= curPage) return;
  getMoreFriend();
}

void FriendSystem::getMoreFriend() {
  // `page` numbers this wait and is not a page of the list; that one is `curPage`, raised here
  // before the query and taken back by `page_lost` if the page does not make it into the list.
  const int page = getMoreFriend_flag.start();
  ++curPage;
  const int request = next_request();
  ApiQuery query("FriendList", kGroup);
  query.add("pageIndex", curPage).add("id", UserInfo().userId);
  // However the request ends, also unanswered, the mark of this page ends with it.
  the<HttpUtil>().php_send(
      query, {.on_reply = [this, request,
                           page](const std::string& body) { on_more_reply(request, page, body); },
              .on_end = [this, page] { page_lost(page); }});
}

void FriendSystem::page_lost(int page) {
  // The page never arrived: the next pull asks for it again.
  if (getMoreFriend_flag.end(page)) curPage = std::max(curPage - 1, 1);
}

void FriendSystem::on_more_reply(int request, int page, const std::string& body) {
  const auto reply = probufData(body);
  ListView* list = friend_list();
  // Leaves without ending the mark on purpose: `page_lost`, run when the request ends, needs it to
  // step `curPage` back.
  if (request != ntime || !is_up() || !tab_is(ListTab) || !reply || !list) return;
  if (!getMoreFriend_flag.end(page)) return;
  totalPage = reply->totalnum();
  for (const std::string& text : reply->arr()) {
    // The cache keeps every page shown, so that a rebuild shows them all again.
    if (friend_arr) friend_arr->push_back(text);
    if (const auto record = parse_friend(text)) add_row(*list, *record);
  }
  // With `curPage` at 2 this is (2 - 1) * 10 = 10, the index of the first row of the second page.
  // The check below covers a page that added no rows.
  const auto first_new = static_cast<std::size_t>(curPage - 1) * kFriendsPage;
  if (first_new < list->item_count()) list->jump_to_item(first_new, 1, 0.5);
}

// A friend's row

void FriendSystem::friendInfo(Node& head) {
  // The profile grows the box back when it closes.
  if (bg) bg->run(act::scale_to(kUnderProfileTime, kUnderProfile));
  the<MenuScene>().btn_playinfo(head);
}

void FriendSystem::sendEmail(std::int64_t user_id, const std::string& name) {
  // The compose panel, addressed to the friend, grows the box back when it closes.
  if (bg) bg->run(act::scale_to(kUnderMailTime, kUnderMail));
  the<EmailSend>().show(user_id, name);
  uMengUser("friend_emailnum");
}

void FriendSystem::guanzhan(std::int64_t user_id) {
  cclog("FriendSystem: watching %d", user_id);
  // Comes before the wait panel is shown, because a change of scene takes open panels with it.
  Scene::create(SceneType::Normal);
  the<UIWaitPanel>().show({.guanzhan_id = user_id});
  uMengUser("friend_looknum");
}

void FriendSystem::deleteFriend(std::int64_t user_id) {
  the<UICommon>().show(
      std::string(String_table(Text::Str_friend_delSure)), std::string(String_table(Text::Str_yes)),
      std::string(String_table(Text::Str_no)), [this, user_id] { deleteFriend1(user_id); }, [] {});
  // Counts the question being asked, whatever the answer.
  uMengUser("friend_deletenum");
}

void FriendSystem::deleteFriend1(std::int64_t user_id) {
  ApiQuery query("DelFriend", kGroup);
  query.add("friends_id", user_id).add("id", UserInfo().userId);
  the<HttpUtil>().php_send(query, {.on_reply = [this, user_id](const std::string& body) {
                             const auto reply = probufData(body);
                             if (!reply) return;
                             if (!reply->result()) return toast(Text::Str_friend_delFail);
                             toast(Text::Str_friend_delSuccess);
                             // The result is announced even if the panel has closed meanwhile;
                             // what follows needs it up.
                             if (!is_up()) return;
                             if (ListView* list = friend_list()) {
                               if (Node* row = list->get_child_by_tag(static_cast<int>(user_id)))
                                 row->remove();
                             }
                             // Without this, the next rebuild of the list would bring the deleted
                             // friend back from the cache. It also runs when another tab is open
                             // and there is no row to remove.
                             friend_arr.reset();
                           }});
}

// Invitations

void FriendSystem::inviteFriend() {
  // This tab takes no request number. A first page of the list still on its way is kept out by
  // `tab_is`, as the list's toggle is no longer selected.
  const Node* button_template = bgb ? bgb->get_child("facebookBtn") : nullptr;
  if (!content_ || !button_template) return;
  content_->remove_children();
  std::unique_ptr<Node> made = button_template->clone();
  made->set_visible(true);
  if (auto* button = dynamic_cast<Button*>(made.get())) {
    button->set_title(String_table(Text::Str_friend_Invitefriends));
  }
  content_->add(std::move(made)).on_tap([](Node&) { initFacebook(); });
}

void FriendSystem::initFacebook() {
  // Only the phone can invite; the desktop has no host.
  if (PhoneHost* host = services().host()) host->inviteWithFacebook(appLinkUrl, previewImageUrl);
}

// Adding friends

Node* FriendSystem::add_tab() const {
  return content_ ? content_->get_child("addfriend_panel") : nullptr;
}

void FriendSystem::initAddFriend() {
  uMengUser("friend_addfriendnum");
  const Node* tab_template = bgb ? bgb->get_child("addfriend_panel") : nullptr;
  if (!content_ || !tab_template) return;
  content_->remove_children();
  std::unique_ptr<Node> made = tab_template->clone();
  made->set_visible(true);
  Node& tab = content_->add(std::move(made));
  if (Node* search = tab.get_child("seachbtn")) search->on_tap([this](Node&) { seachFriend(); });
  if (Node* add = tab.get_child("addFriendBtn")) add->on_tap([this](Node&) { addFriend(); });
  if (Node* change = tab.get_child("change")) change->on_tap([this](Node&) { recommendFriend(); });
  set_label_text(tab.get_child("seachbg.inputid.label"), String_table(Text::SearchPlaceholder));
  // Asked for before the text field is looked up, so the recommendations come even if the early
  // return below is taken.
  recommendFriend();
  auto* inputid = dynamic_cast<TextField*>(tab.get_child("seachbg.inputid"));
  auto* guangbiao = dynamic_cast<Label*>(tab.get_child("seachbg.inputid.guangbiao"));
  if (!inputid || !guangbiao) return;
  inputid->on_edit([this](TextField&, TextField::Event event) {
    if (event == TextField::Event::Changed) sch.edited();
  });
  // The cursor hands the typed text to `guangbiaoshan`, which shows the hint over an empty field
  // and hides it otherwise.
  sch.start(*guangbiao, *inputid, BlinkingCursor::Typed::Follows,
            [this](const std::string& typed) { guangbiaoshan(typed); });
}

void FriendSystem::guangbiaoshan(const std::string& typed) {
  Node* tab = add_tab();
  if (Node* placeholder = tab ? tab->get_child("seachbg.inputid.label") : nullptr) {
    placeholder->set_visible(typed.empty());
  }
}

void FriendSystem::recommendFriend() {
  // The count includes openings of the tab, as `initAddFriend` calls this as well as the change
  // button.
  uMengUser("friend_addfriend_changenum");
  Node* tab = add_tab();
  if (!tab) return;
  if (auto* add = dynamic_cast<Button*>(tab->get_child("addFriendBtn"))) {
    add->set_title(String_table(Text::Str_friend_Invite));
  }
  if (auto* change = dynamic_cast<Button*>(tab->get_child("change"))) {
    change->set_title(String_table(Text::Str_friend_change));
  }
  const int request = next_request();
  show_loading(request);
  ApiQuery query("FriendsRecommend", kGroup);
  query.add("id", UserInfo().userId);
  const bool sent = the<HttpUtil>().php_send(
      query, {.on_reply =
                  [this, request, shown = Handle<>(*tab)](const std::string& body) {
                    // The handle ties the reply to the tab it was asked from: if that tab has been
                    // removed or rebuilt, its cards have nowhere to go. The spinner is then left
                    // to `on_end`.
                    if (!is_up() || !shown) return;
                    end_loading(request);
                    if (!tab_is(AddTab)) return;
                    if (const auto reply = probufData(body)) setAddFriendPlayer(records_of(*reply));
                  },
              .on_end = [this, request] { end_loading(request); },
              .delay_time = kSearchWindow});
  // A query that was not sent gets no reply to end the spinner, so it is taken down here.
  if (!sent) deleteLoading(bg.get());
}

void FriendSystem::seachFriend() {
  uMengUser("friend_addfriend_searchnum");
  Node* tab = add_tab();
  const auto* field = tab ? dynamic_cast<TextField*>(tab->get_child("seachbg.inputid")) : nullptr;
  if (!field) return;
  const std::string text = field->value();
  if (text.empty()) {
    the<UIShowString>().show_only("请输入要查找玩家的ID或者名字");
    return;
  }
  // The search still goes out after this message; if it finds the player, `setAddFriendPlayer`
  // leaves that card unchecked.
  if (text == std::to_string(UserInfo().userId)) toast(Text::SearchOwnId);
  const int request = next_request();
  ApiQuery query("SearchFriend", kGroup);
  query.add("id", UserInfo().userId).add_uri("search_id", text);
  the<HttpUtil>().php_send(query, {.on_reply =
                                       [this, request](const std::string& body) {
                                         // A newer search or another set of recommendations has
                                         // taken a later number, so an older result cannot replace
                                         // the cards.
                                         if (request != ntime || !is_up()) return;
                                         if (const auto reply = probufData(body)) {
                                           setAddFriendPlayer(records_of(*reply));
                                         }
                                       },
                                   .delay_time = kSearchWindow});
}

void FriendSystem::setAddFriendPlayer(const std::vector<std::string>& records) {
  Node* tab = add_tab();
  const Node* card_template = bgb ? bgb->get_child("player") : nullptr;
  if (!tab || !card_template) return;
  while (Node* card = tab->get_child("player")) card->remove();
  // All records are read before a card is made, because the number of players decides where the
  // first card stands.
  std::vector<PlayerRecord> players;
  for (const std::string& text : records) {
    if (auto record = player_record(text)) players.push_back(std::move(*record));
  }
  const std::int64_t own = UserInfo().userId;
  // For 3 players this is 485 - 100 * 3 = 185, with the cards at 185, 385 and 585; their three
  // steps of 200 span 185 to 785, around 485.
  const double first_x = kCardsCentre - kCardGap / 2 * static_cast<double>(players.size());
  for (std::size_t i = 0; i < players.size(); ++i) {
    const PlayerRecord& player = players[i];
    std::unique_ptr<Node> made = card_template->clone();
    made->set_visible(true);
    // The tag carries the player's id to `cards`, which reads it back for the request.
    made->set_tag(static_cast<int>(player.user_id));
    made->set_position({first_x + kCardGap * static_cast<double>(i), kCardsY});
    Node& card = tab->add(std::move(made));
    auto* check = dynamic_cast<CheckBox*>(card.get_child("check"));
    // Cards start checked, except the player's own, which cannot be asked.
    if (check) check->set_selected(player.user_id != own);
    if (Node* area = card.get_child("check_panel"); area && check) {
      area->on_tap([](Node& tapped) { friendcheck(tapped); });
    }
    if (auto* name = dynamic_cast<Label*>(card.get_child("name"))) {
      name->set_text(player.name);
      getOmitText(kCardNameWidth, *name);
    }
    draw_head(card, player.user_id, player.head, player.sex,
              [this](Node& head) { friendInfo(head); });
    if (auto* sex = dynamic_cast<Image*>(card.get_child("sex"))) {
      sex->set_picture(player.sex == 0 ? kWoman : kMan);
    }
  }
  // Also said when records came but none of them could be read.
  if (players.empty()) toast(Text::Str_friend_result);
}

// The tapped area and the check mark are children of the same card, so the way to the mark leads
// over the parent.
void FriendSystem::friendcheck(Node& area) {
  Node* card = area.parent();
  auto* check = card ? dynamic_cast<CheckBox*>(card->get_child("check")) : nullptr;
  if (check) check->set_selected(!check->selected());
}

std::vector<CardChoice> FriendSystem::cards() const {
  std::vector<CardChoice> found;
  const Node* tab = add_tab();
  if (!tab) return found;
  for (const auto& child : tab->children()) {
    // The tab also holds the search field and the buttons; the name picks out the cards. A card
    // without a check mark counts as unchecked.
    if (child->name() != "player") continue;
    const auto* check = dynamic_cast<const CheckBox*>(child->get_child("check"));
    found.push_back({.user_id = child->tag(), .checked = check && check->selected()});
  }
  return found;
}

void FriendSystem::addFriend() {
  uMengUser("friend_invitationnum");
  const RequestTargets targets = request_targets(cards(), UserInfo().userId);
  if (targets.ids.empty())
    return toast(targets.own ? Text::CannotAddYourself : Text::Str_friend_check);
  // The same choice twice in a row: the second tap gets the message and clears the memory, so a
  // third tap sends the request again.
  if (targets.ids == addPlayId) {
    addPlayId.clear();
    return toast(Text::Str_friend_requested);
  }
  // Set before sending, so that a second tap is caught while the reply is still on its way. A
  // success keeps it; a refusal, an unreadable reply or a failed request clears it, and the player
  // can try again at once.
  addPlayId = targets.ids;
  ApiQuery query("AddFriend", kGroup);
  query.add("id", UserInfo().userId).add("friends_id", targets.ids);
  the<HttpUtil>().php_send(query, {.on_reply =
                                       [this](const std::string& body) {
                                         const auto reply = probufData(body);
                                         if (reply && reply->result()) {
                                           toast(Text::Str_friend_request);
                                           uMengUser("friend_addfriend_addnum");
                                           return;
                                         }
                                         addPlayId.clear();
                                         if (reply) toast(Text::FriendRequestFailed);
                                       },
                                   .on_failure = [this] { addPlayId.clear(); },
                                   .delay_time = kRequestWindow});
}

}  // namespace zerov
