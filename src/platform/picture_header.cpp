#include "platform/picture_header.h"

// jpeglib.h needs FILE declared before it.
#include <cstdio>
#include <cstdlib>
// clang-format off
#include <jpeglib.h>
// clang-format on
#include <png.h>

#include <csetjmp>
#include <memory>

namespace zerov {
namespace {

struct Close {
  void operator()(FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<FILE, Close>;

/// What a header's reading may allocate in all: text and colour profiles before the pixels are
/// decompressed there, and a few kilobytes of them are enough to ask for gigabytes.
constexpr std::size_t kHeaderBytes = 8 << 20;

struct PngReading {
  std::size_t allocated = 0;
  bool refused = false;
};

png_voidp png_allocate(png_structp png, png_alloc_size_t size) {
  auto& reading = *static_cast<PngReading*>(png_get_mem_ptr(png));
  reading.allocated += size;
  // libpng skips a text that it has no memory for, and the decoder's own reading would not.
  reading.refused = reading.refused || reading.allocated > kHeaderBytes;
  return reading.refused ? nullptr : std::malloc(size);
}

void png_release(png_structp, png_voidp block) { std::free(block); }

std::optional<PictureHeader> png_header(FILE* in) {
  PngReading reading;
  png_structp png = png_create_read_struct_2(
      PNG_LIBPNG_VER_STRING, nullptr, [](png_structp png, png_const_charp) { png_longjmp(png, 1); },
      [](png_structp, png_const_charp) {}, &reading, png_allocate, png_release);
  if (!png) return std::nullopt;
  png_infop info = png_create_info_struct(png);
  std::optional<PictureHeader> header;
  // libpng leaves by longjmp on an error: nothing between here and there needs destroying.
  if (info && setjmp(png_jmpbuf(png)) == 0) {
    png_init_io(png, in);
    png_read_info(png, info);
    if (!reading.refused)
      header = {PictureFormat::png, png_get_image_width(png, info),
                png_get_image_height(png, info)};
  }
  png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
  return header;
}

struct JpegErrors {
  jpeg_error_mgr manager;
  std::jmp_buf leave;
};

std::optional<PictureHeader> jpeg_header(FILE* in) {
  jpeg_decompress_struct jpeg{};
  JpegErrors errors{};
  jpeg.err = jpeg_std_error(&errors.manager);
  // The library's own handler would end the program.
  errors.manager.error_exit = [](j_common_ptr common) {
    std::longjmp(reinterpret_cast<JpegErrors*>(common->err)->leave, 1);
  };
  errors.manager.output_message = [](j_common_ptr) {};
  std::optional<PictureHeader> header;
  if (setjmp(errors.leave) == 0) {
    jpeg_create_decompress(&jpeg);
    jpeg_stdio_src(&jpeg, in);
    if (jpeg_read_header(&jpeg, TRUE) == JPEG_HEADER_OK) {
      header = {PictureFormat::jpeg, jpeg.image_width, jpeg.image_height};
    }
  }
  jpeg_destroy_decompress(&jpeg);
  return header;
}

std::optional<PictureHeader> header_of(FILE* in) {
  if (!in) return std::nullopt;
  png_byte signature[8]{};
  const bool png = std::fread(signature, 1, sizeof signature, in) == sizeof signature &&
                   png_sig_cmp(signature, 0, sizeof signature) == 0;
  std::rewind(in);
  return png ? png_header(in) : jpeg_header(in);
}

}  // namespace

std::optional<PictureHeader> read_picture_header(const std::string& file) {
  return header_of(File(std::fopen(file.c_str(), "rb")).get());
}

std::optional<PictureHeader> picture_header_of(std::string_view bytes) {
  if (bytes.empty()) return std::nullopt;
  // Read only: the stream is opened for reading.
  void* data = const_cast<char*>(bytes.data());
  return header_of(File(fmemopen(data, bytes.size(), "rb")).get());
}

bool within_bounds(const PictureHeader& header) {
  return header.width > 0 && header.height > 0 && header.width <= kLongestPictureSide &&
         header.height <= kLongestPictureSide;
}

}  // namespace zerov
