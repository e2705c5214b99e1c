#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <unordered_map>
#include <vector>

#include "core/module.h"
#include "core/panel.h"
#include "engine/node.h"

class game;

namespace zerov {

struct Room;

/// A live room as the room list (cmd 28) reports it.
struct template_room {
  std::int64_t id = 0;     ///< the room's id
  std::int64_t plyer = 0;  ///< players in it
  int type_id = 0;         ///< its room type

  bool operator==(const template_room&) const = default;
};

/// The cash-room picker: the room types of one tier as chip cards, the tier tabs, quick start,
/// the balance and the store. It stands over the lobby and hides the lobby's panel while open.
/// A card replaces the scene with the joining screen for that room type, remembering the tier
/// so that leaving the table comes back here.
///
///     the<UIRoomList>().show(UIRoomList::middle_room_id);
class UIRoomList : public Panel {
 public:
  static constexpr int simple_room_id = 11;
  static constexpr int middle_room_id = 12;
  static constexpr int higher_room_id = 13;

  UIRoomList() : Panel({.ui_name = "UIRoomList", .layout = "res/ui/UIRoomList/UIRoomList_1"}) {}

  /// Opens on tier `level` (11 when absent); only logs while the picker is up.
  void show(std::optional<int> level = std::nullopt);
  /// Closes and shows the lobby's panel again; only logs while the picker is not up.
  void hide() override;
  /// Nothing: the tier outlives the scene.
  void remove_fun() override {}
  /// Writes the balance into the chip label while the picker stands, hidden by the store too.
  void updata_gold();
  /// The records of one room-list message while the picker is up. The cards show the fixed room
  /// types, so nothing is drawn from them.
  void updata_room_list(std::span<const template_room> records, int tier, std::int64_t pages);

  /// Selects a tier: highlights its tab and rebuilds the cards.
  void select_tier(int tier);

  /// The current tier, 11 to 13; handed to the joining screen as the tier to return to.
  int room_list_level = simple_room_id;

  Node* panel() const { return _panel.get(); }

 protected:
  void ctor(Node& panel) override;

 private:
  void bind_tab(Node& panel, std::string_view name, int tier);
  void build_cards();
  void build_list();
  std::unique_ptr<Node> make_card(const Room& room);
  void card_touch(Node& chip, const Touch& touch);
  void btn_shop_touch();
  void btn_return_touch();
  void quick_start_touch();

  Handle<> back_ground;
  Handle<> back_panel;
  Handle<> item;
  Handle<> item_list;
  Handle<> item_line;
};

/// The live room lists of the three tiers, from the room-list message (cmd 28). They live for
/// the whole run; no screen reads them.
class nroomlist : public Module {
 public:
  /// The rooms held a tier, at most: far more than a server keeps open in one tier. Past it, the
  /// rooms first heard of make way, so that a server that reports ever new rooms cannot make the
  /// list grow without end.
  static constexpr std::size_t kMostRoomsATier = 1000;

  nroomlist();

  /// The handler of cmd 28: each record merged, then the tier's list cut to its bound.
  void room_list(const game& msg);
  /// Merges one record into the tier's list: a known room id only takes the new player count.
  /// The room is found by its id at once, however long the list.
  void add_list(const template_room& record, int tier);

  std::vector<template_room> simple_list, middle_list, higher_list;
  std::int64_t simple_total_page = 0, middle_total_page = 0, higher_total_page = 0;

 private:
  struct Tier {
    std::vector<template_room>* list;
    std::unordered_map<std::int64_t, std::size_t>* places;  ///< room id to its place in `list`
  };
  std::optional<Tier> tier_of(int tier);
  /// Keeps the newest `kMostRoomsATier` rooms of the tier.
  void cut(Tier tier);

  std::unordered_map<std::int64_t, std::size_t> simple_places_, middle_places_, higher_places_;
};

/// The records of a room-list message's `values`, three numbers each; one or two numbers left
/// at the end are ignored.
std::vector<template_room> room_records(std::span<const std::int64_t> values);

}  // namespace zerov
