/*
 * Turns fuzz input into choices and plays them on one scripted client. Targets that need a
 * signed-in player call sign_in_afresh first, then set up a scene, then spend their bytes, for
 * instance in deliver_messages, which feeds the socket and runs frames after each step. The client
 * is built once and shared by every input of the process, so the sign-in has to fail leftover
 * requests before a new input starts.
 */
#include "fuzz/fuzz_client.h"

#include <array>
#include <cstdio>
#include <cstdlib>

#include "account/user_info.h"
#include "core/scene.h"
#include "engine/log.h"
#include "game.pb.h"
#include "lobby/login_reward.h"
#include "lobby/menu_scene.h"
#include "net/net.h"
#include "platform/framing.h"
#include "store/ui_firstpay.h"
#include "support/table_script.h"

namespace zerov::fuzz {
namespace {

constexpr int kWidth = 480;
constexpr int kHeight = 270;
constexpr Seconds kOneFrame = 1.0 / 40;
constexpr Seconds kFrameStep = 0.1;
constexpr int kFramesPerStep = 4;
constexpr int kLongestWaitSteps = 15;
/// Requests that answer failed requests with new ones could keep the clean-up going for ever.
constexpr int kMostCleanUpRounds = 32;

// An input byte picks a command by its place here, 0 for JoinTable and 3 for Call. Reordering or
// adding entries changes what saved inputs mean.
constexpr std::array kCommands = {Cmd::JoinTable,
                                  Cmd::StartGame,
                                  Cmd::AllIn,
                                  Cmd::Call,
                                  Cmd::Raise,
                                  Cmd::Check,
                                  Cmd::Fold,
                                  Cmd::OpenCard,
                                  Cmd::GameOver,
                                  Cmd::Exit,
                                  Cmd::Chat,
                                  Cmd::RoomInfo,
                                  Cmd::UserStatu,
                                  Cmd::HeartBeat,
                                  Cmd::QuickStart,
                                  Cmd::Resume,
                                  Cmd::Broadcast,
                                  Cmd::ChangeTable,
                                  Cmd::SendCard,
                                  Cmd::SitDown,
                                  Cmd::StandUp,
                                  Cmd::AddChip,
                                  Cmd::WatchPlayer,
                                  Cmd::Invite,
                                  Cmd::JoinInviter,
                                  Cmd::RoomList,
                                  Cmd::ShowCard,
                                  Cmd::JoinByLevel,
                                  Cmd::SystemError,
                                  Cmd::SngSignUp,
                                  Cmd::SngLose,
                                  Cmd::GameOverKnockout,
                                  Cmd::KnockoutAddBlind,
                                  Cmd::TournamentJoin};

// The log sink reads this at each error line, so clearing it works even after the client is built.
// Nothing sets it back.
bool error_lines_are_faults = true;

}  // namespace

void let_error_lines_pass() { error_lines_are_faults = false; }

std::uint8_t Bytes::byte() { return empty() ? 0 : data_[read_++]; }

std::string Bytes::piece() {
  // Two statements fix the reading order: 05 01 gives 261. The length is then cut to what is left,
  // and since read_ never passes size_, that subtraction cannot wrap.
  std::size_t length = byte();
  length |= static_cast<std::size_t>(byte()) << 8;
  length = std::min(length, size_ - read_);
  std::string taken(reinterpret_cast<const char*>(data_ + read_), length);
  read_ += length;
  return taken;
}

std::string Bytes::rest() {
  std::string taken(reinterpret_cast<const char*>(data_ + read_), size_ - read_);
  read_ = size_;
  return taken;
}

testing::ScriptedClient& client() {
  static testing::ScriptedClient* const made = [] {
    set_log_sink([](LogLevel level, std::string_view line) {
      if (level != LogLevel::Error || !error_lines_are_faults) return;
      std::fprintf(stderr, "error line: %.*s\n", static_cast<int>(line.size()), line.data());
      std::abort();
    });
    // Lives for the whole run: the process ends without tearing the client down. A small window,
    // since drawing its pixels is most of a frame's cost.
    return new testing::ScriptedClient({}, false, kWidth, kHeight);
  }();
  return *made;
}

void sign_in_afresh() {
  testing::ScriptedClient& scripted = client();
  // The list is read anew each round, since the wait after a failed reply may bring new requests.
  // After 32 rounds the sign-in goes ahead regardless.
  for (int round = 0; round < kMostCleanUpRounds && !scripted.http().pending().empty(); ++round) {
    scripted.http().answer(scripted.http().pending().front().request.url, {});
    scripted.wait(kFrameStep);
  }
  testing::sign_in(scripted);
}

void open_lobby() {
  Scene::create();
  the<LoginReward>().first_show = true;
  the<UIFirstpay>().first_show = true;
  the<MenuScene>().show(false);
  run_frames(1);
}

void run_frames(std::uint8_t pick) {
  // Frames without drawing, but for the last: drawing is the slow part, and what it draws is what
  // the last frame shows.
  testing::ScriptedClient& scripted = client();
  // A pick of 2 gives 8 undrawn frames, 18 gives the same because picks wrap at 16, and 0 leaves
  // just the drawn one.
  const int undrawn = kFramesPerStep * (pick % (kLongestWaitSteps + 1));
  for (int frame = 0; frame < undrawn; ++frame) {
    scripted.clock().advance(kOneFrame);
    scripted.app().advance(kOneFrame);
    (void)scripted.app().stage().finish_frame();
    scripted.store().commit();
  }
  scripted.wait(kOneFrame);
}

std::span<const Cmd> known_commands() { return kCommands; }

std::string message_body(Cmd cmd, const std::string& body) {
  game message;
  // Whatever parses stays; the rest of the message is as the server may leave it: unset.
  (void)message.ParsePartialFromString(body);
  // Set after the parse, so a cmd field inside the body cannot replace the picked command. Partial
  // serialization accepts a message whose required fields are missing.
  message.set_cmd(static_cast<int>(cmd));
  std::string made;
  message.SerializePartialToString(&made);
  return made;
}

void deliver_messages(Bytes& input) {
  testing::ScriptedNet& socket = client().net();
  // Kept for the whole input, so one raw step can finish a frame that an earlier one began. Once
  // broken, later raw steps deliver nothing but still run their frames.
  FrameReader stream;
  while (!input.empty()) {
    // The slot after the 34 commands is the raw stream: modulo 35, bytes 3 and 38 both pick Call,
    // and 34 picks raw.
    const std::size_t pick = input.byte() % (kCommands.size() + 1);
    const std::uint8_t frames = input.byte();
    const std::string body = input.piece();
    if (pick < kCommands.size()) {
      socket.receive(message_body(kCommands[pick], body));
    } else if (!stream.broken()) {
      stream.feed(body);
      while (auto next = stream.next()) socket.receive(std::move(*next));
    }
    run_frames(frames);
  }
}

}  // namespace zerov::fuzz
