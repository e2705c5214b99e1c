/*
 * Carries an edit of the signed-in player's name and sex from the tap to the server's answer, and
 * binds a social account through the phone host. A commit in changeMyInfo puts the name into
 * UserInfo() at once, while the new sex waits in the member sex. modifyMyInfo numbers each save,
 * and save_answered sets the record to localName and localSex, the last confirmed pair, unless a
 * later save is still out. Binding runs from facebook_binding_touch through facebook_info to
 * binging_return, which takes the server's name, sex and head. The record changes even with the
 * panel closed; only the drawing needs it open.
 */
#include <algorithm>
#include <nlohmann/json.hpp>

#include "RequestData.pb.h"
#include "account/account_binding.h"
#include "account/configuration.h"
#include "core/logging.h"
#include "core/node_helpers.h"
#include "core/scene.h"
#include "core/services.h"
#include "core/text_util.h"
#include "core/texts.h"
#include "core/ui.h"
#include "core/ui_show_string.h"
#include "core/util.h"
#include "engine/button.h"
#include "engine/image.h"
#include "engine/label.h"
#include "engine/log.h"
#include "engine/stage.h"
#include "engine/text_field.h"
#include "lobby/menu_scene.h"
#include "lobby/play_info.h"
#include "lobby/play_infochi.h"
#include "net/http_util.h"
#include "platform/crypto.h"

// The profile's editing of the own name and sex, and its bindings.

