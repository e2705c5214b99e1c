// The pot list: pots built and grown from the server's amounts, and where collected bets land.

#include <fmt/core.h>

#include <vector>

#include "engine/log.h"
#include "table/table_seat_host.h"
#include "table/ui_chip_pool.h"
#include "table/ui_player.h"
#include "table/ui_player_brief_info.h"
#include "table/ui_room_scene.h"

namespace zerov {
namespace {

/// A pot lies at depth 7 - n, so that a lower pot covers a higher one at the centre.
constexpr int pot_order(int pool_id) { return kMaxPots - pool_id; }

class TableSeats final : public SeatHost {
 public:
  Chips big_blind() const override { return shown() ? table().b_blind_chip : 0; }
  int own_seat() const override { return shown() ? table().seat_id.value_or(0) : 0; }
  bool tutorial() const override { return shown() && table().is_guide; }
  Vec2 chip_moveend() override { return shown() ? table().get_chip_moveend() : Vec2{}; }
  UIPlayer* seat_widget(int seat) override {
    if (!shown()) return nullptr;
    const auto found = table().sit_player_list.find(seat);
    return found == table().sit_player_list.end() ? nullptr : found->second.get();
  }
  void show_player_card(std::int64_t user_id) override {
    if (shown() && !table().is_guide) the<UIPlayerBriefInfo>().show(user_id);
  }

 private:
  static UIRoomScene& table() { return the<UIRoomScene>(); }
  static bool shown() { return has<UIRoomScene>() && table().is_up(); }
};

}  // namespace

SeatHost& table_seat_host() {
  static TableSeats seats;
  return seats;
}

void UIRoomScene::updata_chip_pool(std::span<const Chips> pool_list) {
  if (!chip_pool_node) return;
  // Waits until every seat's bets have reached the pot. Each list holds every pot's total, so a
  // newer one takes the place of one still waiting: a street's end and the hand's end in one
  // read draw the hand's pots.
  const std::span<const Chips> fit = pots_with_slots(pool_list);
  chip_pool_node->stop_actions();
  chip_pool_node->poll(0, [this, pots = std::vector<Chips>(fit.begin(), fit.end())] {
    if (!player_chip_complete()) return false;
    Node& layer = *chip_pool_node;
    const bool empty = chip_pool_list.empty();
    Vec2 start = pot_start();
    if (!empty) {
      const auto last = chip_pool_list.rbegin();
      if (last->second) start = last->second->position();
    }
    for (std::size_t i = 0; i < pots.size(); ++i) {
      const int number = static_cast<int>(i) + 1;
      // A pot of nothing draws nothing and would never report complete, holding the payout up.
      if (pots[i] <= 0) {
        log_trace(fmt::format("pot {} of {} is not drawn", number, pots[i]));
        continue;
      }
      const auto found = chip_pool_list.find(number);
      if (found != chip_pool_list.end() && found->second) {
        found->second->updata_chip(pots[i]);
        continue;
      }
      auto pot = UIChipPool::create(number, pots[i], !(empty && number == 1));
      pot->set_position(start);
      chip_pool_list[number] = layer.add(std::move(pot), pot_order(number));
    }
    layer.stop_actions();
    return true;
  });
}

Vec2 UIRoomScene::get_chip_moveend() {
  for (auto pot = chip_pool_list.rbegin(); pot != chip_pool_list.rend(); ++pot) {
    if (pot->second) return pot->second->get_add_pos();
  }
  if (!chip_pool_node) return {};
  auto made = UIChipPool::create(1, 0, false);
  made->set_position(pot_start());
  UIChipPool& probe = chip_pool_node->add(std::move(made), pot_order(1));
  const Vec2 landing = probe.get_add_pos();
  probe.remove();
  return landing;
}

void UIRoomScene::remove_action() {
  for (const Handle<>& node : {chip_pool_node, all_chip_widget, back}) {
    if (node) node->stop_actions();
  }
}

}  // namespace zerov
