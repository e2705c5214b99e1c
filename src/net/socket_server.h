#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/module.h"
#include "engine/node.h"
#include "engine/timer.h"
#include "net/cmd.h"

class game;

namespace zerov {

/// The notice kinds in the `indexs` of a broadcast, which light the lobby's badges.
enum class Notice : int { TaskFinish = 13, FeedbackReply = 14, PersonalMail = 15, SystemMail = 16 };

/// What the busy watchdog needs of the table on screen.
struct WatchedTable {
  bool is_sng = false;       ///< a sit-and-go table
  bool is_sng_game = false;  ///< a hand of the sit-and-go has started
  bool is_sng_over = false;  ///< the sit-and-go's result has arrived
  bool is_guide = false;     ///< the tutorial
  std::size_t seated = 0;    ///< players in `sit_player_list`
};

/// The message hub of the game socket: every arriving message is parsed, its return code
/// answered centrally, then its command's handler runs. It also holds the three waiting signs:
/// the wait indicator, the weak-signal sign and the reconnect banner.
///
/// Modules that own a command register its handler once, when they are built:
///
///     the<SocketServer>().on(Cmd::RoomInfo, [this](const game& message) { room_info(message); });
class SocketServer : public Module {
 public:
  using Handler = std::function<void(const game& message)>;

  SocketServer();
  ~SocketServer() override;

  /// The game server, from the settings; the endpoint choice may replace both.
  std::string _ip;
  int _port = 0;

  // The hub

  /// The handler of a command, replacing an earlier one of that command.
  void on(Cmd cmd, Handler handler);
  /// Called for each kind of notice of a broadcast, once, in the order of their first places;
  /// kinds the client does not know are skipped. The lobby's badges listen here.
  void on_notice(std::function<void(Notice)> listener);

  /// One arrived body. One that does not decode changes nothing.
  void processMessage(std::string_view data);
  /// The central reaction to a return code; hides the wait indicator whatever the code.
  void server_retruncode(int cmd, std::int64_t return_code);

  void server_heart(const game& message);
  /// The server's pushes: a new balance, a forced logout, then the notices.
  void broadcast1(const game& message);
  /// The forced logout: the player signed in elsewhere.
  void push_out_logout();
  /// An invitation to a friend's table, offered in a dialog on any screen.
  void invite(const game& message);
  /// A system error at the table: a dialog, then the lobby.
  void system_error();

  /// The clock's whole seconds when the last message arrived; the load time at first.
  std::int64_t lastArriveTime = 0;

  // The waiting signs. The wait indicator and the weak-signal sign share one place and one
  // removal timer: while one is shown the other is not, and a removal already pending keeps its
  // time.

  /// The modal spinner over a dimmed screen, which takes every tap; gone after 60 seconds at most.
  void showWait();
  /// Removes whichever sign is shown; the removal timer stays pending.
  void hideWait();
  void auto_hideWait();
  /// The weak-signal sign, which lets taps through; gone after 8 seconds at most.
  void showBusy();
  /// The reconnect banner, unless one is up (also while one slides away).
  void showLoading(const std::string& str);
  /// Whether a sign is shown: the wait indicator or the weak-signal sign.
  bool waiting() const { return static_cast<bool>(_wait); }

  /// One watchdog check, every 12 seconds from the first socket start: at a running table, the
  /// weak-signal sign after more than 12 seconds without a message, and the socket closed after
  /// more than 36, so that it reconnects.
  void serverBusy();
  /// The table on screen, for the watchdog; set by the table, none while it is not shown.
  std::function<std::optional<WatchedTable>()> watched_table;

  void applicationDidEnterBackground() {}
  void applicationWillEnterForeground() {}

 private:
  /// Replaces the scene and opens the lobby.
  void to_lobby();
  void show_sign(std::unique_ptr<Node> sign, Seconds removal);

  /// The lobby that `to_lobby` opened last, in which frame, and how many panels were shown then.
  Handle<> lobby_scene_;
  std::uint64_t lobby_frame_ = 0;
  std::size_t lobby_panels_ = 0;
  std::map<int, Handler> handlers_;
  std::vector<std::function<void(Notice)>> notice_listeners_;
  Handle<> _wait;
  Timer shedule_outo_hidewait;
};

/// The names of the two signs on the panel layer.
inline constexpr char kWaitIndicatorName[] = "wait_indicator";
inline constexpr char kWeakSignalName[] = "weak_signal";

/// The poker table's panel name, by which the hub and the watchdog see that it is shown.
inline constexpr char kTablePanelName[] = "UIRoomScene";

}  // namespace zerov
