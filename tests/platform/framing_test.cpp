/*
 * Frames bodies and cuts them back out of a byte stream, however the stream was split, and pins
 * the byte order and the largest length of the header.
 */
#include "platform/framing.h"

#include <gtest/gtest.h>

#include <vector>

namespace zerov {
namespace {

TEST(FrameReader, CutsAnyChunkingIntoTheSameBodies) {
  // 300 needs two bytes of the length (0x012c), and the last body starts with a zero byte, which
  // must not end it.
  const std::vector<std::string> bodies = {"a", "", std::string(300, 'b'), std::string("\0c", 2)};
  std::string stream;
  for (const std::string& body : bodies) stream += framed(body);
  for (const std::size_t chunk : {std::size_t{1}, std::size_t{3}, std::size_t{7}, stream.size()}) {
    FrameReader reader;
    std::vector<std::string> read;
    for (std::size_t at = 0; at < stream.size(); at += chunk) {
      reader.feed(std::string_view(stream).substr(at, chunk));
      while (auto body = reader.next()) read.push_back(std::move(*body));
    }
    EXPECT_EQ(read, bodies) << "in chunks of " << chunk;
    EXPECT_FALSE(reader.broken());
  }
}

TEST(FrameReader, LengthIsMostSignificantByteFirstAndCapped) {
  EXPECT_EQ(int_to_net(0x01020304), std::string("\1\2\3\4"));
  EXPECT_EQ(net_to_int(std::string_view("\xff\0\0\x01", 4)), 0xff000001u);
  for (const std::size_t length : {kLargestFrameBody, kLargestFrameBody + 1}) {
    FrameReader reader;
    reader.feed(int_to_net(static_cast<std::uint32_t>(length)));
    // With only the header fed, neither length yields a body; `broken` tells one still awaited
    // from one refused.
    EXPECT_FALSE(reader.next());
    EXPECT_EQ(reader.broken(), length > kLargestFrameBody) << length;
  }
}

}  // namespace
}  // namespace zerov
