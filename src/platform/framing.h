#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// The game socket's framing: a 4-byte length, most significant byte first, then the body.

namespace zerov {

inline constexpr std::size_t kFrameHeaderSize = 4;
inline constexpr std::size_t kLargestFrameBody = 1 << 20;

std::string int_to_net(std::uint32_t number);
/// Reads the first four bytes.
std::uint32_t net_to_int(std::string_view bytes);

std::string framed(std::string_view body);

/// Cuts a byte stream into whole bodies, however it was split or joined on its way.
class FrameReader {
 public:
  /// `largest_body` bounds a body, and so what a partial frame may hold.
  explicit FrameReader(std::size_t largest_body = kLargestFrameBody)
      : largest_body_(largest_body) {}

  void feed(std::string_view bytes);
  std::optional<std::string> next();
  /// True once a length above the limit has come; the connection is then beyond saving.
  bool broken() const { return broken_; }

 private:
  std::size_t largest_body_;
  std::string buffer_;
  std::size_t read_ = 0;
  bool broken_ = false;
};

}  // namespace zerov
