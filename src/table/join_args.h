#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "net/cmd.h"

class game;

namespace zerov {

/// The ways into a table: what the joining screen is shown with, and what it hands on to the
/// table once the room state arrives. At most one way is meant to be given; when several are,
/// the first of the order of `join_message` wins.
///
///     the<UIWaitPanel>().show({.level_type = 122, .return_room = 12});
struct JoinArgs {
  std::optional<int> id;                    ///< a desk (table) number; only together with `room`
  std::optional<int> room;                  ///< a room number; only together with `id`
  bool is_guide = false;                    ///< the tutorial table: nothing is sent
  std::optional<std::int64_t> guanzhan_id;  ///< watch the table where this player sits
  std::optional<std::int64_t> invite_id;    ///< join the table of the player who invited
  std::optional<int> sng_room;              ///< a sit-and-go level, 1 to 9
  std::optional<int> mtt_room;              ///< a tournament room
  bool is_change = false;                   ///< change table
  std::optional<int> level_type;            ///< a cash room type, 111 to 138
  std::optional<int> return_room;           ///< the room picker's tier (11-13) to reopen on leaving
};

/// The join command that the arguments select, with its field and the login token; none for the
/// tutorial, and none for a sit-and-go level that has no row (logged).
std::optional<game> join_message(const JoinArgs& args, const std::string& token);

}  // namespace zerov
