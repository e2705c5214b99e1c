// The table's settings panel with the buy-in slider, and the panels the seats open.

#include "table/ui_setting.h"

#include <cmath>

#include "account/configuration.h"
#include "core/node_helpers.h"
#include "core/null_bk.h"
#include "core/scene.h"
#include "core/text_util.h"
#include "core/texts.h"
#include "core/ui.h"
#include "core/util.h"
#include "engine/action.h"
#include "engine/image.h"
#include "engine/label.h"
#include "engine/log.h"
#include "engine/slider.h"
#include "game.pb.h"
#include "net/cmd.h"
#include "net/net.h"
#include "table/ui_room_scene.h"

namespace zerov {
namespace {

// Turns the limits passed to show() into a slider of big-blind steps, and the chosen step into a
// sit-down or top-up message. show() stores its arguments before open(), because ctor() and
// build_buying() fill the widgets from those fields. build_buying() sets the step count and the
// label's start position, which slider_event() needs to place the label and to work out
// cur_take_chip, the amount btn_buy_touch() sends. The free functions hold the arithmetic and
// touch no panel state.
constexpr char kClick[] = "res/sound/onclick.ogg";
constexpr char kBoxPicture[] = "res/temp/head_information_box.png";
constexpr char kSwitchOn[] = "res/common/switch_on.png";
constexpr char kSwitchOff[] = "res/common/switch_off.png";
/// A top-up's minimum: the seated limits always start at one chip.
constexpr Chips kTopUpMinimum = 1;

}  // namespace

// The arithmetic

std::optional<int> buy_in_steps(Chips min, Chips max, Chips big_blind) {
  // The big blind is checked here because it is the divisor below.
  if (max - min <= 0 || big_blind <= 0) return std::nullopt;
  // Adding big_blind - 1 rounds up: from 200 to 1100 with a big blind of 200 gives 1099 / 200 = 5
  // steps, so the last one still reaches the maximum.
  return static_cast<int>((max - min + big_blind - 1) / big_blind);
}

Chips buy_in_amount(int step, Chips min, Chips max, Chips big_blind) {
  Chips amount = min + step * big_blind;
  // With a minimum of 1 and a big blind of 200, step 3 gives 600, not 601. Step 0 keeps the
  // minimum, so the amount there is 1 and not 0.
  if (step > 0 && min == kTopUpMinimum) amount = step * big_blind;
  // The rounded-up last step can overshoot: 200 + 5 * 200 is 1200, cut to a maximum of 1100.
  return std::min(amount, max);
}

std::pair<Chips, Chips> top_up_limits(const TopUpState& state) {
  const Chips free_balance = state.balance - (state.stack + state.bet);
  // Balance 5000, stack 1200, bet 300 and a room maximum of 2000 leave 3500 free but only 800 up
  // to the maximum, so the result is 1 to 800.
  const Chips maximum =
      state.max_chip == 0 ? free_balance : std::min(state.max_chip - state.stack, free_balance);
  // With both limits 0 the chosen amount stays 0, and btn_buy_touch() sends nothing.
  if (maximum <= 0) return {0, 0};
  return {1, maximum};
}

std::pair<Chips, Chips> buy_in_limits(Chips balance, Chips min_chip, Chips max_chip) {
  const Chips maximum = max_chip == 0 ? balance : std::min(max_chip, balance);
  // The maximum can be below the minimum: a balance of 150 at a minimum of 200 returns 200 and
  // 150, for which buy_in_steps() finds no range.
  return {min_chip, maximum};
}

// The panel

void UISetting::show(bool can_do_, std::optional<Chips> min, std::optional<Chips> max,
                     Chips balance, std::optional<int> seat) {
  if (is_up()) {
    log_trace("UISetting is already exist!");
    return;
  }
  // The handle is kept so that hide() can take down this same backdrop.
  null_bk_ = &the<null_bk>().show([this] { hide(); }, 1, 0);
  can_do = can_do_;
  min_chip = min;
  max_chip = max;
  cur_chip = balance;
  seat_id = seat;
  open();
  if (!back) return;
  // From just above the top edge down to the centre.
  moveCenter(back.get());
  const Vec2 centre = back->position();
  const Rect box = back->bounding_box();
  // Lifts the box until its bottom edge meets the top of the screen: at height 720, with the
  // centre at 360 and the bottom edge at 160, y becomes 920.
  back->set_y(centre.y + screenSize().height - box.origin.y);
  back->run(act::move_to(kSlideIn, centre, Ease::Out));
}

void UISetting::ctor(Node& panel) {
  back = panel.get_child("back");
  if (auto* box = dynamic_cast<Image*>(back.get())) box->set_picture(kBoxPicture);
  set_text_in_custom_font(panel.get_child("back.title"), String_table(Text::TableSettingsTitle));
  set_text_in_custom_font(panel.get_child("back.voice_text"), String_table(Text::Str_voice));
  set_text_in_custom_font(panel.get_child("back.vibration_text"),
                          String_table(Text::Str_vibration));
  draw_switch(panel.get_child("back.voice_image.btn_music"), the<configuration>().sound());
  draw_switch(panel.get_child("back.vibration.btn_vibration"), the<configuration>().vibration());
  set_touch_end(panel.get_child("back.voice_image"), [this](Node&) { btn_voice_touch(); });
  set_touch_end(panel.get_child("back.vibration"), [this](Node&) { btn_vibration_touch(); });
  // Holds until the slider first moves, so buying at once takes the minimum.
  cur_take_chip = min_chip.value_or(0);
  if (Node* buying = panel.get_child("back.buy")) buying->set_visible(can_do);
  if (can_do) build_buying(panel);
  set_touch_end(panel.get_child("back.close"), [this](Node&) { close_touch(); });
  set_text_in_custom_font(panel.get_child("back.buy.cur_chip"), NumToString(cur_chip));
}

void UISetting::build_buying(Node& panel) {
  const Chips min = min_chip.value_or(0);
  const Chips max = max_chip.value_or(0);
  // The fallback also keeps steps above zero, since slider_event() divides by it.
  steps = buy_in_steps(min, max, the<UIRoomScene>().b_blind_chip).value_or(kLayoutSteps);
  set_text_in_custom_font(panel.get_child("back.buy.caption"),
                          String_table(Text::BuyInSliderCaption));
  set_text_in_custom_font(panel.get_child("back.buy.btn_buy.label"), String_table(Text::BuyWord));
  set_text_in_custom_font(panel.get_child("back.buy.max_chip"), NumToString(max));
  set_text_in_custom_font(panel.get_child("back.buy.min_chip"), NumToString(min));
  slider = dynamic_cast<Slider*>(panel.get_child("back.buy.chip_slider"));
  if (slider) {
    slider->set_percent(0);
    slider->on_change([this](Slider& moved) { slider_event(moved); });
    // The amount label starts over the thumb at its left end.
    if (Node* label = panel.get_child("back.buy.slider_num")) {
      label->set_x(slider->position().x - slider->size().width / 2);
    }
  }
  if (Node* label = panel.get_child("back.buy.slider_num")) {
    set_text_in_custom_font(label->get_child("num"), NumToString(min));
    // Read after the label has moved to the slider's left end, as slider_event() measures from
    // here.
    start_posx = label->position().x;
    start_posy = label->position().y;
  }
  set_touch_end(panel.get_child("back.buy.btn_buy"), [this](Node&) { btn_buy_touch(); });
}

void UISetting::draw_switch(Node* knob, bool on) {
  if (auto* image = dynamic_cast<Image*>(knob)) image->set_picture(on ? kSwitchOn : kSwitchOff);
}

int UISetting::slider_step(const Slider& moved) const {
  // Rounds to the nearest step: 37 percent of 5 steps is 1.85, so step 2.
  return static_cast<int>(std::lround(moved.percent() / 100 * steps));
}

void UISetting::slider_event(Slider& moved) {
  if (!_panel) return;
  const int step = slider_step(moved);
  if (Node* label = _panel->get_child("back.buy.slider_num")) {
    // The cast avoids integer division. The label jumps by whole steps: step 2 of 5 on a slider
    // 300 wide puts it 120 to the right.
    label->set_x(start_posx + static_cast<double>(step) / steps * moved.size().width);
    label->set_y(start_posy);
    cur_take_chip = buy_in_amount(step, min_chip.value_or(0), max_chip.value_or(0),
                                  the<UIRoomScene>().b_blind_chip);
    set_text_in_custom_font(label->get_child("num"), NumToString(cur_take_chip));
  }
}

void UISetting::btn_buy_touch() {
  uMengUser("play_setting_addchipnum");
  if (cur_take_chip > 0) {
    game message;
    if (seat_id) {
      message.set_cmd(static_cast<int>(Cmd::SitDown));
      message.set_index(*seat_id);
      // An amount of 1000 at a minimum of 200 is sent as 800, while a top-up sends its amount
      // whole.
      message.set_value(sit_down_value(cur_take_chip, min_chip.value_or(0)));
    } else {
      message.set_cmd(static_cast<int>(Cmd::AddChip));
      message.set_value(cur_take_chip);
    }
    the<net>().sendMsg(message);
  }
  hide();
}

void UISetting::btn_voice_touch() {
  auto& settings = the<configuration>();
  settings.set_sound(!settings.sound());
  if (_panel) draw_switch(_panel->get_child("back.voice_image.btn_music"), settings.sound());
  // The table plays no music; switching on must not start the lobby's.
  if (settings.sound()) stop_bk_sound();
}

void UISetting::btn_vibration_touch() {
  auto& settings = the<configuration>();
  settings.set_vibration(!settings.vibration());
  if (_panel) draw_switch(_panel->get_child("back.vibration.btn_vibration"), settings.vibration());
}

void UISetting::hide() {
  // The backdrop, the close button and a purchase all end here, so a repeated call must not close
  // or click twice.
  if (!is_up()) {
    log_trace("UISetting is already hide!");
    return;
  }
  close();
  play_sound_effect(kClick);
  if (null_bk_) the<null_bk>().hide(null_bk_.get());
  null_bk_ = nullptr;
}

// Owed to a later step

}  // namespace zerov
