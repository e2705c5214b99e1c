// The action bar and the betting arithmetic.

#include <fmt/core.h>

#include <array>
#include <cmath>
#include <functional>

#include "core/logging.h"
#include "core/text_util.h"
#include "core/texts.h"
#include "core/util.h"
#include "engine/action.h"
#include "engine/button.h"
#include "engine/image.h"
#include "engine/label.h"
#include "engine/layout.h"
#include "engine/log.h"
#include "engine/skeleton.h"
#include "engine/slider.h"
#include "engine/stage.h"
#include "game.pb.h"
#include "net/cmd.h"
#include "net/net.h"
#include "table/betting.h"
#include "table/ui_guide_scene.h"
#include "table/ui_player.h"
#include "table/ui_room_scene.h"

namespace zerov {
namespace {

// The bar comes in from the right edge of its parent and leaves through the bottom, so the two
// times cover different paths.
constexpr Seconds kBarSlideIn = 0.1;
constexpr Seconds kBarSlideOut = 0.2;
/// The fold button's place in the bar: beside the call or check button, or, with all-in the only
/// other choice, next to it.
constexpr double kFoldX = 212;
constexpr double kLonelyFoldX = 392;
constexpr char kAllInEffect[] = "allineffect";
constexpr char kAllInEffectFile[] = "res/effect/allineffect/allineffect";
constexpr char kAllInMovement[] = "allin";
constexpr int kAllInEffectOrder = 100;

// The tutorial's marks: the arrow over the awaited button, which blinks, the frame on it, and the
// hint that rises on the raise panel.
constexpr Seconds kArrowFade = 1;
constexpr Seconds kArrowRest = 1;
// Measured from the button's position, not from its top edge.
constexpr double kArrowAbove = 70;
/// The tutorial's frame leaves this much room on either side of the awaited button.
constexpr double kFrameMargin = 8;
constexpr char kPushHint[] = "res/temp/push_button.png";
constexpr Vec2 kPushHintAt{75, 80};
constexpr double kPushHintRise = 150;
constexpr Seconds kPushHintTime = 1;
constexpr int kPushHintOrder = 50;

/// The bar's buttons, by action code 1 to 5.
constexpr std::array<const char*, 6> kButtons{"", "addcall", "call", "check", "allin", "giveup"};
// Each entry shares its index with `kBlindMultiples`: "x4_blind" at index 1 goes with the multiple
// 4.
constexpr std::array<const char*, 3> kBlindBets{"x3_blind", "x4_blind", "x5_blind"};
constexpr std::array<const char*, 3> kPotBets{"half_pot", "two_third_pot", "double_pot"};
constexpr std::array<int, 3> kBlindMultiples{3, 4, 5};

/// Sends the own action; out of the own turn (a tap on the bar on its way out) nothing.
void send_action(const UIRoomScene& table, Cmd cmd, std::optional<Chips> amount = std::nullopt) {
  // The bar stays visible while it slides out, so a late tap can still arrive here; the turn test
  // drops it.
  if (!table.own_turn()) return log_trace("an action tapped out of the own turn is not sent");
  if (amount && *amount < 0) return log_warning("an action of a negative amount is not sent");
  game message;
  message.set_cmd(static_cast<int>(cmd));
  // Fold, call and check pass no amount, so the field stays unset for them; an amount of 0 is
  // still written.
  if (amount) message.set_call_amount(*amount);
  the<net>().sendMsg(message);
}

/// Bright and touchable, or dim and untouchable.
void set_live(Node* node, bool live) {
  // Callers hand over the result of a child lookup unchecked, so a button absent from the layout
  // is tolerated here.
  if (!node) return;
  if (auto* button = dynamic_cast<Button*>(node)) button->set_enabled(live);
  node->set_touch_enabled(live);
}

/// Where the bar stands when it is up; read from the layout the first time.
struct Home {
  Handle<> node;
  Vec2 at;
};

Vec2 home_of(Node& bar) {
  static Home home;
  // The place is remembered per bar node: a different bar, as after the panel is rebuilt, is
  // measured anew. The first call for a bar must come before anything moves it, which is why
  // showing and hiding both ask for the home before their first move.
  if (home.node.get() != &bar) home = {bar, bar.position()};
  return home.at;
}

/// Enables the quick bets that lie between the least raise and the stack; with any, the panel
/// shows and takes the place of call, check and fold.
void show_quick_bets(UIRoomScene& table, std::string_view panel_name,
                     std::span<const char* const> buttons, std::span<const Chips> amounts,
                     const std::function<std::string(std::size_t)>& label) {
  const UIPlayer* own = table.own_player();
  if (!own || !table.speak_statu_widget) return;
  Node* panel = table.speak_statu_widget->get_child(panel_name);
  if (!panel) return;
  bool any = false;
  // Each button is judged on its own, so the panel can show with some bets dim. `min_rasie_chip`
  // must already hold this turn's value, which `btn_raise_touch` sets before it calls the
  // shortcuts.
  for (std::size_t i = 0; i < buttons.size() && i < amounts.size(); ++i) {
    Node* button = panel->get_child(buttons[i]);
    const bool allowed = quick_bet_allowed(amounts[i], table.min_rasie_chip, own->get_chip());
    set_live(button, allowed);
    if (button) set_text_in_custom_font(button->get_child("label"), label(i));
    any = any || allowed;
  }
  // With no bet allowed, call, check and fold stay as they were, since the loop that hides them is
  // not reached.
  if (!any) return panel->set_visible(false);
  panel->set_visible(true);
  // They are made untouchable as well as invisible; the next `show_speakstatu_btn` brings back
  // those its list allows.
  for (const int code : {UIRoomScene::Call, UIRoomScene::Check, UIRoomScene::Flod}) {
    Node* button = table.speak_statu_widget->get_child(kButtons[code]);
    set_live(button, false);
    if (button) button->set_visible(false);
  }
}

/// Shows or hides the tutorial's arrow and frame at the place of the awaited button.
void mark_awaited(Node& bar, int code, bool shown) {
  Node* arrow = bar.get_child("jiantou");
  Node* frame = bar.get_child("frame");
  // Code 0 names no button, so `mark_awaited(bar, 0, false)` simply hides both marks.
  Node* button = code ? bar.get_child(kButtons[code]) : nullptr;
  for (Node* mark : {arrow, frame}) {
    if (mark) mark->set_visible(shown && button);
  }
  if (!shown || !button || !arrow || !frame) return;
  const Vec2 at = button->position();
  frame->set_position(at);
  // Round the button, whatever its width: the all-in button stands at the window's edge.
  frame->set_size({button->size().width + 2 * kFrameMargin, frame->size().height});
  arrow->set_position({at.x, at.y + kArrowAbove});
  // The blink loops forever, so the old one is stopped before a new one starts, and the opacity is
  // restored because the old one may have stopped half faded. One round takes 3 seconds: out, in,
  // rest.
  arrow->stop_actions();
  arrow->set_opacity(255);
  arrow->run(act::forever(act::sequence(
      {act::fade_out(kArrowFade), act::fade_in(kArrowFade), act::delay(kArrowRest)})));
}

}  // namespace

// Showing and hiding

void UIRoomScene::show_speakstatu_btn(std::span<const int> list) {
  if (!speak_statu_widget) return;
  Node& bar = *speak_statu_widget;
  const Vec2 home = home_of(bar);
  bar.set_visible(true);
  if (Node* raise = bar.get_child("raise_widget")) {
    raise->set_visible(false);
    // The effect's presence marks the all-in state as already announced, so it must go before a
    // new turn.
    raise->remove_child(kAllInEffect);
  }
  // A slide-out still running ends by hiding the bar; left alone, it would hide the bar again in
  // the middle of the new turn.
  bar.stop_actions();
  const double beyond = bar.parent() ? bar.parent()->size().width : home.x;
  // Puts the bar's left edge on the parent's right edge, whatever the anchor. With a parent 1280
  // wide and a bar 600 wide anchored at 0.5, x is 1280 + 300 = 1580.
  bar.set_position({beyond + bar.size().width * bar.anchor().x, home.y});
  bar.run(act::move_to(kBarSlideIn, home));
  for (const char* quick : {"shortcut_select1", "shortcut_select2"}) {
    if (Node* panel = bar.get_child(quick)) panel->set_visible(false);
  }

  // Everything is switched off first, so the list below only has to switch on, and nothing stays
  // from the last turn or from the quick bets, which hide call, check and fold.
  for (int code = Raise; code <= Flod; ++code) {
    Node* button = bar.get_child(kButtons[code]);
    set_live(button, false);
    if (button) button->set_visible(false);
  }
  set_text_in_custom_font(bar.get_child("call.Label_9"), String_table(Text::ActionCall));
  for (const int code : list) {
    // The code indexes `kButtons`, so values outside 1 to 5 must not get further.
    if (code < Raise || code > Flod) continue;
    Node* button = bar.get_child(kButtons[code]);
    set_live(button, true);
    if (button) button->set_visible(true);
    if (code == Call) {
      const UIPlayer* own = own_player();
      // Without an own seat widget the own street bet counts as 0.
      const Chips owed =
          call_label_amount(round_chip, own ? own->get_round_chip() : 0, b_blind_chip);
      set_text_in_custom_font(
          bar.get_child("call.Label_9"),
          fmt::format("{} {}", String_table(Text::ActionCall), conventNumToStingWith2(owed).text));
    }
  }
  const bool raise = btn_can_do(list, Raise);
  const bool all_in = btn_can_do(list, AllIn);
  // Raise and all-in share a place; the slider brings the all-in button when it reaches the stack.
  if (raise && all_in) {
    // Only hidden, not disabled: the button stays live, so it takes a tap as soon as
    // `updata_slider_widget` makes it visible.
    if (Node* button = bar.get_child(kButtons[AllIn])) button->set_visible(false);
  }
  if (Node* fold = bar.get_child(kButtons[Flod])) {
    // For example, the list {4, 5} puts fold at 392, while {2, 4, 5} leaves it at 212 beside the
    // call button.
    const bool lonely = all_in && !btn_can_do(list, Call) && !btn_can_do(list, Check);
    fold->set_x(lonely ? kLonelyFoldX : kFoldX);
  }
  if (is_guide) mark_awaited(bar, UIGuideScene::expected_button(round_num), true);
}

void UIRoomScene::hide_speakstatu_btn() {
  if (!speak_statu_widget) return;
  Node& bar = *speak_statu_widget;
  const Vec2 home = home_of(bar);
  if (Node* raise = bar.get_child("raise_widget")) raise->remove_child(kAllInEffect);
  bar.stop_actions();
  // A bar already hidden, as after a raise was sent, needs no slide.
  if (!bar.visible()) return;
  // The height at which the bar's top edge meets the parent's bottom: a bar 100 high anchored at
  // 0.5 goes to y = -50.
  const double below = -bar.size().height * (1 - bar.anchor().y);
  bar.run(act::sequence({act::move_to(kBarSlideOut, {home.x, below}), act::hide()}));
}

// The five taps

void UIRoomScene::btn_flod_touch() {
  // Closes open overlays first, raise controls included. In the tutorial a fold does nothing more.
  back_touch();
  if (!is_guide) send_action(*this, Cmd::Fold);
}

void UIRoomScene::btn_call_touch() {
  back_touch();
  if (!is_guide) return send_action(*this, Cmd::Call);
  // The tutorial awaits a call before the flop and, of one big blind, on the turn.
  constexpr int kPreFlop = 1;
  constexpr int kTurn = 3;
  if (!seat_id) return;
  // The tutorial takes no call through the server; its scene is told directly, and on the turn the
  // call is reported as a raise of one big blind. On other streets the tap has no effect beyond
  // closing the overlays.
  if (round_num == kPreFlop) the<UIGuideScene>().receiveCall(*seat_id);
  if (round_num == kTurn) the<UIGuideScene>().receiveRaise(*seat_id, b_blind_chip);
}

void UIRoomScene::btn_check_touch() {
  back_touch();
  if (!is_guide) return send_action(*this, Cmd::Check);
  constexpr int kFlop = 2;
  if (seat_id && round_num == kFlop) the<UIGuideScene>().receiveCheck(*seat_id);
}

void UIRoomScene::btn_allin_touch() {
  const UIPlayer* own = own_player();
  if (!is_guide) {
    // The amount is the whole remaining stack, not the raise chosen on the slider.
    send_action(*this, Cmd::AllIn, own ? own->get_chip() : 0);
  } else if (constexpr int kRiver = 4; seat_id && own && round_num == kRiver) {
    the<UIGuideScene>().receiveAllIn(*seat_id, own->get_chip());
  }
  if (speak_statu_widget) {
    if (Node* raise = speak_statu_widget->get_child("raise_widget")) raise->set_visible(false);
  }
}

// Works in two taps. The first opens the raise panel, with the slider at zero and the least raise
// chosen; the second, with the panel open, sends `cur_raise_num` and takes the bar away.
void UIRoomScene::btn_raise_touch() {
  constexpr int kRiver = 4;
  // The tutorial opens the panel on the river only, where it awaits an all-in; a second tap there
  // is ignored, so the player has to move the slider to the stack.
  if (is_guide && round_num != kRiver) return;
  if (!speak_statu_widget) return;
  _log("click raise!");
  Node* raise = speak_statu_widget->get_child("raise_widget");
  if (!raise) return;
  if (raise->visible()) {
    if (is_guide) return;
    if (cur_raise_num) {
      send_action(*this, Cmd::Raise, *cur_raise_num);
      _log("sender server raise!");
    }
    // The bar vanishes at once instead of sliding, and a slide still under way is stopped with it.
    speak_statu_widget->stop_actions();
    speak_statu_widget->set_visible(false);
    return;
  }

  raise->set_visible(true);
  // Brings the buttons in line with a slider at zero: raise visible, all-in hidden, the effect
  // gone.
  updata_slider_widget(None_multiple);
  if (is_guide && !raise->get_child("tips")) {
    auto& hint = raise->add(std::make_unique<Image>(kPushHint), kPushHintOrder);
    hint.set_name("tips");
    hint.set_position(kPushHintAt);
    // The hint climbs from y = 80 to 230 in one second, jumps back and repeats until the slider
    // reaches the stack, which removes it.
    hint.run(act::forever(
        act::sequence({act::move_to(kPushHintTime, {kPushHintAt.x, kPushHintAt.y + kPushHintRise}),
                       act::move_to(0, kPushHintAt)})));
  }
  const UIPlayer* own = own_player();
  const Chips stack = own ? own->get_chip() : 0;
  if (auto* slider = dynamic_cast<Slider*>(raise->get_child("slider"))) {
    slider->on_change([this](Slider& moved) { slider_event(moved); });
    slider->set_percent(0);
  }
  // Set after the slider is reset, so the least raise is what stands even if a slider event has
  // written another amount. It also has to precede the shortcuts, which test their bets against
  // it.
  min_rasie_chip = opening_raise(get_min_raise(), stack);
  cur_raise_num = min_rasie_chip;
  set_text_in_custom_font(raise->get_child("num_up.num"),
                          conventNumToStingWith2(min_rasie_chip).text);
  // Before the flop the quick bets are multiples of the big blind, from the flop on shares of the
  // pot.
  if (round_num < 2) {
    updata_shortcut1();
  } else {
    updata_shortcut2();
  }
}

Chips UIRoomScene::get_min_raise() const {
  const UIPlayer* own = own_player();
  // The result is what the player adds, not the new street bet. With a highest bet of 200, 50
  // already put in and a raise step of 100 it is 150 + 100 = 250, which brings the seat to 300.
  return min_raise(round_chip, own ? own->get_round_chip() : 0, round_raise_chip);
}

// The slider

void UIRoomScene::slider_event(Slider& slider) {
  const UIPlayer* own = own_player();
  if (!own) return;
  const Chips stack = own->get_chip();
  const int last = slider_positions(stack, min_rasie_chip, b_blind_chip);
  // The percentage snaps to the nearest whole position: with `last` 8, 40 percent gives 3.2 and so
  // position 3, and 45 percent gives 3.6 and so position 4.
  const int position = static_cast<int>(std::lround(slider.percent() / 100 * last));
  const SliderAmount amount = slider_amount(position, min_rasie_chip, b_blind_chip, stack);
  // This is the amount the next tap on the raise button sends, and the text below shows the same
  // value.
  cur_raise_num = amount.send;
  if (speak_statu_widget) {
    set_text_in_custom_font(speak_statu_widget->get_child("raise_widget.num_up.num"),
                            conventNumToStingWith2(amount.send).text);
  }
  updata_slider_widget(amount.all_in ? Allin_multiple : None_multiple);
}

void UIRoomScene::updata_slider_widget(raise_type state) {
  if (!speak_statu_widget) return;
  Node& bar = *speak_statu_widget;
  Node* raise_button = bar.get_child(kButtons[Raise]);
  Node* all_in_button = bar.get_child(kButtons[AllIn]);
  // The two buttons share a place, so exactly one of them is visible in either state.
  if (raise_button) raise_button->set_visible(state != Allin_multiple);
  if (all_in_button) all_in_button->set_visible(state == Allin_multiple);
  // Clears the tutorial's marks at every change; they return only when the slider stands at the
  // stack.
  mark_awaited(bar, 0, false);
  Node* panel = bar.get_child("raise_widget");
  if (!panel) return;
  if (is_guide && state == Allin_multiple) {
    mark_awaited(bar, AllIn, true);
    panel->remove_child("tips");
  }
  if (state != Allin_multiple) return panel->remove_child(kAllInEffect);
  // Slider events keep coming while it stands at the stack; the effect already there keeps sound
  // and animation from starting again. Moving below the stack removes it, so reaching the stack
  // anew plays both once more.
  if (panel->get_child(kAllInEffect)) return;
  play_sound_effect("res/sound/allin.ogg");
  // The effect file is registered before the skeleton is built from it by name.
  stage().layouts().register_skeleton(kAllInEffectFile);
  Skeleton& effect = panel->add(stage().layouts().skeleton(kAllInEffect), kAllInEffectOrder);
  effect.set_name(kAllInEffect);
  if (Node* label = panel->get_child("num_up")) effect.set_position(label->position());
  effect.play(kAllInMovement, {});
}

// Quick bets

void UIRoomScene::updata_shortcut1() {
  std::array<Chips, 3> amounts{};
  for (std::size_t i = 0; i < amounts.size(); ++i) {
    // The same calculation as in the tap handlers below, so the amount tested here is the one
    // sent.
    amounts[i] = blinds_bet(kBlindMultiples[i], b_blind_chip);
  }
  const auto label = [](std::size_t i) {
    return fmt::format("{} {}", kBlindMultiples[i], String_table(Text::BigBlindsLabel));
  };
  show_quick_bets(*this, "shortcut_select1", kBlindBets, amounts, label);
}

void UIRoomScene::updata_shortcut2() {
  // `all_chip` holds the street's bets as well as the pots, so the shares grow with each bet. The
  // third button, "double_pot", stands for `pot_bet`, and its label is the pot text with no
  // fraction.
  const std::array<Chips, 3> amounts{half_pot_bet(all_chip), two_third_pot_bet(all_chip),
                                     pot_bet(all_chip)};
  const auto label = [](std::size_t i) {
    constexpr std::array<const char*, 3> kShares{"1/2 ", "2/3 ", ""};
    return fmt::format("{}{}", kShares[i], String_table(Text::PotLabel));
  };
  show_quick_bets(*this, "shortcut_select2", kPotBets, amounts, label);
}

// The quick bets skip the slider and `cur_raise_num`: each works out its amount at the tap and
// sends it as a raise. In the tutorial they do nothing.
void UIRoomScene::x3_blind_touch() {
  if (!is_guide) send_action(*this, Cmd::Raise, blinds_bet(3, b_blind_chip));
}
void UIRoomScene::x4_blind_touch() {
  if (!is_guide) send_action(*this, Cmd::Raise, blinds_bet(4, b_blind_chip));
}
void UIRoomScene::x5_blind_touch() {
  if (!is_guide) send_action(*this, Cmd::Raise, blinds_bet(5, b_blind_chip));
}
void UIRoomScene::half_pot_touch() {
  if (!is_guide) send_action(*this, Cmd::Raise, half_pot_bet(all_chip));
}
void UIRoomScene::two_third_touch() {
  if (!is_guide) send_action(*this, Cmd::Raise, two_third_pot_bet(all_chip));
}
void UIRoomScene::double_pot_touch() {
  if (!is_guide) send_action(*this, Cmd::Raise, pot_bet(all_chip));
}

}  // namespace zerov
