// Pre-actions and showing the own cards.

#include <fmt/core.h>

#include <array>

#include "core/node_helpers.h"
#include "core/text_util.h"
#include "core/texts.h"
#include "core/util.h"
#include "engine/button.h"
#include "engine/label.h"
#include "game.pb.h"
#include "net/cmd.h"
#include "net/net.h"
#include "table/betting.h"
#include "table/seats.h"
#include "table/ui_player.h"
#include "table/ui_room_scene.h"

namespace zerov {
namespace {

// Lets the player choose an action before the own turn, plays it when the turn comes, and handles
// showing the own cards between hands. Each toggle sets a flag on the scene, and choosing one
// clears the others. As the bets change, updata_prespeakstatu_btn swaps the toggles on offer and
// drops or converts a choice that no longer fits. At the own turn schedule_pre_speakstatu turns
// the flag into a button press and clears it, or opens the action bar. The choice to show cards
// has a flag of its own, which game_over reads.
constexpr Seconds kPanelSlideIn = 0.1;
/// The panel shows while more than two players of the hand can still act.
constexpr int kFewestActing = 3;
constexpr Color kShownGreen{0, 255, 0};

/// The toggles of the panel, in the order of the flags.
enum Toggle : std::size_t { CheckFold, CheckOnly, CallAny, CallNum, FoldOnly };
// This list, the Toggle values and the events in bind_pre_actions are matched by index, so a
// change of order has to be made in all three.
constexpr std::array<const char*, 5> kToggles{"btn_precheckflod", "btn_precheck", "btn_prerasie",
                                              "btn_precallnum", "btn_preflod"};

// Null when the panel is gone or holds no check box of that name, so callers test the result.
CheckBox* toggle(const UIRoomScene& table, Toggle which) {
  if (!table.pre_speak_statu_widget) return nullptr;
  return dynamic_cast<CheckBox*>(table.pre_speak_statu_widget->get_child(kToggles[which]));
}

void set_toggle_text(CheckBox* box, std::string_view text) {
  if (!box) return;
  if (auto* label = dynamic_cast<Label*>(box->get_child("label"))) {
    label->set_text(text);
    set_custom_font(label);
  }
}

/// Where the panel stands when it is up; read from the layout the first time.
Vec2 home_of(Node& panel) {
  static Handle<> node;
  static Vec2 at;
  // The place is kept because hiding can stop the panel in mid-slide, and reading its position
  // again then would move its home. A rebuilt panel is a different node and is read afresh, which
  // must happen before it is first moved.
  if (node.get() != &panel) {
    node = panel;
    at = panel.position();
  }
  return at;
}

/// Sends the toggles' events to the table; binding again replaces the listeners.
void bind_pre_actions(UIRoomScene& table) {
  const std::array<void (UIRoomScene::*)(bool), 5> events{
      &UIRoomScene::precheckflod_event, &UIRoomScene::precheck_event,
      &UIRoomScene::preanyrasie_event, &UIRoomScene::precallnum_event, &UIRoomScene::preflod_event};
  for (std::size_t i = 0; i < kToggles.size(); ++i) {
    if (CheckBox* box = toggle(table, static_cast<Toggle>(i))) {
      // The member pointer is copied into the listener because the array is gone by the time a
      // toggle changes.
      box->on_change(
          [&table, event = events[i]](CheckBox& changed) { (table.*event)(changed.selected()); });
    }
  }
}

/// A toggle chosen clears the others; unchosen, it clears its own flag.
void choose_pre_action(UIRoomScene& table, bool& flag, bool selected, std::size_t which) {
  table.back_touch();
  if (!selected) {
    flag = false;
    return;
  }
  for (std::size_t i = 0; i < kToggles.size(); ++i) {
    if (i == which) continue;
    if (CheckBox* box = toggle(table, static_cast<Toggle>(i))) box->set_selected(false);
  }
  table.is_pre_checkflod = table.is_pre_check = table.is_pre_callany = false;
  table.is_pre_callnum = table.is_pre_flod = false;
  // Set last, since the lines above clear all five flags, this one included.
  flag = true;
}

}  // namespace

// Showing

void UIRoomScene::show_prespeakstatu_btn() {
  UIPlayer* own = own_player();
  if (is_guide || is_stand || !own || !pre_speak_statu_widget) return;
  const auto can_act = [](const UIPlayer& player) {
    return !player.get_is_flod() && !player.get_AllIn() && !player.get_sng_out();
  };
  int acting = 0;
  for (const auto& [position, seat] : bein_player_list) {
    const auto found = sit_player_list.find(seat);
    // A seat without a widget is not counted as able to act.
    if (found != sit_player_list.end() && found->second && can_act(*found->second)) ++acting;
  }
  // The own seat is among those counted. With three seats in the hand and one of them all in, two
  // can still act and the panel stays away.
  if (acting < kFewestActing || own->get_statu() != kStatusPlaying || !can_act(*own)) return;
  if (own_turn()) return;  // the action bar holds the corner

  // The two bars share the corner: an action bar still on its way out goes at once.
  if (speak_statu_widget) {
    speak_statu_widget->stop_actions();
    speak_statu_widget->set_visible(false);
  }
  Node& panel = *pre_speak_statu_widget;
  const Vec2 home = home_of(panel);
  bind_pre_actions(*this);
  for (std::size_t i = 0; i < kToggles.size(); ++i) {
    if (Node* box = panel.get_child(kToggles[i])) box->set_touch_enabled(true);
  }
  // A panel already up is not slid in again, but its listeners and touch have been renewed by now.
  if (panel.visible()) return;
  const double beyond = panel.parent() ? panel.parent()->size().width : home.x;
  panel.stop_actions();
  // Puts the panel's left edge on the parent's right edge. With a parent 1280 wide, a panel 400
  // wide and an anchor of 0.5, x is 1480 and the panel spans 1280 to 1680.
  panel.set_position({beyond + panel.size().width * panel.anchor().x, home.y});
  panel.set_visible(true);
  panel.run(act::move_to(kPanelSlideIn, home));
}

void UIRoomScene::hide_prespeakstatu_btn() {
  if (!pre_speak_statu_widget) return;
  // Touch is switched off as well as the view; show_prespeakstatu_btn switches it on again for
  // each toggle.
  for (const char* name : kToggles) {
    if (Node* box = pre_speak_statu_widget->get_child(name)) box->set_touch_enabled(false);
  }
  pre_speak_statu_widget->stop_actions();
  pre_speak_statu_widget->set_visible(false);
}

void UIRoomScene::updata_prespeakstatu_btn() {
  UIPlayer* own = own_player();
  if (is_stand || !own) return;
  const Chips owed = call_amount(round_chip, own->get_round_chip());
  const bool to_call = owed > 0;
  const auto show = [this](Toggle which, bool visible) {
    if (CheckBox* box = toggle(*this, which)) box->set_visible(visible);
  };
  // With nothing to call, the panel offers check or fold, check, and call any; with something to
  // call, it offers call any, the fixed call, and fold.
  show(CheckFold, !to_call);
  show(CheckOnly, !to_call);
  show(CallAny, true);
  show(CallNum, to_call);
  show(FoldOnly, to_call);
  set_toggle_text(toggle(*this, CheckFold), fmt::format("{}/{}", String_table(Text::ActionCheck),
                                                        String_table(Text::ActionFold)));
  set_toggle_text(toggle(*this, CheckOnly), String_table(Text::ActionCheck));
  set_toggle_text(toggle(*this, CallAny), String_table(Text::PreCallAny));
  set_toggle_text(toggle(*this, FoldOnly), String_table(Text::ActionFold));
  // The conversions below matter only when a bet has to be answered; without one the choice stands
  // and cur_precall_num keeps its value.
  if (!to_call) return;

  const Chips shown = precall_label_amount(owed, own->get_chip());
  set_toggle_text(toggle(*this, CallNum), fmt::format("{} {}", String_table(Text::ActionCall),
                                                      conventNumToStingWith2(shown).text));
  if (is_pre_checkflod) {
    // Check or fold turns into fold once there is something to call.
    reset_prespeakstatu();
    is_pre_flod = true;
    if (CheckBox* box = toggle(*this, FoldOnly)) box->set_selected(true);
  }
  // The fixed call holds only for the amount it was chosen at: picked at 200, it is dropped when a
  // raise makes it 600. Call any survives the raise.
  if (is_pre_callnum && owed != cur_precall_num) {
    is_pre_callnum = false;
    if (CheckBox* box = toggle(*this, CallNum)) box->set_selected(false);
  }
  // A plain check cannot answer a bet and, unlike check or fold, has no fallback, so it is simply
  // dropped.
  if (is_pre_check) {
    is_pre_check = false;
    if (CheckBox* box = toggle(*this, CheckOnly)) box->set_selected(false);
  }
  // Stored after the comparison above, so that the next update can tell whether the amount has
  // moved.
  cur_precall_num = owed;
}

void UIRoomScene::reset_prespeakstatu() {
  reset_btn_prespeakstatu();
  cur_precall_num = 0;
  is_pre_checkflod = is_pre_check = is_pre_callany = is_pre_callnum = is_pre_flod = false;
}

void UIRoomScene::reset_btn_prespeakstatu() {
  for (std::size_t i = 0; i < kToggles.size(); ++i) {
    if (CheckBox* box = toggle(*this, static_cast<Toggle>(i))) box->set_selected(false);
  }
}

// Choosing: one choice at most

void UIRoomScene::precheckflod_event(bool selected) {
  choose_pre_action(*this, is_pre_checkflod, selected, CheckFold);
}
void UIRoomScene::precheck_event(bool selected) {
  choose_pre_action(*this, is_pre_check, selected, CheckOnly);
}
void UIRoomScene::preanyrasie_event(bool selected) {
  choose_pre_action(*this, is_pre_callany, selected, CallAny);
}
void UIRoomScene::precallnum_event(bool selected) {
  choose_pre_action(*this, is_pre_callnum, selected, CallNum);
}
void UIRoomScene::preflod_event(bool selected) {
  choose_pre_action(*this, is_pre_flod, selected, FoldOnly);
}

// Playing the choice at the own turn

void UIRoomScene::schedule_pre_speakstatu(Seconds dt) {
  // When the turn has already passed, the timer ends without playing anything, and the flags are
  // left as they are.
  if (!own_turn()) return _schedule_pre_speakstatu.reset();
  pre_speakstatu_time += dt;
  const bool can_check = btn_can_do(button_list, Check);
  // Used when the choice does not fit the buttons on offer: the decision goes back to the player
  // through the action bar.
  const auto bar_instead = [this] {
    show_speakstatu_btn(button_list);
    hide_prespeakstatu_btn();
  };
  if (is_pre_checkflod) {
    can_check ? btn_check_touch() : btn_flod_touch();
  } else if (is_pre_flod) {
    btn_flod_touch();
  } else if (is_pre_check) {
    can_check ? btn_check_touch() : bar_instead();
  } else if (is_pre_callnum) {
    btn_call_touch();
  } else if (is_pre_callany) {
    // Takes the cheapest way to stay in: check, then call. All in stands for the call only when
    // neither call nor raise is offered; if raise is offered, the player decides.
    if (can_check) {
      btn_check_touch();
    } else if (btn_can_do(button_list, Call)) {
      btn_call_touch();
    } else if (btn_can_do(button_list, AllIn) && !btn_can_do(button_list, Raise)) {
      btn_allin_touch();
    } else {
      bar_instead();
    }
  }
  // A choice is good for one turn: the timer and the flags go together, so nothing is played again
  // at the next one.
  _schedule_pre_speakstatu.reset();
  reset_prespeakstatu();
}

// Showing the own cards

void UIRoomScene::show_btn_pre_showcard(bool visible) {
  if (!is_up()) return;
  auto* box = dynamic_cast<CheckBox*>(_panel->get_child("check_show_card"));
  if (!box) return;
  box->on_change([this](CheckBox& changed) { preshowcard_event(changed.selected()); });
  set_toggle_text(box, String_table(Text::ShowCards));
  box->set_visible(visible);
}

void UIRoomScene::show_btn_showcard(bool visible) {
  if (!is_up()) return;
  auto* button = dynamic_cast<Button*>(_panel->get_child("btn_show_card"));
  if (!button) return;
  set_touch_end(button, [this](Node&) { btn_show_card_touch(); });
  button->set_title(String_table(Text::ShowCards));
  button->set_visible(visible);
}

void UIRoomScene::preshowcard_event(bool selected) {
  back_touch();
  is_pre_showcard = selected;
}

// Only sends the request. The cards open and the button goes away when show_card receives a
// message for the own seat.
void UIRoomScene::btn_show_card_touch() {
  game message;
  message.set_cmd(static_cast<int>(Cmd::ShowCard));
  the<net>().sendMsg(message);
}

void UIRoomScene::reset_showcard() {
  if (is_up()) {
    if (auto* box = dynamic_cast<CheckBox*>(_panel->get_child("check_show_card"))) {
      box->set_selected(false);
      box->set_visible(false);
    }
    if (Node* button = _panel->get_child("btn_show_card")) button->set_visible(false);
  }
  // Cleared even when the table is not up, so the choice cannot carry over into a later hand.
  is_pre_showcard = false;
}

void UIRoomScene::show_card(const game& msg) {
  // Cards are shown between hands: one that comes once the next hand runs belongs to the last.
  if (is_game) return;
  const auto found = sit_player_list.find(msg.index());
  if (found != sit_player_list.end() && found->second) {
    const std::vector<int> codes(msg.back_card().begin(), msg.back_card().end());
    const std::vector<CardRecord> cards = revent_cards(codes);
    // At most two cards are opened, at places 1 and 2, however many the message holds.
    for (std::size_t i = 0; i < cards.size() && i < 2; ++i) {
      found->second->add_open_card(cards[i].num, cards[i].suit, static_cast<int>(i) + 1);
    }
    found->second->set_statu_text(std::string(String_table(Text::ShowCards)), kShownGreen);
  }
  // For a spectator seat_id is empty, and an empty optional never equals a seat number.
  if (seat_id == msg.index()) show_btn_showcard(false);
}

}  // namespace zerov
