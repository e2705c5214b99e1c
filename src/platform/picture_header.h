#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zerov {

enum class PictureFormat { png, jpeg };

/// A picture's kind and size in pixels as its decoding library reads them from its header:
/// the size that the library then decodes to, whatever else the file seems to say.
struct PictureHeader {
  PictureFormat format = PictureFormat::png;
  std::uint32_t width = 0;
  std::uint32_t height = 0;

  bool operator==(const PictureHeader&) const = default;
};

/// No side of a picture that is decoded may be longer: one of 4096 by 4096 pixels already takes
/// 64 MB once decoded.
inline constexpr std::uint32_t kLongestPictureSide = 4096;

/// What libpng or libjpeg reads from the header of a PNG or JPEG file: nothing for another kind,
/// a header that its library refuses, or one whose reading would take more than a few megabytes.
std::optional<PictureHeader> read_picture_header(const std::string& file);
/// The same of a picture in memory.
std::optional<PictureHeader> picture_header_of(std::string_view bytes);

/// True when no side is 0 or longer than `kLongestPictureSide`.
bool within_bounds(const PictureHeader& header);

}  // namespace zerov
