/*
 * Writes and reads length-prefixed frames. The reader's feed() appends bytes, and next() is called
 * until it returns nothing.
 */
#include "platform/framing.h"

#include <utility>

namespace zerov {

std::string int_to_net(std::uint32_t number) {
  return {char(number >> 24), char(number >> 16), char(number >> 8), char(number)};
}

std::uint32_t net_to_int(std::string_view bytes) {
  std::uint32_t number = 0;
  // Unsigned bytes avoid sign extension: 00 00 01 02 gives 258.
  for (const unsigned char byte : bytes.substr(0, kFrameHeaderSize)) number = number << 8 | byte;
  return number;
}

std::string framed(std::string_view body) {
  return int_to_net(static_cast<std::uint32_t>(body.size())).append(body);
}

void FrameReader::feed(std::string_view bytes) {
  // Bytes already handed out are dropped here, once per feed, so next() only moves an offset.
  buffer_.erase(0, std::exchange(read_, 0));
  buffer_ += bytes;
}

std::optional<std::string> FrameReader::next() {
  const std::string_view rest = std::string_view(buffer_).substr(read_);
  if (rest.size() < kFrameHeaderSize) return std::nullopt;
  const std::size_t length = net_to_int(rest);
  // Checked before the body arrives. The offset stays put, so later calls meet the same header and
  // fail again.
  broken_ = length > largest_body_;
  if (broken_ || rest.size() < kFrameHeaderSize + length) return std::nullopt;
  read_ += kFrameHeaderSize + length;
  return std::string(rest.substr(kFrameHeaderSize, length));
}

}  // namespace zerov
