/*
 * Lets the player pick a sex, with its head picture, and a nickname, then saves them and starts
 * the game socket. `ctor` fills the panel from the layout and skips optional nodes that are
 * absent. The choice of sex goes into the user record at once, while the name stays in its edit
 * box until `finish`. A tap on the dice runs an animation whose last step sets a new random name;
 * `drop_widgets` stops it when the panel goes.
 */
#include "account/login_play_info.h"

#include "account/login_scene.h"
#include "account/user_info.h"
#include "core/logging.h"
#include "core/picture_families.h"
#include "core/random.h"
#include "core/services.h"
#include "core/text_util.h"
#include "core/texts.h"
#include "core/ui.h"
#include "core/ui_show_string.h"
#include "engine/action.h"
#include "engine/button.h"
#include "engine/canvas.h"
#include "engine/image.h"
#include "engine/label.h"
#include "engine/text_field.h"
#include "net/socket_server.h"

namespace zerov {
namespace {

constexpr char kBackground[] = "res/menu/login_background.jpg";
constexpr char kCard[] = "res/menu/login_background1.png";
constexpr double kNameSize = 25;
constexpr Size kNameBox{348, 64};
constexpr Seconds kDiceFrame = 0.1;
constexpr int kDiceTurns = 2;
constexpr char kFirstKey[] = "fist";

std::string dice_face(int face) { return kDicePictures.picture(face); }

std::string random_nickname() {
  // Draws a text id from a range, so the ids between the first and last nickname must stay
  // consecutive and hold nothing but nicknames.
  return std::string(String_table(the<Random>().between(static_cast<int>(Text::FirstNickname),
                                                        static_cast<int>(Text::LastNickname))));
}

int roll() { return the<Random>().between(kDicePictures.first, kDicePictures.last); }

}  // namespace

// Takes the width of the name at the full size of 25. The limits themselves belong to the larger
// font: 280 keeps 25, 300 gives 20, 380 still gives 20, and 381 gives 15.
double name_font_size(double width) {
  if (width > 470) return 14;
  if (width > 380) return 15;
  if (width > 280) return 20;
  return kNameSize;
}

LoginPlayInfo::LoginPlayInfo()
    : Panel({.ui_name = "LoginPlayInfo", .layout = "res/ui/LoginPlayInfo/LoginPlayInfo"}) {}

void LoginPlayInfo::show() { open(); }

void LoginPlayInfo::ctor(Node& panel) {
  // Must stay ahead of `draw_head`, `initSexCheckBox` and `setNameEditBox`, of which the last two
  // use `_panel` without a check.
  _panel = panel;  // the pieces below look their nodes up on it
  bg = panel.get_child("bg");
  if (auto* background = dynamic_cast<Image*>(bg.get())) {
    background->set_picture(kBackground);
    auto& card = background->emplace<Image>(kCard);
    card.set_position(background->size().at({0.5, 0.5}));
  }
  moveCenter(bg.get());
  showDialog(bg.get());

  draw_head();
  if (Node* change = panel.get_child("bg.change")) {
    change->set_order(1);
    if (auto* label = dynamic_cast<Label*>(change->get_child("label"))) {
      label->set_text(String_table(Text::Str_playinfo_change));
    }
    change->set_visible(false);
  }
  if (auto* save = dynamic_cast<Button*>(panel.get_child("bg.finish"))) {
    save->set_title(String_table(Text::Str_yes));
    save->on_tap([this](Node&) { finish(); });
  }
  initSexCheckBox();
  setNameEditBox();
  if (auto* dice = dynamic_cast<Image*>(panel.get_child("bg.chimage"))) {
    dice->set_picture(dice_face(roll()));
    dice->set_touch_enabled(true);
    dice->on_tap([this](Node& tapped) { changename(tapped); });
  }
}

void LoginPlayInfo::draw_head() {
  auto* head = _panel ? dynamic_cast<Image*>(_panel->get_child("bg.headimages")) : nullptr;
  if (!head) return;
  auto& util = the<UserInfoUtil>();
  const std::int64_t id = UserInfo().userId;
  util.show_head(*head, id, util.UserInfoList[id]);
}

void LoginPlayInfo::initSexCheckBox() {
  for (const auto& [name, sex] : {std::pair{"bg.men_check", male}, {"bg.women_check", female}}) {
    auto* box = dynamic_cast<CheckBox*>(_panel->get_child(name));
    if (!box) continue;
    box->set_selected(sex == male);
    // The value is copied into the callback, since the loop's pair is gone by the time a box is
    // tapped.
    box->on_change([this, sex = sex](CheckBox&) { choose_sex(sex); });
  }
  // Matches the box selected above, so a player who touches neither box is saved with the sex that
  // the panel shows.
  UserInfo().sex = male;
}

void LoginPlayInfo::choose_sex(int sex) {
  if (!_panel) return;
  // The two boxes are one choice: the chosen one stays on, even when tapped again.
  if (auto* men = dynamic_cast<CheckBox*>(_panel->get_child("bg.men_check"))) {
    men->set_selected(sex == male);
  }
  if (auto* women = dynamic_cast<CheckBox*>(_panel->get_child("bg.women_check"))) {
    women->set_selected(sex == female);
  }
  UserInfoTable& record = UserInfo();
  record.sex = sex;
  const auto& login = the<LoginScene>();
  const auto& address = sex == male ? login.man_heaqd_url : login.women_head_url;
  // Without a picture address for this sex the choice is still recorded; only the head picture
  // stays as it was.
  if (!address) return;
  record.headImageUrl = *address;
  // Replaces the whole entry, so fields not named here fall back to their defaults. It must come
  // before `draw_head`, which reads this entry.
  the<UserInfoUtil>().UserInfoList[record.userId] = BriefInfo{.headImageUrl = *address, .sex = sex};
  draw_head();
}

void LoginPlayInfo::setNameEditBox() {
  Node* place = _panel->get_child("bg.guestName");
  if (!place || !bg) return;
  // The layout's node serves only as a marker: it is hidden, and its anchor and position go to the
  // edit box made here.
  place->set_visible(false);
  auto field = std::make_unique<TextField>();
  field->set_name("name_box");
  field->set_size(kNameBox);
  field->set_anchor(place->anchor());
  field->set_position(place->position());
  field->options().font = {kSystemFont, kNameSize};
  field->options().max_length = kNameLength;
  field->on_edit([this](TextField&, TextField::Event event) {
    switch (event) {
      case TextField::Event::Began:
      case TextField::Event::Changed: fit_name_font(); break;
      case TextField::Event::Return: cclogtojava("name box: return"); break;
      case TextField::Event::Ended: cclogtojava("name box: ended"); break;
    }
    // Gaining focus changes no text, so the counter is left alone then; the other events refresh
    // it.
    if (event != TextField::Event::Began) updata_text();
  });
  guestName = bg->add(std::move(field), 1);
  // A hidden label measures the name at the full size. Measuring in the box itself would use the
  // already reduced font, and the result would depend on the previous name.
  auto& measure = bg->emplace<Label>("", kNameSize);
  measure.set_visible(false);
  measure_ = measure;
  guestName->set_value(random_nickname());
  // The font and the counter are brought up to date by hand after the value is set in code, here
  // and after a dice roll.
  fit_name_font();
  updata_text();
}

void LoginPlayInfo::fit_name_font() {
  if (!guestName || !measure_) return;
  measure_->set_text(guestName->value());
  const double width = measure_->size().width;
  cclogtojava("name width: %g", width);
  guestName->options().font.size = name_font_size(width);
}

void LoginPlayInfo::updata_text() {
  if (!guestName || !_panel) return;
  if (auto* counter = dynamic_cast<Label*>(_panel->get_child("bg.text"))) {
    counter->set_text(std::to_string(widthSingle(guestName->value())) + "/" +
                      std::to_string(kNameLength));
  }
}

void LoginPlayInfo::changename(Node& dice) {
  if (!bg) return;
  dice.set_visible(false);
  std::vector<std::string> frames;
  for (int face = kDiceRollFrames.first; face <= kDiceRollFrames.last; ++face) {
    frames.push_back(kDiceRollFrames.picture(face));
  }
  // The rolling picture is made on the first tap, at the dice's place, and reused for later rolls.
  if (!sprite) {
    auto& made = bg->emplace<Image>(frames.front());
    made.set_position(dice.position());
    made.set_order(dice.order());
    sprite = made;
  }
  sprite->set_visible(true);
  // Runs when the roll ends. The dice is held by handle and tested, as is the name box, because
  // either may be gone by then.
  const auto settle = [this, face = Handle<>(dice)] {
    if (auto* shown = dynamic_cast<Image*>(face.get())) {
      shown->set_picture(dice_face(roll()));
      shown->set_visible(true);
    }
    if (guestName) guestName->set_value(random_nickname());
    fit_name_font();
    updata_text();
  };
  // Two turns at 0.1 seconds a frame: ten frames, for example, would roll for 2 seconds. The
  // running action is kept so that `drop_widgets` can stop it before `settle` is reached.
  action = sprite->run(act::sequence(
      {act::repeat(kDiceTurns, act::animate(frames, kDiceFrame)), act::hide(), act::call(settle)}));
}

void LoginPlayInfo::finish() {
  if (!guestName) return;
  UserInfoTable& record = UserInfo();
  record.userName = guestName->value();
  if (record.userName.empty()) {
    the<UIShowString>().show_only(std::string(String_table(Text::Str_login_namenil)));
    // An empty name ends here: nothing is sent and the panel stays open for another try.
    return;
  }
  // The save shows the wait indicator and hides it at the reply; without one it goes on its own.
  the<UserInfoUtil>().saveMyInfo([] {
    auto& login = the<LoginScene>();
    login.init_data();
    login.start_game_socket();
    services().store().set_bool(kFirstKey, true);
  });
}

void LoginPlayInfo::hide() {
  // `remove_fun` does the same clean-up, and a second pass does no harm: it only clears handles
  // that are already empty.
  drop_widgets();
  close();
}

void LoginPlayInfo::remove_fun() { drop_widgets(); }

void LoginPlayInfo::drop_widgets() {
  // Stopped before the handles are cleared, so that no roll finishes on a panel that is being
  // taken down.
  action.stop();
  guestName = nullptr;
  measure_ = nullptr;
  sprite = nullptr;
}

}  // namespace zerov
