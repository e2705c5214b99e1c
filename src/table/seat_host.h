#pragma once

#include <cstdint>

#include "core/game_data.h"
#include "engine/geometry.h"

namespace zerov {

class UIPlayer;

/// What the seat and pot widgets read of the table they stand on. The table hands itself to
/// them with `set_seat_host` while it is shown; tests hand a small stand-in.
class SeatHost {
 public:
  virtual ~SeatHost() = default;
  /// The big blind; 0 until the room is known.
  virtual Chips big_blind() const = 0;
  /// The player's own seat, 0 while watching.
  virtual int own_seat() const = 0;
  /// The tutorial table, where heads open no player card.
  virtual bool tutorial() const = 0;
  /// Where a seat's collected bets fly, in screen coordinates.
  virtual Vec2 chip_moveend() = 0;
  /// The widget of a seat, null for a free one.
  virtual UIPlayer* seat_widget(int seat) = 0;
  /// Opens the player card of a tapped head.
  virtual void show_player_card(std::int64_t user_id) = 0;
};

/// The table the widgets stand on; null hands them a table with nothing on it.
void set_seat_host(SeatHost* host);
SeatHost& seat_host();

}  // namespace zerov
