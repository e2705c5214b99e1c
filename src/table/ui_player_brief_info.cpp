// The player card over the table.

#include "table/ui_player_brief_info.h"

#include "RequestData.pb.h"
#include "account/configuration.h"
#include "core/node_helpers.h"
#include "core/null_bk.h"
#include "core/picture_families.h"
#include "core/text_util.h"
#include "core/texts.h"
#include "core/ui.h"
#include "core/ui_show_string.h"
#include "core/util.h"
#include "engine/button.h"
#include "engine/image.h"
#include "engine/label.h"
#include "engine/log.h"
#include "net/http_util.h"
#include "table/ui_card.h"
#include "table/ui_room_scene.h"

namespace zerov {
namespace {

constexpr char kBoxPicture[] = "res/temp/head_information_box.png";
constexpr char kWoman[] = "res/zavqres/invite_sex_women.png";
constexpr char kMan[] = "res/zavqres/invite_sex_man.png";
constexpr char kPressed[] = "button_blue_box_press.png";
/// Names longer than this are cut to as many bytes and "...".
constexpr std::size_t kLongestName = 9;
constexpr int kFemale = 0;
constexpr int kPercent = 100;

/// Muted, the button turns red and its mark, a struck speaker, stands in place of the speaker
/// that plays.
void draw_mute(Node* button, bool muted) {
  // A missing button is accepted: mask_touch passes null when the card has no panel. Below, a
  // wrong widget type or a missing child skips just its own part of the drawing.
  if (!button) return;
  if (auto* face = dynamic_cast<Button*>(button)) {
    face->set_picture(muted ? "res/common/btn_red.png" : "res/common/btn_blue.png");
    face->set_pressed_picture(muted ? "res/common/btn_red_pressed.png"
                                    : "res/common/btn_blue_pressed.png");
  }
  if (Node* mark = button->get_child("mask")) mark->set_visible(muted);
  if (Node* icon = button->get_child("icon")) icon->set_visible(!muted);
}

}  // namespace

// Length is counted in bytes, not characters. A name of exactly 9 bytes stays whole, while
// "abcdefghij", with 10, becomes "abcdefghi...", so the result can be longer than the name it
// shortens.
std::string card_name(std::string_view name) {
  return name.size() > kLongestName ? get_bytestr(name, kLongestName) + "..." : std::string(name);
}

std::string win_rate(std::int64_t won, std::int64_t played) {
  // This also keeps a zero hand count out of the division below.
  if (played <= 0 || won <= 0) return "0%";
  // Multiplying before the integer division keeps the percent, and the rest is cut off, not
  // rounded: 2 won of 3 gives 200 / 3 = 66, so "66%", and 1 of 150 gives "0%".
  return std::to_string(won * kPercent / played) + "%";
}

// Table overlays are sent back even when the call then ends because a card is already up; in that
// case the shown id and the records stay as they were.
void UIPlayerBriefInfo::show(std::int64_t shown_id) {
  the<UIRoomScene>().back_touch();
  if (is_up()) return;
  uMengUser("play_viewothernum");
  null_bk_ = &the<null_bk>().show([this] { hide(); });
  // ctor reads user_id to tell the own card from another player's and to draw the mute state, so
  // the id has to be set before the panel opens.
  user_id = shown_id;
  open();
  if (!_panel) return;
  // Emptied so that nothing of the player shown before remains while the reply is awaited.
  user = UserInfoTable{};
  user.userId = user_id;
  ApiQuery query("Knockout", "var");
  query.add("id", UserInfo().userId).add("type", 3).add("search_id", user_id);
  // The id is captured by value because user_id may name another player by the time the reply
  // comes; profile_reply compares the two. A body that does not parse leaves the card as ctor
  // built it.
  the<HttpUtil>().php_send(query, {.on_reply = [this, asked = user_id](const std::string& body) {
                             if (const auto reply = probufData(body)) profile_reply(asked, *reply);
                           }});
}

void UIPlayerBriefInfo::ctor(Node& panel) {
  bg = panel.get_child("bg");
  if (auto* box = dynamic_cast<Image*>(bg.get())) box->set_picture(kBoxPicture);
  moveCenter(bg.get());
  // On the own card both buttons are hidden, take no touches and get no handlers further down, so
  // a player can neither befriend nor mute themselves.
  const bool own = user_id == UserInfo().userId;
  for (const char* name : {"bg.add_freind", "bg.mask"}) {
    if (Node* button = panel.get_child(name)) {
      button->set_visible(!own);
      button->set_touch_enabled(!own);
    }
  }
  // The level is unknown until the reply comes; show_profile brings the mark back for a level
  // other than 0.
  if (Node* vip = panel.get_child("bg.vip")) vip->set_visible(false);
  draw_mute(panel.get_child("bg.mask"), the<configuration>().get_is_masker(user_id));
  set_touch_end(panel.get_child("bg.close"), [this](Node&) { hide(); });
  if (!own) {
    set_touch_end(panel.get_child("bg.add_freind"), [this](Node&) { add_freind_touch(); });
    set_touch_end(panel.get_child("bg.mask"), [this](Node&) { mask_touch(); });
  }
  set_text_in_custom_font(panel.get_child("bg.title"), String_table(Text::PlayerCardTitle));
  set_text_in_custom_font(panel.get_child("bg.hands_caption"),
                          String_table(Text::String_ttPlayNum));
  set_text_in_custom_font(panel.get_child("bg.rate_caption"), String_table(Text::string_winp));
  set_text_in_custom_font(panel.get_child("bg.pot_caption"), String_table(Text::string_maxWonGold));
  set_text_in_custom_font(panel.get_child("bg.best_caption"),
                          std::string(String_table(Text::String_bestCards)) + ":");
  // These labels get their font now and their text later, from the profile reply.
  for (const char* value : {"bg.hands", "bg.rate", "bg.pot", "bg.name", "bg.id", "bg.chips"}) {
    if (auto* label = dynamic_cast<Label*>(panel.get_child(value))) set_custom_font(label);
  }
}

void UIPlayerBriefInfo::profile_reply(std::int64_t asked, const RequestData& reply) {
  // A reply for an earlier card, of another player, must not fill this one.
  if (!is_up() || asked != user_id) {
    log_trace("a profile reply for a card that is not up");
    return;
  }
  // The statistics record starts empty for each accepted reply. Both records must be filled before
  // the two show methods, which read nothing but them and user_id.
  Competition = UserInfoTable{};
  Competition.userId = user_id;
  gameData(Competition, reply);
  userData(user, reply);
  show_profile();
  show_statistics();
}

void UIPlayerBriefInfo::show_profile() {
  if (!_panel) return;
  if (auto* sex = dynamic_cast<Image*>(_panel->get_child("bg.sex"))) {
    // Any value other than 0 gets the man's picture.
    sex->set_picture(user.sex == kFemale ? kWoman : kMan);
  }
  set_text_in_custom_font(_panel->get_child("bg.name"), card_name(user.userName));
  set_text_in_custom_font(_panel->get_child("bg.id"), "ID:" + std::to_string(user_id));
  set_text_in_custom_font(_panel->get_child("bg.chips"),
                          "$" + conventNumToStingWith2(user.goldCoin).text);
  if (auto* vip = dynamic_cast<Image*>(_panel->get_child("bg.vip"))) {
    const int level = vip_or_none(user.vip);
    // Level 0 means no mark, and no picture is looked up for it.
    vip->set_visible(level != 0);
    if (level != 0) vip->set_picture(kVipMarks.picture(level));
  }
  // Someone who is already a friend can't be asked again; the button stays in sight but is
  // disabled.
  if (user.isfriend == 1) {
    if (auto* button = dynamic_cast<Button*>(_panel->get_child("bg.add_freind"))) {
      button->set_enabled(false);
      button->set_touch_enabled(false);
    }
  }
  if (auto* head = dynamic_cast<Image*>(_panel->get_child("bg.head"))) {
    // A fresh record: the reply's address and sex replace what was known.
    the<UserInfoUtil>().show_head(*head, user_id,
                                  {.headImageUrl = user.headImageUrl, .sex = user.sex});
  }
}

void UIPlayerBriefInfo::show_statistics() {
  if (!_panel) return;
  set_text_in_custom_font(_panel->get_child("bg.hands"),
                          std::to_string(Competition.totalPlayNum) + " hands");
  set_text_in_custom_font(_panel->get_child("bg.rate"),
                          win_rate(Competition.winGameNum, Competition.totalPlayNum));
  set_text_in_custom_font(_panel->get_child("bg.pot"),
                          conventNumToStingWith2(Competition.maxWinGold).text);
  Node* area = _panel->get_child("bg.best");
  // Without a best hand the area keeps whatever it holds.
  if (!area || Competition.bestCards.empty()) return;
  // Clearing first keeps a second reply from laying its cards over the earlier ones.
  area->remove_children();
  const auto cards = the<UIRoomScene>().revent_cards(split(Competition.bestCards, ","));
  // The width is shared among five slots however many cards come, and each card sits at the middle
  // of its slot: an area 500 wide gives slots of 100 and centres at 50, 150, 250, 350 and 450.
  // Fewer cards leave the right-hand slots empty, and those past the fifth are dropped.
  const double slot = area->size().width / kBestSlots;
  for (std::size_t index = 0; index < cards.size() && index < kBestSlots; ++index) {
    auto card = UICard::create(cards[index]);
    card->set_scale(kCardScale);
    card->set_position({slot * (static_cast<double>(index) + 0.5), area->size().height / 2});
    area->add(std::move(card));
  }
}

void UIPlayerBriefInfo::add_freind_touch() {
  uMengUser("play_viewother_addnum");
  if (auto* button = dynamic_cast<Button*>(_panel ? _panel->get_child("bg.add_freind") : nullptr)) {
    // Touch goes off before the request is sent, so a second tap can't send another. A refusal
    // does not turn it on again; ctor does that for the next card.
    button->set_touch_enabled(false);
    button->set_picture(kPressed);
  }
  ApiQuery query("AddFriend", "friends");
  query.add("id", UserInfo().userId).add("friends_id", user_id);
  // The callback captures nothing of the card, so the tip can appear after the card has closed.
  the<HttpUtil>().php_send(
      query, {.on_reply = [](const std::string& body) {
        const auto reply = probufData(body);
        // A body that does not parse counts as a refusal.
        const bool sent = reply && reply->result();
        the<UIShowString>().show(std::string(
            String_table(sent ? Text::FriendRequestSentTip : Text::FriendRequestRefusedTip)));
      }});
}

void UIPlayerBriefInfo::mask_touch() {
  uMengUser("play_viewother_shieldchatnum");
  auto& settings = the<configuration>();
  // Read before the change, since the old state picks the action and its opposite is drawn: a
  // muted player is taken off the list and the button is redrawn as not muted.
  const bool muted = settings.get_is_masker(user_id);
  if (muted) {
    settings.del_masker(user_id);
  } else {
    settings.add_masker(user_id);
  }
  draw_mute(_panel ? _panel->get_child("bg.mask") : nullptr, !muted);
}

void UIPlayerBriefInfo::hide() {
  // The close button and the layer both lead here, so a call with no card up must do nothing.
  if (!is_up()) return;
  close();
  if (null_bk_) the<null_bk>().hide(null_bk_.get());
  // Dropping the handle keeps a later hide from using the layer of a card that has gone.
  null_bk_ = nullptr;
}

}  // namespace zerov
