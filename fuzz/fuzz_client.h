#pragma once

// What the fuzz targets share: the input read as a series of choices, and one whole client for
// the run, put back into a known state before each input so that an input that found a fault
// finds it again on its own.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "net/cmd.h"
#include "support/scripted_client.h"

namespace zerov::fuzz {

/// Reads an input front to back. Past its end every byte reads as 0 and every piece as empty, so
/// a target never needs to test for the end but to stop.
class Bytes {
 public:
  Bytes(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

  bool empty() const { return read_ == size_; }
  std::uint8_t byte();
  /// A piece whose length is the next two bytes, least significant first, cut at the end.
  std::string piece();
  /// Whatever is left.
  std::string rest();

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t read_ = 0;
};

/// The client of the run, built at the first call. Its log lines are dropped, but for an error
/// line: that is a fault of our own (a missing picture, a handler that threw), so it stops the run
/// as a crash does.
testing::ScriptedClient& client();
/// For an input of our own, which may name pictures and fonts that are not there.
void let_error_lines_pass();

/// Signs the player in and connects the socket, as the scripted tests do, after answering every
/// request an earlier input left pending as failed: a fresh scene, nothing pending.
void sign_in_afresh();

/// Opens the lobby over a fresh scene with the login's popups already seen.
void open_lobby();

/// Runs frames for up to 1.5 seconds of game time, as `pick` says.
void run_frames(std::uint8_t pick);

/// Every command the client knows, so that a byte can pick one.
std::span<const Cmd> known_commands();

/// One message from the server: `body` parsed as far as it goes, with `cmd` then set.
std::string message_body(Cmd cmd, const std::string& body);

/// Delivers the rest of the input through the socket as the server's messages, with frames
/// between them. Each message is a byte that picks its command, or a raw stream cut by the
/// socket's framing; a byte for the frames after it; then its body as a piece.
void deliver_messages(Bytes& input);

}  // namespace zerov::fuzz
