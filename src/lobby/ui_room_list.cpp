/*
 * Runs the cash-room picker and stores the live room lists the server reports. Opening the picker
 * fixes the tier first, then builds the panel, which binds the buttons and ends by selecting that
 * tier. Every later tab press takes the same path, which discards the old cards and clones new
 * ones from template nodes of the layout. A card or quick start replaces the scene and shows the
 * waiting panel there. The live lists are fed separately by the room-list message, and each tier's
 * list and its id index must change together.
 */
#include "lobby/ui_room_list.h"

#include <fmt/core.h>

#include <algorithm>
#include <array>

#include "account/user_info.h"
#include "core/game_data.h"
#include "core/node_helpers.h"
#include "core/scene.h"
#include "core/text_util.h"
#include "core/texts.h"
#include "core/ui.h"
#include "core/util.h"
#include "engine/image.h"
#include "engine/label.h"
#include "engine/log.h"
#include "engine/scroll_view.h"
#include "game.pb.h"
#include "lobby/menu_scene.h"
#include "net/cmd.h"
#include "net/socket_server.h"
#include "store/market_scene.h"
#include "table/ui_wait_panel.h"

namespace zerov {
namespace {

constexpr char kClick[] = "res/sound/onclick.ogg";
constexpr char kBackground[] = "res/temp/zhongji_bg.jpg";
constexpr char kTopStrap[] = "res/temp/zhongji_topstrap.png";
constexpr Color kTabPlain{86, 107, 150};
constexpr Color kTabChosen{238, 211, 92};
constexpr double kCaptionOutline = 2;
constexpr double kPressedScale = 1.1;
/// The tier 12 and 13 cards stand smaller, so that two rows fit.
constexpr double kSmallCard = 0.78;
constexpr int kColumns = 3;
/// The tiers' room types, walked in this order.
constexpr std::array<int, 3> kFirstType{111, 121, 131};
// Both ends are inclusive, and both arrays are indexed by tier minus 11: tier 12 has index 1 and
// walks 121 to 125.
constexpr std::array<int, 3> kLastType{113, 125, 138};

/// Where a card of tiers 11 and 12 stands in the card area, by its index in the tier.
struct CardPlace {
  Vec2 at;
  double scale;
};
constexpr CardPlace kSimplePlaces[] = {{{230, 200}, 1}, {{580, 250}, 1}, {{930, 200}, 1}};
// One entry for each type from 121 to 125. The last two cards stand midway between the first
// three: 405 is halfway from 230 to 580, and 755 halfway from 580 to 930.
constexpr CardPlace kMiddlePlaces[] = {{{230, 330}, kSmallCard},
                                       {{580, 330}, kSmallCard},
                                       {{930, 330}, kSmallCard},
                                       {{405, 110}, kSmallCard},
                                       {{755, 110}, kSmallCard}};

/// The chip picture of a room type and the outline of its buy-in caption.
struct CardLook {
  const char* picture;
  Color outline;
  std::array<int, 3> types;  ///< 0 for none
};
// Each type in the three tier ranges appears in exactly one entry. A type added to the ranges
// needs a place here too, otherwise its card keeps the template's picture and outline.
constexpr CardLook kLooks[] = {
    {"res/room/chip_orange.png", {114, 66, 20}, {111, 123, 133}},
    {"res/room/chip_green.png", {30, 94, 68}, {112, 121, 131}},
    {"res/room/chip_purple.png", {100, 31, 94}, {113, 124, 135}},
    {"res/room/chip_blue.png", {40, 62, 112}, {122, 132, 0}},
    {"res/room/chip_black.png", {39, 39, 39}, {125, 136, 0}},
    {"res/room/chip_yellow.png", {126, 96, 23}, {134, 0, 0}},
    {"res/room/chip_kelly.png", {89, 95, 21}, {137, 0, 0}},
    {"res/room/chip_red.png", {96, 26, 50}, {138, 0, 0}},
};

// Null when no entry names the type. The 0 padding is compared like any other value, so callers
// must pass a real room type.
const CardLook* look_of(int room_type) {
  for (const CardLook& look : kLooks) {
    if (std::ranges::find(look.types, room_type) != look.types.end()) return &look;
  }
  return nullptr;
}

// A range test is enough because the three tier numbers are consecutive.
bool is_tier(int tier) {
  return tier >= UIRoomList::simple_room_id && tier <= UIRoomList::higher_room_id;
}

/// The tier's room types that have a row, ascending.
std::vector<const Room*> rooms_of(int tier) {
  // The tier must be 11 to 13, since the index below is not checked. build_cards meets this
  // because it is reached only through select_tier, which refuses other tiers.
  std::vector<const Room*> rooms;
  const auto index = static_cast<std::size_t>(tier - UIRoomList::simple_room_id);
  for (int type = kFirstType[index]; type <= kLastType[index]; ++type) {
    if (const Room* room = find_room(type)) rooms.push_back(room);
  }
  return rooms;
}

}  // namespace

// The picker

void UIRoomList::show(std::optional<int> level) {
  if (is_up()) {
    log_trace("UIRoomList is already exist!");
    return;
  }
  // Set before open(), because ctor finishes by selecting the tier held in this field.
  room_list_level = level.value_or(simple_room_id);
  open();
  // The lobby's panel is made invisible, not closed, so hide() only has to make it visible again.
  if (Node* lobby = has<MenuScene>() ? the<MenuScene>().panel() : nullptr) {
    lobby->set_visible(false);
  }
}

void UIRoomList::ctor(Node& panel) {
  back_ground = panel.get_child("back_ground");
  // A node that is missing or of another type gives null from dynamic_cast, and its setup is then
  // skipped. The other casts in this method work the same way.
  if (auto* image = dynamic_cast<Image*>(back_ground.get())) image->set_picture(kBackground);
  if (back_ground) back_ground->set_position(screenSize().centre());
  set_touch_end(panel.get_child("back_ground.quick_start"), [this](Node&) { quick_start_touch(); });

  Node* strap = panel.get_child("back_ground.top_image");
  if (auto* image = dynamic_cast<Image*>(strap)) image->set_picture(kTopStrap);
  if (auto* chips =
          dynamic_cast<Label*>(panel.get_child("back_ground.top_image.chip_back.chip_num"))) {
    chips->set_text(NumToString(UserInfo().goldCoin));
    set_custom_font(chips);
  }
  set_touch_end(panel.get_child("back_ground.top_image.chip_back.btn_shop"),
                [this](Node&) { btn_shop_touch(); });
  set_touch_end(panel.get_child("back_ground.top_image.btn_return"),
                [this](Node&) { btn_return_touch(); });
  if (strap && back_ground) keep_at_top_edge(*strap);
  bind_tab(panel, "title_simple", simple_room_id);
  bind_tab(panel, "title_middle", middle_room_id);
  bind_tab(panel, "title_higher", higher_room_id);

  back_panel = panel.get_child("back_ground.back_panel");
  item = panel.get_child("back_ground.item");
  item_list = panel.get_child("back_ground.item_list");
  item_line = panel.get_child("back_ground.item_line");
  // Comes last because build_cards needs the template handles stored just above; while back_panel
  // or item is null it returns without drawing.
  select_tier(room_list_level);
}

void UIRoomList::bind_tab(Node& panel, std::string_view name, int tier) {
  Node* tab = panel.get_child(fmt::format("back_ground.top_image.{}", name));
  if (!tab) return;
  tab->set_tag(tier);
  auto* text = dynamic_cast<Label*>(tab->get_child("text"));
  if (text) {
    // The tier names must follow one another in the text table, starting at TierBeginner: tier 12
    // takes the entry at offset 1.
    text->set_text(String_table(text_at(Text::TierBeginner, tier - simple_room_id)));
    // The marks touch the text's ends, on the tab's middle line.
    const Size tab_size = tab->size();
    // Measured only after the caption is set, as the marks depend on the width of the new text.
    // With a tab 200 wide, a caption 100 wide and marks 20 wide, the left mark goes to x = 100 -
    // 50 - 10 = 40 and the right one to 160.
    const double half = text->size().width / 2;
    text->set_position(tab_size.at({0.5, 0.5}));
    if (Node* left = tab->get_child("left")) {
      left->set_position({tab_size.width / 2 - half - left->size().width / 2, tab_size.height / 2});
    }
    if (Node* right = tab->get_child("right")) {
      right->set_position(
          {tab_size.width / 2 + half + right->size().width / 2, tab_size.height / 2});
    }
  }
  set_touch_end(tab, [this, tier](Node&) { select_tier(tier); });
}

void UIRoomList::select_tier(int tier) {
  // An unknown tier leaves the current tier, its highlight and its cards as they were.
  if (!is_tier(tier) || !back_ground) return;
  constexpr std::pair<const char*, int> kTabs[] = {{"title_simple", simple_room_id},
                                                   {"title_middle", middle_room_id},
                                                   {"title_higher", higher_room_id}};
  for (const auto& [name, tab_tier] : kTabs) {
    Node* tab = back_ground->get_child(fmt::format("top_image.{}", name));
    if (!tab) continue;
    // All three tabs are rewritten on each selection, so the tab chosen before loses its colour
    // and marks without being remembered.
    const bool chosen = tab_tier == tier;
    if (Node* text = tab->get_child("text")) text->set_color(chosen ? kTabChosen : kTabPlain);
    for (const char* mark : {"left", "right"}) {
      if (Node* node = tab->get_child(mark)) node->set_visible(chosen);
    }
  }
  // Stored before the cards are built, since build_cards reads the tier from here. card_touch
  // later passes the same value on as the tier to return to.
  room_list_level = tier;
  build_cards();
}

void UIRoomList::build_cards() {
  if (!back_panel || !item) return;
  // Cleared for every tier, so selecting the same tab twice rebuilds the cards instead of stacking
  // a second set on the first.
  back_panel->remove_children();
  // Tier 13 spans eight types, 131 to 138, and has no table of fixed places; its cards are laid
  // out in lines instead.
  if (room_list_level == higher_room_id) return build_list();
  const auto index = static_cast<std::size_t>(room_list_level - simple_room_id);
  const std::span<const CardPlace> places =
      index == 0 ? std::span<const CardPlace>(kSimplePlaces) : std::span(kMiddlePlaces);
  const int first = kFirstType[index];
  for (const Room* room : rooms_of(room_list_level)) {
    // A room type without a row leaves its place empty.
    const auto slot = static_cast<std::size_t>(room->room_type - first);
    // Keeps the lookup inside the table should a tier's type range grow beyond its places.
    if (slot >= places.size()) continue;
    Node& card = back_panel->add(make_card(*room));
    card.set_position(places[slot].at);
    card.set_scale(places[slot].scale);
  }
}

void UIRoomList::build_list() {
  if (!item_list || !item_line) return;
  // The list and its lines are clones placed under back_panel, so clearing that panel removes them
  // while the templates stay for the next build.
  auto& list = back_panel->add(clone_of(*item_list));
  list.set_visible(true);
  list.set_position(back_panel->size().centre());
  Node* row = nullptr;
  int k = 0;
  for (const Room* room : rooms_of(higher_room_id)) {
    // Counts the cards across lines: the fourth card has k = 3, so column 0, and starts a new
    // line. Eight rooms make lines of 3, 3 and 2. The first card also gets column 0, so row is set
    // before it is used.
    const int column = k++ % kColumns;
    if (column == 0) {
      row = &list.add(clone_of(*item_line));
      row->set_visible(true);
    }
    Node& card = row->add(make_card(*room));
    const Size line = row->size();
    card.set_position({line.width / kColumns * (column + 0.5), line.height / 2});
    card.set_scale(kSmallCard);
  }
}

// Returns a card that has no parent yet; the caller adds it and sets its position and scale.
std::unique_ptr<Node> UIRoomList::make_card(const Room& room) {
  std::unique_ptr<Node> made = clone_of(*item);
  Node& card = *made;
  card.set_visible(true);
  const CardLook* look = look_of(room.room_type);
  auto* chip = dynamic_cast<Image*>(card.get_child("back"));
  if (chip) {
    if (look) chip->set_picture(look->picture);
    // The tag carries the room type to card_touch, which reads it back to know which room to join.
    chip->set_tag(room.room_type);
    chip->set_scale(1);
    // Takes the touch phases instead of only the end of a touch, because the chip grows while it
    // is pressed.
    chip->on_touch([this](Node& node, const Touch& touch) { card_touch(node, touch); });
  }
  set_label_text(card.get_child("back.num"),
                 NumToString(room.small_bring) + "/" + NumToString(room.big_bring));
  if (auto* caption = dynamic_cast<Label*>(card.get_child("back.buy_in")); caption && look) {
    caption->set_outline(kCaptionOutline, look->outline);
  }
  set_label_text(card.get_child("blind_back.text"),
                 "Blind: " + NumToString(room.small_blind) + "/" + NumToString(room.big_blind));
  return made;
}

void UIRoomList::card_touch(Node& chip, const Touch& touch) {
  if (finger_down(touch.phase)) return chip.set_scale(kPressedScale);
  // The size is restored before the phase is checked, so a touch that finishes without Ended does
  // not leave the chip enlarged, and does not join a room either.
  chip.set_scale(1);
  if (touch.phase != Touch::Phase::Ended) return;
  // Type and tier are copied before the scene is replaced, so that neither the chip nor this panel
  // is read after that.
  const int room_type = chip.tag();
  const int tier = room_list_level;
  Scene::create(SceneType::Normal);
  the<UIWaitPanel>().show({.level_type = room_type, .return_room = tier});
}

void UIRoomList::quick_start_touch() {
  play_sound_effect(kClick);
  Scene::create(SceneType::Normal);
  // No room type and no return tier are passed, unlike for a card.
  the<UIWaitPanel>().show();
  uMengUser("lobby_playnownum");
}

void UIRoomList::btn_shop_touch() {
  play_sound_effect(kClick);
  // The store opens over the picker, and hides it while open.
  the<MarketScene>().show();
  uMengUser("lobby_addchipnum");
}

void UIRoomList::btn_return_touch() {
  play_sound_effect(kClick);
  hide();
  the<MenuScene>().show(false);
}

void UIRoomList::hide() {
  // Returning here also leaves the lobby's visibility alone when the picker was not covering it.
  if (!is_up()) {
    log_trace("UIRoomList is already hide!");
    return;
  }
  close();
  if (Node* lobby = has<MenuScene>() ? the<MenuScene>().panel() : nullptr) {
    lobby->set_visible(true);
  }
}

void UIRoomList::updata_gold() {
  // _panel is dereferenced below, so a closed picker must stop here. Nothing is lost, as ctor
  // writes the current balance at the next opening.
  if (!is_up()) return;
  set_label_text(_panel->get_child("back_ground.top_image.chip_back.chip_num"),
                 NumToString(UserInfo().goldCoin));
}

void UIRoomList::updata_room_list(std::span<const template_room> records, int tier,
                                  std::int64_t pages) {
  (void)records, (void)tier, (void)pages;
}

// The live room lists

std::vector<template_room> room_records(std::span<const std::int64_t> values) {
  constexpr std::size_t kPerRecord = 3;
  std::vector<template_room> records;
  // Only whole records are read: eight values give two records, and the last two values are
  // dropped.
  for (std::size_t i = 0; i + kPerRecord <= values.size(); i += kPerRecord) {
    records.push_back(
        {.id = values[i], .plyer = values[i + 1], .type_id = static_cast<int>(values[i + 2])});
  }
  return records;
}

nroomlist::nroomlist() {
  // The handler captures this object, so the module has to live as long as messages can arrive.
  the<SocketServer>().on(Cmd::RoomList, [this](const game& msg) { room_list(msg); });
}

// Pairs a tier's list with its index, by pointer, so that changes made through the pair reach the
// members. Callers skip a tier that has no pair.
std::optional<nroomlist::Tier> nroomlist::tier_of(int tier) {
  switch (tier) {
    case UIRoomList::simple_room_id: return Tier{&simple_list, &simple_places_};
    case UIRoomList::middle_room_id: return Tier{&middle_list, &middle_places_};
    case UIRoomList::higher_room_id: return Tier{&higher_list, &higher_places_};
    default: return std::nullopt;
  }
}

void nroomlist::add_list(const template_room& record, int tier) {
  const std::optional<Tier> held = tier_of(tier);
  if (!held) return;
  // A new id is indexed at the list's current size, which is exactly the place push_back then
  // gives it: in a list of five, place 5. For a known id nothing is inserted, and the place found
  // leads to the record to update.
  const auto [place, added] = held->places->try_emplace(record.id, held->list->size());
  if (added) {
    held->list->push_back(record);
  } else {
    (*held->list)[place->second].plyer = record.plyer;
  }
}

void nroomlist::cut(Tier tier) {
  std::vector<template_room>& list = *tier.list;
  if (list.size() <= kMostRoomsATier) return;
  // New rooms are appended, so the front holds those first heard of: of 1200 rooms the first 200
  // go. An update does not move a room back to the end.
  list.erase(list.begin(), list.end() - static_cast<std::ptrdiff_t>(kMostRoomsATier));
  // The erase shifts every remaining room to a lower place, so the index is rebuilt; old places
  // would point at wrong records or past the end.
  tier.places->clear();
  for (std::size_t place = 0; place < list.size(); ++place)
    tier.places->emplace(list[place].id, place);
}

void nroomlist::room_list(const game& msg) {
  log_trace(fmt::format("page = {}", msg.value()));
  const int tier = msg.room();
  if (tier == UIRoomList::simple_room_id) simple_total_page = msg.value();
  if (tier == UIRoomList::middle_room_id) middle_total_page = msg.value();
  if (tier == UIRoomList::higher_room_id) higher_total_page = msg.value();
  // Read up to the tier's bound: what lies past it would only push its own records out.
  const std::span<const std::int64_t> values(msg.values().data(), msg.values().size());
  const std::vector<template_room> records =
      room_records(values.first(std::min(values.size(), 3 * kMostRoomsATier)));
  // All records are merged before the single cut. A message yields at most 1000, so the list can
  // briefly hold 2000, and the index is rebuilt at most once per message.
  for (const template_room& record : records) add_list(record, tier);
  if (const std::optional<Tier> held = tier_of(tier)) cut(*held);
  if (has<UIRoomList>() && the<UIRoomList>().is_up()) {
    the<UIRoomList>().updata_room_list(records, tier, msg.value());
  }
}

}  // namespace zerov
