/*
 * Joins the accounts, the game server and the API: logins and notices reach the game server
 * through callbacks.
 */
#include "devserver/devserver.h"

namespace zerov::devserver {

// Members are built in their declared order, so game_ is there before api_ can call into it.
DevServer::DevServer(const DevServerOptions& options)
    : accounts_(options.database, options.mailer, options.code_interval),
      game_(accounts_, {.port = options.game_port, .seed = options.seed, .speed = options.speed}),
      api_(accounts_,
           {.port = options.api_port,
            .affixes = options.affixes,
            .res_folder = options.res_folder,
            .at_table = [this](std::int64_t user_id) { return game_.at_table(user_id); }},
           [this](std::int64_t user_id, const std::string& token) {
             game_.logged_in(user_id, token);
           }) {
  accounts_.set_notifier(
      [this](std::int64_t user_id, Notice notice) { game_.notice(user_id, notice); });
}

}  // namespace zerov::devserver
