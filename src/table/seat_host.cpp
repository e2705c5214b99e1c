#include "table/seat_host.h"

namespace zerov {
namespace {

/// The table while none is shown: no blinds, no seats, nowhere to fly.
class NoTable final : public SeatHost {
 public:
  Chips big_blind() const override { return 0; }
  int own_seat() const override { return 0; }
  bool tutorial() const override { return false; }
  Vec2 chip_moveend() override { return {}; }
  UIPlayer* seat_widget(int) override { return nullptr; }
  void show_player_card(std::int64_t) override {}
};

NoTable no_table;
SeatHost* current = &no_table;

}  // namespace

void set_seat_host(SeatHost* host) { current = host ? host : &no_table; }

SeatHost& seat_host() { return *current; }

}  // namespace zerov