namespace zerov {
namespace {

constexpr double kSavedNameWidth = 170;
constexpr double kNameFontSize = 35;
constexpr double kNameFitWidth = 185;
/// A long name shrinks no further than the smallest type of the game; the box scrolls the rest.
constexpr double kSmallestNameFontSize = 22;
constexpr double kKeyboardLift = 120;
constexpr double kNearTop = 100;

// What a binding sends of the social account. A field missing from the JSON stays empty, and the
// sex falls back to male.
struct SocialProfile {
  std::string id;
  std::string name;
  int sex = male;
  std::string picture;
};

std::optional<SocialProfile> social_profile(std::string text) {
  // Each escaped slash shrinks from two characters to one, so stepping on by one lands just behind
  // it: in "a\/b" the match is at 1 and the search resumes at 2, on the b.
  for (std::size_t at = 0; (at = text.find("\\/", at)) != std::string::npos; ++at) {
    text.replace(at, 2, "/");
  }
  // With exceptions turned off, malformed text yields a discarded value, which is no object and so
  // leaves through the same return as a bare number or array.
  const auto json = nlohmann::json::parse(text, nullptr, false);
  if (!json.is_object()) return std::nullopt;
  SocialProfile profile;
  // A value that is not a string comes back as its JSON text, so a numeric id 42 reads as "42"; an
  // absent key reads as empty.
  const auto read = [&](const nlohmann::json& from, const char* key) {
    const auto value = from.find(key);
    if (value == from.end()) return std::string();
    return value->is_string() ? value->get<std::string>() : value->dump();
  };
  profile.id = read(json, "id");
  profile.name = read(json, "name");
  profile.sex = read(json, "gender") == "female" ? female : male;
  // The pointer lookup falls back to null when any level of the path is absent, so a profile
  // without a picture is still accepted.
  const auto url = json.value("/picture/data/url"_json_pointer, nlohmann::json());
  if (url.is_string()) profile.picture = url.get<std::string>();
  return profile;
}

}  // namespace

// Editing

void PlayInfo::initChangeInfo() {
  TextField* field = name_field();
  if (!field) return;
  field->set_touch_enabled(false);
  // Typing raises the box by kKeyboardLift, from y 300 to 420 for instance, and the end of typing
  // hands it to moveCenter. The font is fitted again on each change, so it follows the text as it
  // grows.
  field->on_edit([this](TextField&, TextField::Event event) {
    if (event == TextField::Event::Began && bg) bg->set_y(bg->position().y + kKeyboardLift);
    if (event == TextField::Event::Ended) moveCenter(bg.get());
    if (event == TextField::Event::Ended || event == TextField::Event::Changed) fit_name();
  });
  if (built_who_ == Another) {
    if (bg) bg->remove_child("edit_check");
    if (bg) bg->remove_child("edit_checked");
    return;
  }
  // Both buttons call the same method, and this flag alone decides whether a tap opens or commits.
  // It has to agree with the button that is visible.
  edit_check_state = true;
  set_touch_end(child("edit_check"), [this] { changeMyInfo(); });
  set_touch_end(child("edit_checked"), [this] { changeMyInfo(); });
}

// Measures the typed text on the label "text" and scales the field's font to suit. At size 35 a
// width of 250 gives 35 * 185 / 250, about 25.9; a width of 400 would give 16.2 and is held at 22.
// Up to 185 the full size stays.
void PlayInfo::fit_name() {
  TextField* field = name_field();
  auto* twin = dynamic_cast<Label*>(child("text"));
  if (!field || !twin) return;
  twin->set_text(field->value());
  // The size must be reset before measuring, because the ratio below takes the width to be that at
  // kNameFontSize.
  twin->set_font_size(kNameFontSize);
  const double width = twin->size().width;
  const double fitted =
      width > kNameFitWidth ? kNameFontSize * kNameFitWidth / width : kNameFontSize;
  field->options().font.size = std::max(fitted, kSmallestNameFontSize);
}

void PlayInfo::changeMyInfo() {
  TextField* field = name_field();
  if (!field || built_who_ != MySelf) return;
  if (edit_check_state) {
    uMengUser("personalimformation_changenamenum");
    if (Node* back = child("namebg")) back->set_visible(true);
    field->set_touch_enabled(true);
    if (Node* edit = child("edit_check")) edit->set_visible(false);
    if (Node* confirm = child("edit_checked")) confirm->set_visible(true);
    // The value is set before fit_name, which measures whatever the field holds.
    field->set_value(UserInfo().userName);
    fit_name();
    edit_check_state = false;
    if (Node* frame = child("sex_image_bg")) frame->set_visible(true);
    return;
  }
  const std::string text = field->value();
  if (text.empty()) {
    // The edit stays open for another try: the field, the confirm button and the sex frame too.
    the<UIShowString>().show_only(std::string(String_table(Text::Str_login_namenil)));
    field->set_value(UserInfo().userName);
    fit_name();
    return;
  }
  end_edit_look();
  UserInfoTable& own = UserInfo();
  // An unchanged name and sex send nothing, though the edit still closes. The name is stored first
  // because modifyMyInfo reads it from the record; the sex it takes from the pending member, and
  // the record gets that only with the answer.
  if (text != own.userName || sex != own.sex) {
    own.userName = text;
    modifyMyInfo();
  }
  field->options().font.size = kNameFontSize;
  edit_check_state = true;
  if (Node* frame = child("sex_image_bg")) frame->set_visible(false);
  show_name(text, kSavedNameWidth);
}

// Leaves edit_check_state and the sex frame alone; changeMyInfo settles both after calling it.
void PlayInfo::end_edit_look() {
  if (TextField* field = name_field()) {
    field->set_touch_enabled(false);
    field->set_focused(false);
  }
  if (Node* back = child("namebg")) back->set_visible(false);
  if (Node* edit = child("edit_check")) edit->set_visible(true);
  if (Node* confirm = child("edit_checked")) confirm->set_visible(false);
}

void PlayInfo::modifyMyInfo() {
  ApiQuery query("ChangeUserinfo", "var");
  // The handlers keep their own copy of the save, since the record and the pending sex may have
  // changed by the time the answer comes.
  const NameSave save{.number = ++saves_sent_, .name = UserInfo().userName, .sex = sex};
  query.add_uri("nickName", save.name).add("gender", save.sex).add("id", UserInfo().userId);
  saves_out_.insert(save.number);
  // The number is already in saves_out_ here, so that every way of ending can take it out. An
  // unreadable reply counts as a failed save, and on_end erasing a number that is already gone
  // does nothing.
  the<HttpUtil>().php_send(query,
                           {.on_reply =
                                [this, save](const std::string& body) {
                                  const auto reply = probufData(body);
                                  save_answered(save, reply && reply->result());
                                },
                            .on_failure = [this, save] { save_answered(save, false); },
                            .on_end = [this, number = save.number] { saves_out_.erase(number); }});
}

// Answers may arrive in any order. If save 2 is confirmed before save 1, the late answer to 1
// fails the number test and the record stays with 2. If 1 is confirmed while 2 is out, only the
// pair and the message change; should 2 then fail, the record falls back to the pair of 1.
void PlayInfo::save_answered(const NameSave& save, bool saved) {
  saves_out_.erase(save.number);
  // What the server confirmed is this save's own name and sex, not what the record holds now.
  if (saved && save.number > confirmed_save_) {
    confirmed_save_ = save.number;
    localName = save.name;
    localSex = save.sex;
  }
  the<UIShowString>().show_only(
      std::string(String_table(saved ? Text::Str_playinfo_saveSuc : Text::Str_playinfo_saveFail)));
  // A later save still on its way decides what shows once it is answered.
  if (std::ranges::any_of(saves_out_, [&save](int out) { return out > save.number; })) return;
  // After a failure this also takes back the name that changeMyInfo had stored before the server
  // agreed.
  UserInfo().sex = localSex;
  UserInfo().userName = localName;
  if (saved) the<MenuScene>().initUserInfo();
  // After a success the pending sex is left alone, since a new edit may already have changed it.
  if (!saved) sex = localSex;
  if (shown_mode() != MySelf) return;
  // Out of an edit the name is shown as a commit shows it; a new edit keeps what is typed,
  // unless the save failed, which puts the saved name back.
  if (edit_check_state) {
    draw_sex(UserInfo().sex);
    return show_name(UserInfo().userName, kSavedNameWidth);
  }
  if (saved) return;
  draw_sex(UserInfo().sex);
  if (TextField* field = name_field()) field->set_value(UserInfo().userName);
}

// Flips only the pending sex; it is sent when the edit is committed.
void PlayInfo::changeSex() {
  if (shown_mode() != MySelf || edit_check_state) return;
  sex = sex == male ? female : male;
  draw_sex(sex);
}

// Binding

void PlayInfo::set_binding_statu() {
  Node* section = child("ucid");
  if (!is_up() || !section) return;
  struct Offer {
    const char* button;
    bool offered;
    void (PlayInfo::*handler)();
  };
  // The value tells what may still be bound: All_binding enables both buttons, FaceBook_binding
  // only "Button_48", None_binding neither. A button that is not offered shows its "sign" and
  // takes no touch.
  const int state = UserInfo().binding_statu;
  const Offer offers[] = {
      {"account_binding", state == Account_binding || state == All_binding,
       &PlayInfo::account_binding_touch},
      {"Button_48", state == FaceBook_binding || state == All_binding,
       &PlayInfo::facebook_binding_touch},
  };
  for (const Offer& offer : offers) {
    auto* button = dynamic_cast<Button*>(section->get_child(offer.button));
    if (!button) continue;
    if (Node* sign = button->get_child("sign")) sign->set_visible(!offer.offered);
    button->set_touch_enabled(offer.offered);
    // Binding the handler replaces any earlier one: a tap binds once.
    if (offer.offered)
      set_touch_end(button, [this, handler = offer.handler] { (this->*handler)(); });
  }
}

// Takes the finished binding out of those still offered: SocialBound turns All_binding into
// Account_binding. Reporting it again matches no branch and changes nothing.
void PlayInfo::updata_binding(int complete_type) {
  int& state = UserInfo().binding_statu;
  if (complete_type == AccountBound) {
    if (state == All_binding)
      state = FaceBook_binding;
    else if (state == Account_binding)
      state = None_binding;
  } else if (complete_type == SocialBound) {
    if (state == All_binding)
      state = Account_binding;
    else if (state == FaceBook_binding)
      state = None_binding;
  }
  set_binding_statu();
}

void PlayInfo::account_binding_touch() { the<AccountBinding>().show(); }

void PlayInfo::facebook_binding_touch() {
  PhoneHost* host = services().host();
  if (!host) return;
  // A successful login alone starts nothing; the binding request waits for the profile. The direct
  // answer of the call is only logged.
  const auto answer = host->loginWithFacebook(
      {.on_success = [](const std::string&) {},
       .on_failure = [this](const std::string& text) { facebook_login_fail(text); },
       .on_profile = [this](const std::string& text) { facebook_info(text); }});
  cclogtojava("loginWithFacebook: %s", answer.value_or("the call failed"));
}

void PlayInfo::facebook_login_fail(const std::string&) {
  const Size screen = stage().size();
  the<UIShowString>().show("FaceBook accredit fail!",
                           {.position = Vec2{screen.width / 2, screen.height - kNearTop}});
}

void PlayInfo::facebook_info(const std::string& profile) {
  const auto social = social_profile(profile);
  if (!social) return;
  ApiQuery query("BangDing", "var");
  query.add("facebookid", social->id)
      .add("id", UserInfo().userId)
      .add_uri("nick_name", social->name)
      .add("sex", social->sex)
      .add_raw("photo", ToBase64(social->picture));
  // Remembered before sending, so that an answer arriving after a change of session is dropped and
  // not written into another player's record.
  const std::int64_t session = the<UserInfoUtil>().session();
  the<HttpUtil>().php_send(query, {.on_reply = [this, session](const std::string& body) {
                             if (session == the<UserInfoUtil>().session()) {
                               binging_return(body);
                             }
                           }});
}

void PlayInfo::binging_return(const std::string& body) {
  const auto reply = probufData(body);
  if (!reply) return;
  // A refusal shows the server's own text and leaves the record untouched.
  if (reply->msg() != "SUCCESS") return the<UIShowString>().show_only(reply->msg());
  auto& players = the<UserInfoUtil>();
  UserInfoTable& own = UserInfo();
  own.sex = reply->randomfinish();
  own.userName = reply->nickname();
  own.headImageUrl = reply->imagename();
  // The whole entry is replaced, so a temp_tex set by PlayInfochi::changeimage is dropped in
  // favour of the new address.
  players.UserInfoList[own.userId] = {.headImageUrl = own.headImageUrl, .sex = own.sex};
  players.requsetHeadImage(own.headImageUrl);
  the<UIShowString>().show_only("Binging success!");
  the<configuration>().set_login_type(configuration::FaceBook_login);
  the<MenuScene>().updata_name_and_head();
  if (is_up()) {
    // The confirmed pair and the pending sex must follow the record. With an old sex left here,
    // the next commit would see a difference and send a save.
    localName = own.userName;
    localSex = own.sex;
    sex = own.sex;
    updata_info();
  }
  updata_binding(SocialBound);
}

void PlayInfo::updata_info() {
  if (!is_up()) return;
  updata_head();
  draw_sex(UserInfo().sex);
  if (TextField* field = name_field()) field->set_value(UserInfo().userName);
}

void PlayInfo::updata_head() {
  // Asks for the mode the open panel was built with; showWho may already hold that of a later
  // show.
  if (shown_mode() != MySelf) return;
  draw_head(UserInfo().userId, UserInfo(), true);
}

void PlayInfo::btn_changeHeadimage(Node& sender) {
  the<PlayInfochi>().show(sender, 1);
  uMengUser("personalimformation_changeheadnum");
}

}  // namespace zerov
