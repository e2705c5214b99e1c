/*
 * Draws a player's profile card, either the signed-in player's own or another player's, and
 * handles its buttons. A showing stores who is wanted, builds the box, draws what is already known
 * and sends one request; the reply fills the record, the labels, the tab sections and, for another
 * player, the watch and add-friend buttons. The mode the card was built for is kept apart from the
 * mode last asked for, and the drawing follows the former. A running request number ties each
 * reply to its showing, so late replies are dropped. The tab sections are hidden sources that are
 * copied into the visible area, so they have to be filled before one is selected.
 */
#include "lobby/play_info.h"

#include <fmt/core.h>

#include <nlohmann/json.hpp>
#include <utility>

#include "RequestData.pb.h"
#include "account/account_binding.h"
#include "account/configuration.h"
#include "core/logging.h"
#include "core/node_helpers.h"
#include "core/picture_families.h"
#include "core/scene.h"
#include "core/services.h"
#include "core/text_util.h"
#include "core/texts.h"
#include "core/ui.h"
#include "core/ui_show_string.h"
#include "core/util.h"
#include "engine/action.h"
#include "engine/button.h"
#include "engine/image.h"
#include "engine/label.h"
#include "engine/log.h"
#include "engine/stage.h"
#include "engine/text_field.h"
#include "lobby/menu_scene.h"
#include "lobby/play_infochi.h"
#include "lobby/rank_scene.h"
#include "net/http_util.h"
#include "platform/crypto.h"
#include "social/friend_system.h"
#include "store/market_scene.h"
#include "table/ui_card.h"
#include "table/ui_room_scene.h"
#include "table/ui_wait_panel.h"

