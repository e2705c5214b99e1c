// The table menu, the chart, chat and settings buttons, and leaving the table.

#include <array>

#include "RequestData.pb.h"
#include "account/user_info.h"
#include "core/node_helpers.h"
#include "core/scene.h"
#include "core/texts.h"
#include "core/ui.h"
#include "core/ui_common.h"
#include "core/util.h"
#include "engine/action.h"
#include "engine/label.h"
#include "game.pb.h"
#include "lobby/menu_scene.h"
#include "lobby/ui_room_list.h"
#include "net/cmd.h"
#include "net/http_util.h"
#include "net/net.h"
#include "table/guide_reward.h"
#include "table/seats.h"
#include "table/ui_chat.h"
#include "table/ui_guide_scene.h"
#include "table/ui_invite.h"
#include "table/ui_player.h"
#include "table/ui_room_scene.h"
#include "table/ui_setting.h"
#include "table/ui_wait_panel.h"

namespace zerov {
namespace {

constexpr char kClick[] = "res/sound/onclick.ogg";
constexpr Seconds kSlide = 0.2;
constexpr double kLit = 255;
constexpr double kDark = 0;
constexpr Color kEnabledLabel{255, 255, 255};
constexpr Color kDisabledLabel{127, 127, 127};
/// The menu entries and their labels.
constexpr char kChangeEntry[] = "Image_3.btn_change1";
constexpr char kStandUpEntry[] = "Image_3.btn_downandup1";
constexpr char kBackEntry[] = "Image_3.btn_backmain1";

/// Lights an entry while pressed; an entry without a node (the back key) has nothing to light.
void light_entry(Node* entry, bool on) {
  if (entry) entry->set_opacity(on ? kLit : kDark);
}

// A null entry is ignored, so the handlers can pass on the target of the back key unchecked. Only
// direct children that are labels change colour; pictures and deeper nodes keep theirs.
void enable(Node* entry, bool on) {
  if (!entry) return;
  entry->set_touch_enabled(on);
  for (const auto& child : entry->children()) {
    if (dynamic_cast<Label*>(child.get())) child->set_color(on ? kEnabledLabel : kDisabledLabel);
  }
}

std::string text(Text id) { return std::string(String_table(id)); }

}  // namespace

// The overlays

void UIRoomScene::back_touch() {
  const Size screen = screenSize();
  if (patterns && patterns->visible()) {
    // Drops a slide still running, so that its move and its late hide cannot work against the new
    // one. The chart counts as visible until the slide ends, because the hide comes last in the
    // sequence.
    patterns->stop_actions();
    patterns->run(act::sequence({act::move_to(kSlide, {0, screen.height / 2}), act::hide()}));
  }
  if (menu && menu->visible()) {
    menu->stop_actions();
    // The move is relative: a call during the slide sends the menu a full height up from wherever
    // it then is. Opening therefore sets the position afresh instead of relying on where the menu
    // stopped.
    menu->run(act::sequence({act::move_by(kSlide, {0, menu->size().height}), act::hide()}));
  }
  if (_panel) {
    if (Node* chat = MainScene().isChild("UIChat")) chat->set_visible(false);
    the<UIInvite>().hide();
  }
  // The bar is rebuilt only in the own turn: on its way out it holds the next seat's buttons.
  if (is_guide || !own_turn() || !speak_statu_widget || !speak_statu_widget->visible()) return;
  for (const char* row : {"shortcut_select1", "shortcut_select2"}) {
    Node* quick = speak_statu_widget->get_child(row);
    // One visible row is enough. The bar is built again from the action codes that
    // player_start_speak kept for this turn, and the return ends the search.
    if (quick && quick->visible()) return show_speakstatu_btn(button_list);
  }
}

void UIRoomScene::btn_unfold_touch() {
  play_sound_effect(kClick);
  // A menu still sliding out also counts as open, so a second press during the slide does not
  // bring it back.
  const bool was_open = menu && menu->visible();
  back_touch();
  if (!menu || !_panel || was_open) return;
  const double top = screenSize().height;
  menu->stop_actions();
  menu->set_anchor({0, 1});
  menu->set_pin({0, 1});
  // With the anchor at the top left corner, a menu 300 wide starts at x = -300, just outside the
  // left edge, and slides to 0. It leaves through the top instead.
  menu->set_position({-menu->size().width, top});
  menu->set_visible(true);
  menu->run(act::move_to(kSlide, {0, top}));
  // Each opening binds the entries anew. This also makes those usable again that a handler
  // disabled on release, and fits them to the present state of the table.
  const auto bind = [this](const char* path, void (UIRoomScene::*handler)(const MenuEvent&),
                           bool enabled) {
    Node* entry = _panel->get_child(path);
    if (!entry) return;
    // The entry's own opacity serves as its pressed highlight. If it cascaded, the dark state set
    // next would make the labels inside invisible too.
    entry->set_cascade_opacity(false);
    light_entry(entry, false);
    entry->on_touch([this, handler](Node& node, const Touch& touch) {
      (this->*handler)({.target = &node, .name = touch.phase});
    });
    enable(entry, enabled);
  };
  bind(kBackEntry, &UIRoomScene::btn_backmain_touch, true);
  bind(kChangeEntry, &UIRoomScene::btn_change_touch, !is_guide && !is_sng);
  bind(kStandUpEntry, &UIRoomScene::btn_downandup_touch, !is_stand && !is_guide && !is_sng);
}

// Leaving

bool UIRoomScene::has_stake() const {
  // All conditions must hold together. A player who has folded, for example, has no stake even
  // while the hand runs on, and gets no question before going.
  const UIPlayer* own = seat_id ? own_player() : nullptr;
  return own && own->get_statu() == kStatusPlaying && !own->get_is_flod() &&
         own->get_all_chip() > 0 && is_game;
}

void UIRoomScene::confirm(Text message, Text keep, Text act, std::function<void()> action) {
  // The action is handed to the dialog and not run here, so a caller's lambda must not refer to
  // locals that end with the call.
  the<UICommon>().show(text(message), text(keep), text(act), {}, std::move(action));
}

void UIRoomScene::btn_backmain_touch(const MenuEvent& event) {
  if (finger_down(event.name)) return light_entry(event.target, true);
  if (event.name == Touch::Phase::Cancelled) return light_entry(event.target, false);
  // Blocks a second press while the first is being dealt with; the next opening of the menu
  // enables the entry again.
  enable(event.target, false);
  back_touch();
  const UIPlayer* own = seat_id ? own_player() : nullptr;
  const auto leave = [this] { click_back(false); };
  if (!own) {
    leave();
  } else if (is_sng && is_sng_over) {
    // A finished sit-and-go is left directly: the exit message, the advert call and the room
    // picker of click_back are all passed by.
    Scene::create(SceneType::Normal);
    the<MenuScene>().show(false);
  } else if (is_sng && is_sng_game) {
    // start_game sets is_sng_game at ordinary tables too, so the flag means something only
    // together with is_sng, as tested above.
    if (own->get_sng_out()) {
      leave();
    } else {
      confirm(Text::SngLeaveWhilePlayingQuestion, Text::SngCancelWord, Text::SngConfirmWord, leave);
    }
  } else if (is_sng) {
    confirm(Text::SngLeaveBeforeStartQuestion, Text::SngCancelWord, Text::SngConfirmWord, leave);
  } else if (is_guide && UserInfo().score != 1) {
    // With a score of 1 the tutorial falls through to the last branch and is left without a
    // question, since the stake question is kept for other tables.
    confirm(Text::GuideLeaveQuestion, Text::GuideLeaveCancel, Text::GuideLeaveConfirm,
            [this] { take_tutorial_reward(); });
  } else if (!is_guide && has_stake()) {
    confirm(Text::LeaveTableQuestion, Text::CancelWord, Text::ConfirmWord, leave);
  } else {
    leave();
  }
  light_entry(event.target, false);
}

void UIRoomScene::take_tutorial_reward() {
  // Leaving is passed on as a continuation of the claim; this method does not itself close the
  // table.
  the<UIGuideScene>().claim_reward(GuideEnd::SkippedOrLeft, [this] { click_back(false); });
}

void UIRoomScene::click_back(bool need_updata) {
  game message;
  message.set_cmd(static_cast<int>(Cmd::Exit));
  the<net>().sendMsg(message);
  for (auto& [seat, player] : sit_player_list) {
    if (player) player->remove();
  }
  showFullscreenAdv(UserInfo().show_adv);
  // Kept before the scene change, whose tear-down empties the table.
  const bool to_picker = retrun_room_list && retrun_room_level.has_value();
  // The fallback only fills the variable: the picker opens just when the level has a value.
  const int tier = retrun_room_level.value_or(UIRoomList::simple_room_id);
  Scene::create(SceneType::Normal);
  the<MenuScene>().show(need_updata);
  if (to_picker) the<UIRoomList>().show(tier);
}

// Changing table and standing up

void UIRoomScene::btn_change_touch(const MenuEvent& event) {
  if (finger_down(event.name)) return light_entry(event.target, true);
  if (event.name == Touch::Phase::Cancelled) return light_entry(event.target, false);
  enable(event.target, false);
  light_entry(event.target, false);
  back_touch();
  if (has_stake()) {
    return confirm(Text::ChangeTableQuestion, Text::CancelWord, Text::ConfirmWord,
                   [this] { click_change(); });
  }
  click_change();
}

void UIRoomScene::click_change() {
  // Unlike click_back, this sends no exit message itself; the wait panel is told through is_change
  // what it was opened for.
  Scene::create(SceneType::Normal);
  the<UIWaitPanel>().show({.is_change = true});
}

void UIRoomScene::btn_downandup_touch(const MenuEvent& event) {
  if (finger_down(event.name)) return light_entry(event.target, true);
  if (event.name == Touch::Phase::Cancelled) return light_entry(event.target, false);
  // Counts each release on the entry, also when the player then declines the question.
  uMengUser("play_standupnum");
  enable(event.target, false);
  if (!is_stand && seat_id) {
    const auto stand_up = [this] {
      // The question may be answered after the seat is gone, so the seat is tested again and its
      // number read only now; reading an empty optional would be undefined.
      if (!seat_id) return;
      game message;
      message.set_cmd(static_cast<int>(Cmd::StandUp));
      message.set_index(*seat_id);
      // This is only a request: neither seat_id nor is_stand changes here.
      the<net>().sendMsg(message);
    };
    if (has_stake()) {
      confirm(Text::StandUpQuestion, Text::CancelWord, Text::ConfirmWord, stand_up);
    } else {
      stand_up();
    }
  }
  back_touch();
  light_entry(event.target, false);
}

// The chart, chat and settings buttons

void UIRoomScene::btn_cardtype_touch() {
  play_sound_effect(kClick);
  uMengUser("play_invitationnum");
  // Open, or closing since `back_touch` below: either way it goes.
  const bool was_open = patterns && patterns->visible();
  back_touch();
  if (!patterns) return;
  const Vec2 rest{0, screenSize().height / 2};
  patterns->set_anchor({1, 0.5});
  patterns->set_pin({0, 0.5});
  // Also stops the slide out that back_touch has just begun for an open chart, which is why the
  // branch below has to start it again.
  patterns->stop_actions();
  if (was_open) {
    patterns->run(act::sequence({act::move_to(kSlide, rest), act::hide()}));
    return;
  }
  patterns->set_position(rest);
  patterns->set_visible(true);
  // The anchor is the middle of the right edge, so at x = 0 the chart lies wholly off the left
  // side. One 400 wide ends with its right edge at 400, fully in view.
  patterns->run(act::move_by(kSlide, {patterns->size().width, 0}));
}

void UIRoomScene::btn_chat_touch() {
  play_sound_effect(kClick);
  uMengUser("play_chatnum");
  back_touch();
  // A panel that `back_touch` only hid comes back as it was, at once.
  if (Node* chat = MainScene().isChild("UIChat"); chat && !the<UIChat>().closing()) {
    chat->set_visible(true);
  } else {
    the<UIChat>().show();
  }
  uMengUser("play_sendchatnum");
}

void UIRoomScene::btn_set_touch() {
  play_sound_effect(kClick);
  back_touch();
  const Chips balance = UserInfo().goldCoin;
  if (seat_id && !is_guide) {
    // The limits are worked out only for a seated player outside the tutorial; otherwise the panel
    // gets none.
    const auto [minimum, maximum] = get_setting_args();
    return the<UISetting>().show(true, minimum, maximum, balance);
  }
  the<UISetting>().show(false, std::nullopt, std::nullopt, balance);
}

}  // namespace zerov
