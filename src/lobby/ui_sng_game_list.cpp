/*
 * Shows the list of SNG levels and the registration panel for a chosen one. Opening the list hides
 * the lobby's panel and clones one row per level; a row's go button carries the level in its tag
 * and opens the registration panel with it. Registering checks the balance, then either offers the
 * store or replaces the scene with the waiting panel for that level. The registration panel reads
 * its level while it is being built, so the level must be set before it opens.
 */
#include "lobby/ui_sng_game_list.h"

#include <fmt/core.h>

#include <string>

#include "account/user_info.h"
#include "core/game_data.h"
#include "core/node_helpers.h"
#include "core/null_bk.h"
#include "core/scene.h"
#include "core/text_util.h"
#include "core/texts.h"
#include "core/ui.h"
#include "core/ui_common.h"
#include "core/ui_help_and_explain.h"
#include "core/util.h"
#include "engine/image.h"
#include "engine/label.h"
#include "engine/log.h"
#include "engine/scroll_view.h"
#include "lobby/menu_scene.h"
#include "store/market_scene.h"
#include "table/ui_wait_panel.h"

namespace zerov {
namespace {

constexpr char kClick[] = "res/sound/onclick.ogg";
constexpr char kBackground[] = "res/temp/zhongji_bg.jpg";
constexpr char kTopStrap[] = "res/temp/zhongji_topstrap.png";
constexpr char kInfoBox[] = "res/temp/head_information_box.png";
constexpr char kTitleTail[] = " Fast Tournament Register";
constexpr char kChipLabel[] = "back_ground.top_image.chip_back.chip_num";

// Null both for a missing node and for one that is not a label, so callers need a single check.
Label* label_at(Node& panel, std::string_view path) {
  return dynamic_cast<Label*>(panel.get_child(path));
}

void set_label(Node& panel, std::string_view path, std::string_view text) {
  if (Label* label = label_at(panel, path)) label->set_text(text);
}

void set_lobby_visible(bool visible) {
  if (Node* lobby = has<MenuScene>() ? the<MenuScene>().panel() : nullptr) {
    lobby->set_visible(visible);
  }
}

}  // namespace

// The list

void UISNGGameList::show() {
  // When open() returns false, the lobby's panel keeps its visibility.
  if (!open()) return;
  set_lobby_visible(false);
}

void UISNGGameList::ctor(Node& panel) {
  Node* back_ground = panel.get_child("back_ground");
  if (auto* image = dynamic_cast<Image*>(back_ground)) image->set_picture(kBackground);
  if (back_ground) back_ground->set_position(screenSize().centre());
  Node* strap = panel.get_child("back_ground.top_image");
  if (auto* image = dynamic_cast<Image*>(strap)) image->set_picture(kTopStrap);
  set_label(panel, kChipLabel, NumToString(UserInfo().goldCoin));
  set_touch_end(panel.get_child("back_ground.top_image.chip_back.btn_shop"),
                [this](Node&) { btn_shop_touch(); });
  set_touch_end(panel.get_child("back_ground.top_image.btn_return"), [this](Node&) { hide(); });
  set_touch_end(panel.get_child("back_ground.top_image.help"), [this](Node&) { btn_help_touch(); });
  if (strap && back_ground) keep_at_top_edge(*strap);
  build_rows(panel);
}

void UISNGGameList::build_rows(Node& panel) {
  Node* item = panel.get_child("back_ground.item");
  Node* list = panel.get_child("back_ground.list");
  if (!item || !list) return;
  // The item serves only as a template, so it is hidden and its clones are what the player sees.
  item->set_visible(false);
  // The levels count from 1; the first level without a row ends the list.
  for (int level = 1; const SngLevel* row = find_sng(level); ++level) {
    Node& made = list->add(clone_of(*item));
    // Set explicitly because the template was hidden just above.
    made.set_visible(true);
    const std::string registration = NumToString(row->registration());
    set_label(made, "name", "SNG " + registration);
    set_label(made, "reward.num1", NumToString(row->champion_reward));
    set_label(made, "reward.num2", NumToString(row->second_reward));
    // Entry and service fee are shown apart: when they print as 500 and 50, the label reads
    // $500+50.
    set_label(made, "fee", "$" + registration + "+" + NumToString(row->room_fee));
    Node* go = made.get_child("btn_go");
    if (!go) continue;
    // The handler captures nothing, so the tag is its only way to know the level.
    go->set_tag(level);
    set_touch_end(go, [](Node& button) { the<UISNGInfo>().show(button.tag()); });
  }
}

void UISNGGameList::btn_shop_touch() {
  the<MarketScene>().show();
  play_sound_effect(kClick);
  uMengUser("sng_addchipnum");
}

void UISNGGameList::btn_help_touch() {
  the<UIHelp_and_explain>().show(std::string(String_table(Text::SngRules)));
  play_sound_effect(kClick);
  uMengUser("sng_helpnum");
}

void UISNGGameList::hide() {
  if (is_up()) {
    close();
    play_sound_effect(kClick);
  } else {
    log_trace("UISNGGameList is already hide!");
  }
  // Runs on both paths: a call while the list is already closed still brings the lobby's panel
  // back.
  set_lobby_visible(true);
}

void UISNGGameList::updata_gold() {
  // The panel is dereferenced below, so this stops when the list is closed; ctor writes the
  // balance anew at the next opening.
  if (!is_up()) return;
  set_label(*_panel, kChipLabel, NumToString(UserInfo().goldCoin));
}

// The registration panel

void UISNGInfo::show(int level) {
  // A second call while the panel stands changes neither its level nor its backdrop.
  if (already_up()) return;
  null_bk_ = the<null_bk>().show();
  // ctor looks up the row by this id, so it has to be set before open().
  id = level;
  // The object is used again for later showings; a flag left set by an earlier registration would
  // make the button dead.
  registering_ = false;
  open();
}

void UISNGInfo::ctor(Node& panel) {
  Node* back = panel.get_child("back");
  if (auto* image = dynamic_cast<Image*>(back)) image->set_picture(kInfoBox);
  if (back) back->set_position(screenSize().centre());
  // For a level without a row, the value labels keep the texts of the layout.
  if (const SngLevel* row = find_sng(id)) {
    const std::string registration = NumToString(row->registration());
    set_label(panel, "back.title", registration + kTitleTail);
    set_label(panel, "back.first_ward", NumToString(row->champion_reward));
    set_label(panel, "back.second_ward", NumToString(row->second_reward));
    set_label(panel, "back.fee", NumToString(row->room_fee));
    set_label(panel, "back.player", fmt::format("{}", row->game_num));
    set_label(panel, "back.start_chip", NumToString(row->start_chip));
    set_label(panel, "back.entry", registration);
  }
  set_touch_end(panel.get_child("back.register"), [this](Node&) { register_touch(); });
  // The click is played here and not in hide(), so closing the panel from code stays silent.
  set_touch_end(panel.get_child("back.close"), [this](Node&) {
    play_sound_effect(kClick);
    hide();
  });
  constexpr std::pair<const char*, Text> kCaptions[] = {
      {"back.head", Text::SngInfoTitle},
      {"back.Label_6", Text::SngFirstPrizeCaption},
      {"back.Label_8", Text::SngSecondPrizeCaption},
      {"back.Label_10", Text::SngServiceFeeCaption},
      {"back.Label_12", Text::SngPlayersCaption},
      {"back.Label_24", Text::SngStartChipsCaption},
      {"back.register.Label_16", Text::SngRegister}};
  for (const auto& [path, text] : kCaptions) set_label(panel, path, String_table(text));
  for (const char* path :
       {"back.head", "back.Label_6", "back.Label_8", "back.Label_10", "back.register.Label_16",
        "back.title", "back.first_ward", "back.second_ward", "back.fee", "back.player",
        "back.start_chip", "back.entry"}) {
    if (Label* label = label_at(panel, path)) set_custom_font(label);
  }
}

void UISNGInfo::register_touch() {
  const SngLevel* row = find_sng(id);
  // The flag lets one press through: further presses are ignored once a registration has begun.
  if (!row || registering_) return;
  if (!row->affordable(UserInfo().goldCoin)) {
    const auto text = [](Text t) { return std::string(String_table(t)); };
    // The registration panel is not closed and registering_ is still false, so the player can buy
    // chips and press register again.
    the<UICommon>().show(
        text(Text::SngNotEnoughChips), text(Text::SngCancelWord), text(Text::SngConfirmWord),
        // Each button closes the dialog before its function runs.
        {}, [] { the<MarketScene>().show(); }, false);
    return;
  }
  registering_ = true;
  // Copied before the scene is replaced, so the member is not read after that.
  const int level = id;
  Scene::create(SceneType::Normal);
  the<UIWaitPanel>().show({.sng_room = level});
}

void UISNGInfo::hide() {
  if (!is_up()) {
    log_trace("UISNGInfo is already hide!");
    return;
  }
  if (null_bk_) the<null_bk>().hide(null_bk_.get());
  // Dropped so that the panel does not hold on to a backdrop already taken down; the next show()
  // stores a new one.
  null_bk_ = nullptr;
  close();
}

}  // namespace zerov
