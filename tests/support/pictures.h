#pragma once

#include <png.h>

#include <cstdint>
#include <string>
#include <vector>

namespace zerov::testing {

inline std::string big_endian(std::uint16_t value) {
  return {char(value >> 8), char(value & 0xFF)};
}

/// A baseline frame header of three components, `width` by `height` pixels.
inline std::string jpeg_frame(std::uint16_t width, std::uint16_t height) {
  return std::string("\xFF\xC0\x00\x11\x08", 5) + big_endian(height) + big_endian(width) +
         std::string("\x03\x01\x22\x00\x02\x11\x01\x03\x11\x01", 10);
}

/// A JPEG up to its first scan, all that its header read needs.
inline std::string jpeg_header_bytes(std::uint16_t width, std::uint16_t height) {
  return "\xFF\xD8" + jpeg_frame(width, height) +
         std::string("\xFF\xDA\x00\x0C\x03\x01\x00\x02\x11\x03\x11\x00\x3F\x00", 14);
}

/// `jpeg` with a fill byte before an APP1 segment that holds a frame header of 16 by 16 pixels,
/// where a reader that takes the fill byte for the start of a marker lands. The decoder skips
/// the fill byte and the segment, and reads the file's own frame header.
inline std::string behind_a_false_frame(const std::string& jpeg) {
  // Such a reader takes 0xFFFF for the marker and 0xE1FF for the length.
  const std::size_t false_frame_at = 6 + 0xE1FF - 2;
  std::string segment = "\xFF\xFF\xE1\xFF\xFF";  // the fill byte, then APP1 of 65,535 bytes
  segment.resize(false_frame_at - 2, '\0');
  segment += jpeg_frame(16, 16);
  segment.resize(3 + 0xFFFF, '\0');
  return jpeg.substr(0, 2) + segment + jpeg.substr(2);
}

/// A grey PNG written by libpng, with `texts` compressed texts of `text_bytes` before its pixels.
inline std::string png_bytes(std::uint32_t width, std::uint32_t height, int texts = 0,
                             std::size_t text_bytes = 0) {
  std::string bytes;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  png_set_write_fn(
      png, &bytes,
      [](png_structp out, png_bytep data, png_size_t size) {
        static_cast<std::string*>(png_get_io_ptr(out))->append(reinterpret_cast<char*>(data), size);
      },
      nullptr);
  png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_GRAY, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  std::string comment(text_bytes, 'x');
  const png_text text{.compression = PNG_TEXT_COMPRESSION_zTXt,
                      .key = const_cast<char*>("Comment"),
                      .text = comment.data(),
                      .text_length = comment.size()};
  const std::vector<png_text> all(texts, text);
  if (texts > 0) png_set_text(png, info, all.data(), texts);
  png_write_info(png, info);
  std::vector<png_byte> row(width, 0x80);
  for (std::uint32_t y = 0; y < height; ++y) png_write_row(png, row.data());
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  return bytes;
}

}  // namespace zerov::testing
