/*
 * Turns the arguments of the joining screen into the one message that asks the server for a table.
 * The branches run from the most specific way to the plain quick start, and the first that matches
 * sets the command and its field. Their order is therefore the priority when several ways are
 * given.
 */
#include "table/join_args.h"

#include <fmt/core.h>

#include "core/game_data.h"
#include "engine/log.h"
#include "game.pb.h"

namespace zerov {

std::optional<game> join_message(const JoinArgs& args, const std::string& token) {
  // Tested first, so the tutorial sends nothing even when other ways are given too.
  if (args.is_guide) return std::nullopt;
  game message;
  message.set_token(token);
  const auto command = [&message](Cmd cmd) { message.set_cmd(static_cast<int>(cmd)); };
  // A desk without its room, or a room without its desk, falls through to the later ways and may
  // end as a quick start.
  if (args.id && args.room) {
    command(Cmd::JoinTable);
    message.set_desk(*args.id);
    message.set_room(*args.room);
  } else if (args.guanzhan_id) {
    command(Cmd::WatchPlayer);
    message.set_user_id(static_cast<std::int32_t>(*args.guanzhan_id));
  } else if (args.invite_id) {
    command(Cmd::JoinInviter);
    message.set_user_id(static_cast<std::int32_t>(*args.invite_id));
  } else if (args.sng_room) {
    const SngLevel* level = find_sng(*args.sng_room);
    if (!level) {
      log_warning(fmt::format("no sit-and-go level {}; nothing joined", *args.sng_room));
      return std::nullopt;
    }
    command(Cmd::SngSignUp);
    // The server gets the room id of the level's row, not the level number itself.
    message.set_room(level->room_id);
  } else if (args.mtt_room) {
    command(Cmd::TournamentJoin);
    message.set_room(*args.mtt_room);
  } else if (args.is_change) {
    command(Cmd::ChangeTable);
  } else if (args.level_type) {
    command(Cmd::JoinByLevel);
    message.set_room(*args.level_type);
  } else {
    command(Cmd::QuickStart);
  }
  return message;
}

}  // namespace zerov
