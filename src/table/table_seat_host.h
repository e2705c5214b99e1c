#pragma once

#include "table/seat_host.h"

namespace zerov {

/// The table as its seat and pot widgets see it: while the table is shown, its blinds, own seat,
/// seat widgets and the landing point of collected bets; otherwise a table with nothing on it.
SeatHost& table_seat_host();

}  // namespace zerov