namespace zerov {
namespace {

constexpr char kClick[] = "res/sound/onclick.ogg";
constexpr char kWoman[] = "res/zavqres/invite_sex_women.png";
constexpr char kMan[] = "res/zavqres/invite_sex_man.png";
constexpr char kBox[] = "infobg";
// Each row pairs a tab's check box with the section it shows. The first row is the tab a new card
// starts on.
constexpr std::string_view kTabs[][2] = {
    {"normalCheck", "normalinfo"}, {"ttCheck", "taotaiinfo"}, {"jbCheck", "jinbiaoinfo"}};
constexpr double kCardNameWidth = 175;
constexpr double kChipWidth = 200;
constexpr double kBestCardGap = 100;
constexpr double kBestCardScale = 0.8;
constexpr double kClosedScale = 0.1;
constexpr Seconds kBehindStep = 0.1;
constexpr Seconds kAddFriendWindow = 3;
constexpr double kPercent = 100;
constexpr Seconds kHeadLookAgain = 2;
/// The card's parts that tell what only the record knows.
constexpr std::string_view kRecordParts[] = {"sex_image", "chipicon", "coinnum"};

std::string id_text(std::int64_t id) { return "ID:" + std::to_string(id); }

/// The box of a panel that opened the profile, while it is up, to that scale.
template <class Opener>
void scale_opener(double scale) {
  // A box is scaled only while its panel is up; an opener that is not showing is left as it is.
  if (!has<Opener>()) return;
  if (Node* box = the<Opener>().box(); box && the<Opener>().is_up()) {
    box->run(act::scale_to(kBehindStep, scale));
  }
}

/// The rankings or the friends box, whichever opened the profile, grows back to full size.
void scale_rankings(double scale) {
  scale_opener<RankScene>(scale);
  scale_opener<FriendSystem>(scale);
}

}  // namespace

std::string win_percent(std::int64_t won, std::int64_t played) {
  // Without this case a player with no games would divide by zero. Otherwise two decimals are
  // kept: 1 won of 3 played gives "33.33%".
  if (played == 0) return "0%";
  return fmt::format("{:.2f}%", static_cast<double>(won) * kPercent / static_cast<double>(played));
}

// Showing

void PlayInfo::show(Who who, std::optional<std::int64_t> userID) {
  // These are set even when the card is already up, but nothing is rebuilt then: the card keeps
  // the mode in built_who_ until it is closed and opened again.
  showWho = who;
  // Without an id the one from the previous call stays in place.
  if (userID) userId = *userID;
  sex = UserInfo().sex;
  if (is_up()) {
    log_trace("PlayInfo is already exsit!");
  } else if (open()) {
    set_binding_statu();
  }
  // The clock restarts on a call that finds the card open too, so the time that hide() reports
  // runs from the latest show().
  start_time = services().clock().now();
}

std::optional<PlayInfo::Who> PlayInfo::shown_mode() const {
  if (!is_up()) return std::nullopt;
  // Answers with the mode the open card was built for, not showWho, which a later show() may have
  // changed without redrawing.
  return built_who_;
}

// Null once the box is gone as well as for a missing node, so callers test one result for both
// cases.
Node* PlayInfo::child(std::string_view path) const { return bg ? bg->get_child(path) : nullptr; }

TextField* PlayInfo::name_field() const { return dynamic_cast<TextField*>(child("changename")); }

void PlayInfo::ctor(Node& panel) {
  bind_box(panel, kBox);
  // Cleared for each new box; left set, it would keep hide() from ever closing this one.
  hiding_ = false;
  built_who_ = showWho;
  if (built_who_ == MySelf && saves_out_.empty()) {
    // While a save is on its way the record holds its name, which the server has not confirmed.
    localName = UserInfo().userName;
    localSex = UserInfo().sex;
  } else if (built_who_ != MySelf && bg) {
    bg->remove_child("ucid");
  }
  if (built_who_ == MySelf) {
    initMySelf();
  } else {
    initAnother();
  }
  initcheck();
  initChangeInfo();
  set_touch_end(child("close"), [this] { hide(); });
}

void PlayInfo::initMySelf() {
  set_label_text(child("changeimage.label"), String_table(Text::Str_playinfo_change));
  set_touch_end(child("changeimage"), [this] {
    if (Node* button = child("changeimage")) btn_changeHeadimage(*button);
  });
  set_label_text(child("ucid"), String_table(Text::Str_playinfo_ucid));
  const UserInfoTable& own = UserInfo();
  draw_vip(own);
  draw_head(own.userId, own, false);
  // The own card is drawn at once from the record at hand. The request that follows brings only
  // the game figures up to date.
  updateUserInfo();
  request(MySelf);
}

void PlayInfo::initAnother() {
  if (Node* change = child("changeimage")) change->set_visible(false);
  set_label_text(child("guanzhanbtn.label"), String_table(Text::WatchWord));
  set_label_text(child("addfriendbtn.label"), String_table(Text::Str_friend_Addfriend));
  // The record is emptied first, so nothing of the player shown before can appear under the new id
  // while the reply is awaited.
  user = UserInfoTable{};
  user.userId = userId;
  draw_empty_card();
  request(Another);
}

void PlayInfo::draw_empty_card() {
  // Until the reply, and for good after a failed request, the card claims nothing that it does
  // not know: only the id, which the opener gave.
  for (const std::string_view part : kRecordParts) set_visible(child(part), false);
  // updateUserInfo() decides about this button again later and keeps it hidden on another player's
  // card.
  set_visible(child("addchip"), false);
  set_label_text(child("idname"), id_text(userId));
  // The head that a list drew of this player is true already; without one the default stays.
  auto& players = the<UserInfoUtil>();
  auto* head = dynamic_cast<Image*>(child("headimage"));
  if (head && players.UserInfoList.contains(userId)) players.addClipHead(userId, *head);
}

void PlayInfo::request(Who who) {
  const std::int64_t asked = ++requests_;
  // The latest number is the only valid one. If request 1 is still out when request 2 starts,
  // curTime is 2 and the reply to 1 is ignored.
  curTime = asked;
  ApiQuery query("Knockout", "var");
  query.add("id", UserInfo().userId)
      .add("type", who == MySelf ? 2 : 3)
      .add("search_id", who == MySelf ? UserInfo().userId : userId);
  showLoading(bg.get());
  the<HttpUtil>().php_send(
      query,
      {.on_reply = [this, asked, who](const std::string& body) { on_reply(asked, who, body); },
       .on_failure =
           [this, asked] {
             // A failed older request must not take away the loading mark of a newer one. The card
             // otherwise stays as it was drawn before the request.
             if (asked == curTime) deleteLoading(bg.get());
           }});
}

void PlayInfo::on_reply(std::int64_t asked, Who who, const std::string& body) {
  // Only the showing that asked is filled: another player's reply never lands in the own card.
  if (!is_up() || asked != curTime || who != built_who_) {
    log_trace("a profile reply for a showing that is gone");
    return;
  }
  deleteLoading(bg.get());
  const auto reply = probufData(body);
  // An unreadable reply leaves the card as it stands, with the loading mark already removed.
  if (!reply) return;
  // A reference, not a copy: the parsed values must land in the record that updateUserInfo() and
  // fill_sections() read again through shown().
  UserInfoTable& record = shown();
  gameData(record, *reply);
  if (who == Another) {
    userData(record, *reply);
    updateUserInfo();
    draw_vip(record);
    draw_head(record.userId, record, false);
    // The buttons carry the player's id as their tag, which guanzhan() and addFriend() read back
    // when tapped.
    const int tag = static_cast<int>(record.userId);
    if (auto* watch = dynamic_cast<Button*>(child("guanzhanbtn"))) {
      watch->set_visible(true);
      watch->set_tag(tag);
      // Watching is possible only while the record says the player is online; the add button below
      // is likewise off for someone who is already a friend.
      watch->set_enabled(record.online == 1);
      watch->set_touch_enabled(record.online == 1);
      watch->on_tap([this](Node& sender) { guanzhan(sender); });
    }
    if (auto* add = dynamic_cast<Button*>(child("addfriendbtn"))) {
      add->set_visible(true);
      add->set_tag(tag);
      add->set_enabled(record.isfriend != 1);
      add->set_touch_enabled(record.isfriend != 1);
      add->on_tap([this](Node& sender) { addFriend(sender); });
    }
  }
  // The order matters: select_tab() copies the section as it is at that moment, so one filled
  // afterwards would show old figures. Passing tab_ keeps the tab the player picked while waiting.
  fill_sections();
  select_tab(tab_);
}

// The card

void PlayInfo::draw_vip(const UserInfoTable& record) {
  auto* mark = dynamic_cast<Image*>(child("vip"));
  if (!mark) return;
  const int level = vip_or_none(record.vip);
  // Level 0 means no mark, and no picture is looked up for it.
  mark->set_visible(level != 0);
  if (level != 0) mark->set_picture(kVipMarks.picture(level));
}

void PlayInfo::draw_head(std::int64_t id, const UserInfoTable& record, bool with_tap) {
  auto* head = dynamic_cast<Image*>(child("headimage"));
  if (!head) return;
  auto& players = the<UserInfoUtil>();
  if (!with_tap) {
    players.show_head(*head, id, {.headImageUrl = record.headImageUrl, .sex = record.sex});
    return;
  }
  // The entry stays as it is: it may hold a picture just picked, waiting for its upload.
  const Node::TapHandler tap = [this](Node& sender) { btn_changeHeadimage(sender); };
  head->stop_actions();
  head->set_tag(static_cast<int>(id));
  players.addClipHead(id, *head, tap);
  // A head drawn before keeps its copy: the tap goes onto it here.
  if (Node* copy = bg->get_child("clipnode.headimage")) {
    copy->on_tap(tap);
    copy->set_tag(static_cast<int>(id));
  }
  const auto file = head_file_name(record.headImageUrl);
  // With no picture file named, or with the file already here, the head drawn above is final and
  // no polling is needed.
  if (!file || players.hasHeadImage(*file)) return;
  // Looks every two seconds until the picture file has arrived, then draws the head again with the
  // same tap. The file name is read afresh from the list each time, because the entry's address
  // may have changed meanwhile. A vanished entry ends the polling too.
  head->poll(kHeadLookAgain, [id, head = Handle<Image>(*head), tap] {
    auto& players = the<UserInfoUtil>();
    const auto entry = players.UserInfoList.find(id);
    if (entry == players.UserInfoList.end()) return true;
    const auto name = head_file_name(entry->second.headImageUrl);
    if (!name || !players.hasHeadImage(*name)) return false;
    players.addClipHead(id, *head, tap);
    return true;
  });
}

void PlayInfo::updateUserInfo() {
  if (!bg) return;
  const UserInfoTable& record = shown();
  show_name(record.userName.empty() ? " " : record.userName, kCardNameWidth);
  if (auto* chips = dynamic_cast<Label*>(child("coinnum"))) {
    chips->set_text(NumToString(record.goldCoin));
    updateScale(*chips, kChipWidth);
  }
  if (Node* add = child("addchip")) {
    add->set_visible(built_who_ == MySelf);
    if (built_who_ == MySelf) set_touch_end(add, [this] { addChip(); });
  }
  set_label_text(child("idname"), id_text(record.userId));
  // Undoes the hiding by draw_empty_card(), after the labels have got their real values.
  for (const std::string_view part : kRecordParts) set_visible(child(part), true);
  draw_sex(record.sex);
  if (Node* icon = child("sex_image")) set_touch_end(icon, [this] { changeSex(); });
  if (Node* frame = child("sex_image_bg")) frame->set_visible(false);
}

void PlayInfo::show_name(const std::string& name, double width) {
  auto* twin = dynamic_cast<Label*>(child("text"));
  TextField* field = name_field();
  if (!twin || !field) return;
  twin->set_text(name);
  // The label serves as the measure: the name is shortened there to fit the width, and the field
  // takes the result. The field may therefore hold less than the full name, which stays in the
  // record.
  getOmitText(width, *twin);
  field->set_value(twin->text());
}

void PlayInfo::draw_sex(int value) {
  if (auto* icon = dynamic_cast<Image*>(child("sex_image"))) {
    // Every value other than female gets the man's picture.
    icon->set_picture(value == female ? kWoman : kMan);
  }
}

// The tabs

void PlayInfo::initcheck() {
  set_label_text(child("normalCheck.normal"), String_table(Text::String_normalGame));
  set_label_text(child("ttCheck.taotai"), String_table(Text::String_taotaiGame));
  set_label_text(child("jbCheck.jinbiao"), String_table(Text::Stirng_jinbiaoGame));
  tab_ = kTabs[0][0];
  for (const auto& [tab, section] : kTabs) {
    auto* box = dynamic_cast<CheckBox*>(child(tab));
    if (!box) continue;
    box->set_selected(tab == tab_);
    // The tab name is copied into the callback as a view; it stays valid because kTabs lives as
    // long as the program.
    box->on_change([this, tab = tab](CheckBox&) {
      play_sound_effect(kClick);
      select_tab(tab);
    });
  }
  set_label_text(child("jinbiaoinfo.label"), String_table(Text::Str_playinfo_hasnot));
}

void PlayInfo::select_tab(std::string_view tab) {
  for (const auto& [name, section] : kTabs) {
    // All boxes are set, the tapped one included, so exactly one stays ticked and a second tap on
    // it cannot clear it. A name that is not in kTabs clears them all and leaves the section
    // unchanged.
    if (auto* box = dynamic_cast<CheckBox*>(child(name))) box->set_selected(name == tab);
    if (name == tab) {
      tab_ = name;
      show_section(section);
    }
  }
}

void PlayInfo::show_section(std::string_view templ) {
  Node* area = child("info");
  const Node* source = child(templ);
  if (!area || !source) return;
  area->remove_children();
  // A copy is shown and the source stays in place, so that the section can be filled and shown
  // again. Later changes to the source do not reach the copy.
  std::unique_ptr<Node> copy = source->clone();
  copy->set_visible(true);
  copy->set_anchor({0, 0});
  copy->set_position({0, 0});
  area->add(std::move(copy));
}

void PlayInfo::fill_sections() {
  const UserInfoTable& record = shown();
  set_label_text(child("normalinfo.maxwon"), std::string(String_table(Text::string_maxWonGold)) +
                                                 NumToString(record.maxWinGold));
  set_label_text(child("normalinfo.toatalgame"), std::string(String_table(Text::string_totalGame)) +
                                                     std::to_string(record.totalPlayNum));
  set_label_text(child("normalinfo.winp"), std::string(String_table(Text::string_winp)) +
                                               win_percent(record.winGameNum, record.totalPlayNum));
  set_label_text(child("normalinfo.bestcards.bestcards_title"),
                 String_table(Text::String_bestCards));
  if (Node* cards = child("normalinfo.bestcards.cards")) {
    // The sections are filled again on each reply, so the old cards go first; otherwise the hands
    // would pile up.
    cards->remove_children();
    if (!record.bestCards.empty()) {
      const auto hand = the<UIRoomScene>().revent_cards(split(record.bestCards, ","));
      for (std::size_t i = 0; i < hand.size(); ++i) {
        auto card = UICard::create(hand[i]);
        card->set_scale(kBestCardScale);
        // Each card is centred in a slot 100 wide: the first at 50, the second at 150, a fifth at
        // 450.
        card->set_position(
            {kBestCardGap * (static_cast<double>(i) + 0.5), cards->size().height / 2});
        cards->add(std::move(card));
      }
    }
  }
  set_label_text(child("taotaiinfo.bestrank"), String_table(Text::String_bestRank));
  set_label_text(child("taotaiinfo.maxwin"), std::to_string(record.tt_bestWin));
  set_label_text(child("taotaiinfo.winingNum"), std::string(String_table(Text::String_ttWinNum)) +
                                                    std::to_string(record.tt_winNum));
  set_label_text(child("taotaiinfo.playNum"), std::string(String_table(Text::String_ttPlayNum)) +
                                                  std::to_string(record.tt_playNum));
}

// The actions

void PlayInfo::guanzhan(Node& sender) {
  // The id is read before the scene changes, since the tapped button belongs to the card on the
  // old scene.
  const std::int64_t watched = sender.tag();
  Scene::create(SceneType::Normal);
  the<UIWaitPanel>().show({.guanzhan_id = watched});
  hide();
}

void PlayInfo::addFriend(Node& sender) {
  ApiQuery query("AddFriend", "friends");
  query.add("id", UserInfo().userId).add("friends_id", sender.tag());
  the<HttpUtil>().php_send(
      query, {.on_reply =
                  [](const std::string& body) {
                    const auto reply = probufData(body);
                    // Success needs a readable reply that also reports a result. The callback uses
                    // nothing of the card, so the message appears even if the card has been closed
                    // by then.
                    const bool sent = reply && reply->result();
                    the<UIShowString>().show_only(std::string(
                        String_table(sent ? Text::Str_friend_request : Text::FriendRequestFailed)));
                  },
              .delay_time = kAddFriendWindow});
}

void PlayInfo::addChip() {
  play_sound_effect(kClick);
  // The lobby's own delay: a second from now, as from its store button.
  the<MenuScene>().hide_under_store();
  the<MarketScene>().show();
  uMengUser("personalimformation_addchipnum");
}

void PlayInfo::hide() {
  play_sound_effect(kClick);
  // Request numbers start above zero, so 0 matches none and a reply that arrives during the
  // closing animation is dropped.
  curTime = 0;
  scale_rankings(1);
  // hiding_ lets only the first call start the shrinking; a second tap within that tenth of a
  // second would otherwise run close() twice. The box is closed only when the animation has ended.
  if (is_up() && bg && !hiding_) {
    hiding_ = true;
    bg->run(
        act::sequence({act::scale_to(kBehindStep, kClosedScale), act::call([this] { close(); })}));
  }
  uMengUser_time("personalimformation_time", "playerinfo_time",
                 services().clock().now() - start_time);
}

}  // namespace zerov
