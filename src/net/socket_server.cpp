#include "net/socket_server.h"

#include <fmt/core.h>

#include <algorithm>

#include "account/login_scene.h"
#include "account/user_info.h"
#include "core/logging.h"
#include "core/scene.h"
#include "core/services.h"
#include "core/texts.h"
#include "core/ui.h"
#include "core/ui_common.h"
#include "core/ui_show_string.h"
#include "core/util.h"
#include "engine/action.h"
#include "engine/image.h"
#include "engine/label.h"
#include "engine/log.h"
#include "engine/stage.h"
#include "engine/text_layout.h"
#include "game.pb.h"
#include "lobby/menu_scene.h"
#include "lobby/setting.h"
#include "net/http_util.h"
#include "net/net.h"
#include "table/ui_benefit.h"
#include "table/ui_room_scene.h"
#include "table/ui_sigle_shop.h"
#include "table/ui_wait_panel.h"

namespace zerov {
namespace {

// The central return codes that the hub treats apart.
constexpr std::int64_t kChipsShort = 20011;
constexpr std::int64_t kBroke = 20022;

enum class Reaction {
  None,
  Tip,        ///< a top banner with the text
  Lobby,      ///< back to the lobby
  LobbyTip,   ///< back to the lobby, then the tip
  QuickShop,  ///< the table's quick shop, on any screen, unless a stand-up answer
  Relief,     ///< the relief chips, or else at the table the quick shop; not for a stand-up
};

struct CodeReaction {
  std::int64_t code;
  const char* log;  ///< null for none
  Reaction reaction;
  Text tip = Text::None;  ///< none: the log line is the tip
};

constexpr CodeReaction kReactions[] = {
    {20001, "token is empty or data is wrong!", Reaction::Tip, Text::LoginTokenRefused},
    {20002, "token is out data or un-available!", Reaction::Tip, Text::LoginTokenRefused},
    {20003, "this account is already in game!", Reaction::None},
    {20004, "then room num is must a number!", Reaction::Tip, Text::RequestRefused},
    {20005, nullptr, Reaction::Tip, Text::RequestRefused},
    {20006, nullptr, Reaction::Tip, Text::RequestRefused},
    {20007, nullptr, Reaction::Tip, Text::RequestRefused},
    {20008, nullptr, Reaction::Tip, Text::RequestRefused},
    {20009, nullptr, Reaction::Tip, Text::RequestRefused},
    {20010, nullptr, Reaction::LobbyTip, Text::RequestRefused},
    {kChipsShort, nullptr, Reaction::QuickShop},
    {20012, nullptr, Reaction::Tip, Text::RequestRefused},
    {20013, nullptr, Reaction::Tip, Text::RequestRefused},
    {20014, nullptr, Reaction::Tip, Text::RequestRefused},
    {20015, nullptr, Reaction::Lobby},
    {20017, "can not find empty seat!", Reaction::Tip},
    {20018, nullptr, Reaction::Tip, Text::RequestRefused},
    {20019, "user info out data!", Reaction::Tip, Text::RequestRefused},
    {20020, "chip out of range!", Reaction::Tip, Text::RequestRefused},
    {20021, nullptr, Reaction::Tip, Text::ServerTip},
    {kBroke, nullptr, Reaction::Relief},
};

/// The balance push and the forced logout of a broadcast.
constexpr int kBalancePush = 1;
constexpr int kForcedLogout = 31;
constexpr char kElsewhereLogin[] = "Somewhere else machine login!";

constexpr char kWaitPicture[] = "res/temp/loading.png";
constexpr char kBusyPicture[] = "res/temp/xinhao.png";
constexpr char kBannerPicture[] = "res/temp/transparent1.png";
constexpr double kWaitScale = 0.54;
constexpr double kWaitTurn = 30;  ///< degrees a step
constexpr Seconds kWaitTurnEvery = 0.1;
constexpr std::uint8_t kWaitDim = 125;
/// The dim square's side, in screen widths: it covers the screen at any angle of the spinner.
constexpr double kWaitDimSide = 5;
constexpr int kSignOrder = 9999;
constexpr int kBehindParent = -1;
constexpr Seconds kWaitRemoval = 60;
constexpr Seconds kBusyRemoval = 8;
constexpr double kBannerFontSize = 30;
constexpr Seconds kBannerSlide = 0.5;
/// The inviter's name at the size of the dialog's message: at most about half of its line.
constexpr double kInviterNameFont = 28;
constexpr double kInviterNameWidth = 320;
/// A seat's think time; the watchdog's limits are counted in it.
constexpr std::int64_t kSpeakAllTime = 12;
constexpr std::int64_t kSilenceBeforeClose = 3 * kSpeakAllTime;

const CodeReaction* reaction_of(std::int64_t code) {
  const auto found = std::ranges::find(kReactions, code, &CodeReaction::code);
  return found == std::end(kReactions) ? nullptr : found;
}

bool table_shown() {
  Scene* scene = the<Scenes>().running();
  return scene && scene->isChild(kTablePanelName);
}

std::int64_t now() { return services().clock().whole_seconds(); }

std::unique_ptr<Node> centred_sign(const char* picture, const char* name) {
  auto sign = std::make_unique<Image>(picture);
  sign->set_name(name);
  sign->set_anchor({0.5, 0.5});
  sign->set_position(screenSize().centre());
  sign->set_pin({0.5, 0.5});
  return sign;
}

}  // namespace

SocketServer::SocketServer()
    : _ip(services().settings().game_host),
      _port(services().settings().game_port),
      lastArriveTime(now()) {
  on(Cmd::HeartBeat, [this](const game& message) { server_heart(message); });
  on(Cmd::Broadcast, [this](const game& message) { broadcast1(message); });
  on(Cmd::Invite, [this](const game& message) { invite(message); });
  on(Cmd::SystemError, [this](const game&) { system_error(); });
  // The sign goes with the old scene; the removal timer stays pending.
  the<Scenes>().on_change([this] { _wait = nullptr; });
}

SocketServer::~SocketServer() = default;

void SocketServer::on(Cmd cmd, Handler handler) {
  handlers_[static_cast<int>(cmd)] = std::move(handler);
}

void SocketServer::on_notice(std::function<void(Notice)> listener) {
  notice_listeners_.push_back(std::move(listener));
}

void SocketServer::processMessage(std::string_view data) {
  game message;
  // Partial first: a missing `cmd` is our log line, not the library's.
  if (!message.ParsePartialFromArray(data.data(), static_cast<int>(data.size())) ||
      !message.IsInitialized()) {
    return log_warning(fmt::format("a message of {} bytes does not decode", data.size()));
  }
  if (message.cmd() != static_cast<int>(Cmd::HeartBeat)) {
    _log(fmt::format("----cmd:---- {} code: {}", message.cmd(), message.return_code()));
    server_retruncode(message.cmd(), message.return_code());
  }
  // A copy: the handler may register another for its command.
  if (const auto found = handlers_.find(message.cmd()); found != handlers_.end()) {
    guarded([handler = found->second, &message] { handler(message); });
  }
  lastArriveTime = now();
}

void SocketServer::server_retruncode(int cmd, std::int64_t return_code) {
  const CodeReaction* entry = reaction_of(return_code);
  const bool stand_up = cmd == static_cast<int>(Cmd::StandUp);
  if (entry && entry->log) cclog(entry->log);
  const auto tip = [entry] {
    the<UIShowString>().show_game_tip(
        entry->tip == Text::None ? std::string(entry->log) : std::string(String_table(entry->tip)));
  };
  switch (entry ? entry->reaction : Reaction::None) {
    case Reaction::None: break;
    case Reaction::Tip: tip(); break;
    case Reaction::Lobby: to_lobby(); break;
    case Reaction::LobbyTip:
      to_lobby();
      tip();
      break;
    case Reaction::QuickShop:
      if (stand_up) break;  // the table's stand-up handler answers it after the payout
      // Also over the joining screen or the lobby: the minimum of the table shown last.
      the<UISigleShop>().show(the<UIRoomScene>().shown_min_chip());
      break;
    case Reaction::Relief:
      if (stand_up) break;
      if (UserInfo().broke_times > 0) {
        the<UIBenefit>().show();
      } else if (the<UIRoomScene>().is_up()) {
        the<UISigleShop>().show(the<UIRoomScene>().shown_min_chip());
      }
      break;
  }
  hideWait();
}

void SocketServer::to_lobby() {
  // Refusals that arrive together each say "to the lobby": the lobby that the first one opened in
  // this frame, with nothing opened over it since, is that lobby already.
  const Scene* running = the<Scenes>().running();
  if (lobby_scene_ && lobby_scene_.get() == running && lobby_frame_ == stage().frame_number() &&
      running->show_list().size() == lobby_panels_) {
    return;
  }
  Scene& lobby = Scene::create(SceneType::Normal);
  the<MenuScene>().show(false);
  lobby_scene_ = &lobby;
  lobby_frame_ = stage().frame_number();
  lobby_panels_ = lobby.show_list().size();
}

void SocketServer::server_heart(const game&) {
  cclogtojava(time_stamp() + "recive heart msg!-----" + "0");
}

void SocketServer::broadcast1(const game& message) {
  _log(fmt::format("msgid:{} value:{}", message.msgid(), message.value()));
  if (message.msgid() == kBalancePush) the<UserInfoUtil>().updata_goldcoin(message.value());
  if (message.msgid() == kForcedLogout) push_out_logout();
  // Each kind once, at its first place: a notice says that something is new, and repeating it
  // in one message says nothing more, however long the list.
  std::vector<Notice> kinds;
  for (const int index : message.indexs()) {
    const auto notice = static_cast<Notice>(index);
    if (notice != Notice::TaskFinish && notice != Notice::FeedbackReply &&
        notice != Notice::PersonalMail && notice != Notice::SystemMail) {
      continue;
    }
    if (std::ranges::find(kinds, notice) == kinds.end()) kinds.push_back(notice);
  }
  for (const Notice notice : kinds) {
    // A copy: a listener may add another.
    for (const auto& listener : std::vector(notice_listeners_)) {
      guarded([&] { listener(notice); });
    }
  }
}

void SocketServer::push_out_logout() {
  // The logout of the settings: the server is told, the player forgotten, the login screen shown
  // with the connection closed and no reconnection.
  the<Setting>().logout();
  the<UIShowString>().show(std::string(kElsewhereLogin));
}

void SocketServer::invite(const game& message) {
  if (!message.is_success()) return;
  // The inviter's name is cut, so that the question after it stays in the dialog however long
  // a name the server sends.
  const std::string name =
      cut_to_width(message.msg(), {.size = kInviterNameFont}, kInviterNameWidth);
  const std::string text = "'" + name + "'" + std::string(String_table(Text::InvitationMessage));
  the<UICommon>().show(text, std::string(String_table(Text::InvitationDecline)),
                       std::string(String_table(Text::InvitationJoin)), {},
                       [inviter = message.user_id()] {
                         Scene::create(SceneType::Normal);
                         the<UIWaitPanel>().show({.invite_id = inviter});
                       });
}

void SocketServer::system_error() {
  if (!table_shown()) return;
  the<UICommon1>().show(std::string(String_table(Text::SystemErrorMessage)),
                        std::string(String_table(Text::ConfirmWord)), [this] { to_lobby(); });
}

// The waiting signs

void SocketServer::show_sign(std::unique_ptr<Node> sign, Seconds removal) {
  _wait = MainScene().addUI(std::move(sign), kSignOrder);
  if (!shedule_outo_hidewait) {
    shedule_outo_hidewait = Timer::after(removal, [this] { auto_hideWait(); });
  }
}

void SocketServer::showWait() {
  if (_wait) return;
  auto spinner = centred_sign(kWaitPicture, kWaitIndicatorName);
  spinner->set_scale(kWaitScale);
  const double side = kWaitDimSide * screenSize().width / kWaitScale;
  auto& dim = spinner->add(std::make_unique<Node>(Size{side, side}), kBehindParent);
  dim.set_anchor({0.5, 0.5});
  dim.set_position(spinner->size().centre());
  dim.set_background({0, 0, 0, kWaitDim});
  dim.on_touch([](Node&, const Touch&) {});  // takes every touch
  Node& turning = *spinner;
  turning.every(kWaitTurnEvery,
                [&turning] { turning.set_rotation(turning.rotation() + kWaitTurn); });
  show_sign(std::move(spinner), kWaitRemoval);
}

void SocketServer::hideWait() {
  if (_wait) _wait.remove();
  _wait = nullptr;
}

void SocketServer::auto_hideWait() {
  hideWait();
  shedule_outo_hidewait.reset();
}

void SocketServer::showBusy() {
  if (_wait) return;
  show_sign(centred_sign(kBusyPicture, kWeakSignalName), kBusyRemoval);
}

void SocketServer::showLoading(const std::string& str) {
  Scene& scene = MainScene();
  if (scene.get_child(kReconnectBannerName)) return;
  auto banner = std::make_unique<Image>(kBannerPicture);
  banner->set_name(kReconnectBannerName);
  auto& label = banner->emplace<Label>(str, kBannerFontSize);
  label.set_position(banner->size().centre());
  const Size screen = screenSize();
  const double half = banner->size().height / 2;
  banner->set_position({screen.width / 2, screen.height + half});
  banner->set_pin({0.5, 1});
  scene.add(std::move(banner), kBannerDepth)
      .run(act::move_to(kBannerSlide, {screen.width / 2, screen.height - half}));
}

void SocketServer::serverBusy() {
  if (!watched_table) return;
  const std::optional<WatchedTable> table = watched_table();
  if (!table || !table_shown()) return;
  if (table->is_sng && (!table->is_sng_game || table->is_sng_over)) return;
  if (table->seated < 2 || table->is_guide) return;
  const std::int64_t silence = now() - lastArriveTime;
  if (silence <= kSpeakAllTime) return;
  showBusy();
  if (silence <= kSilenceBeforeClose) return;
  _log("closeNet()->reconnectNet.......");
  lastArriveTime = now();
  the<net>().closeNet();
}

}  // namespace zerov
