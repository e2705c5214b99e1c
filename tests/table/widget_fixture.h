/*
 * Gives table widget tests a seat host that needs no real table. The fixture registers itself as
 * the host, so a widget that asks for the blind, its own seat or a neighbour is answered from
 * plain fields a test can set beforehand. Calls back from widgets land in fields too, where the
 * test reads them.
 */
#pragma once

#include <map>
#include <memory>

#include "account/user_info.h"
#include "core/scene.h"
#include "support/test_app.h"
#include "table/seat_host.h"
#include "table/ui_player.h"

namespace zerov::testing {

constexpr std::int64_t kSelf = 4711;

/// A table for the widgets: a layer in the table's coordinates on a fresh scene, seats kept by
/// seat number, and blinds 10/20.
class WidgetTable : public ::testing::Test, public SeatHost {
 protected:
  // The layer keeps its 1280x720 size at every window size and is centred vertically: a panel
  // layer 960 high puts it at y = 120, one 640 high at -40.
  explicit WidgetTable(int width = 1280, int height = 720) : client({}, false, width, height) {
    Scene::create();
    the<UserInfoUtil>().UserInfo.userId = kSelf;
    the<UserInfoUtil>().UserInfo.userName = "Me";
    auto made = std::make_unique<Node>(Size{1280, 720});
    made->set_anchor({0, 0});
    Node& panels = MainScene().panel_layer();
    made->set_position({0, (panels.size().height - 720) / 2});
    layer = panels.add(std::move(made));
    set_seat_host(this);
  }
  // The host is registered by raw pointer, so it must be withdrawn before the fixture is gone.
  ~WidgetTable() override { set_seat_host(nullptr); }

  UIPlayer& seat(std::int64_t user, int seat_id, int position, Chips stack = 5000) {
    auto made = UIPlayer::create(user, seat_id, position, stack,
                                 "Player " + std::to_string(seat_id), stack * 3, {});
    UIPlayer& added = layer->add(std::move(made));
    seats[seat_id] = &added;
    return added;
  }

  Chips big_blind() const override { return blind; }
  int own_seat() const override { return own; }
  bool tutorial() const override { return guide; }
  Vec2 chip_moveend() override { return layer->to_screen({573, 550}); }
  UIPlayer* seat_widget(int seat_id) override {
    auto found = seats.find(seat_id);
    return found == seats.end() ? nullptr : found->second.get();
  }
  void show_player_card(std::int64_t user) override { card_opened = user; }

  TestApp client;
  Handle<Node> layer;
  std::map<int, Handle<UIPlayer>> seats;
  Chips blind = 20;
  int own = 0;
  bool guide = false;
  std::int64_t card_opened = 0;
};

}  // namespace zerov::testing
