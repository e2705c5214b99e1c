/*
 * Checks that the format and size of a picture are read alike from bytes in memory and from a
 * file, and that bytes without a usable header give none. One table of byte strings drives both
 * routes, with each case overwriting the same scratch file. A second test checks the limits on the
 * sides from bare header values, without any picture.
 */
#include "platform/picture_header.h"

#include <gtest/gtest.h>

#include "engine/files.h"
#include "platform/scratch_folder.h"
#include "support/pictures.h"

namespace zerov {
namespace {

TEST(PictureHeader, IsWhatTheDecoderReads) {
  using testing::behind_a_false_frame;
  using testing::jpeg_header_bytes;
  using testing::png_bytes;
  const PictureHeader small_png{PictureFormat::png, 3, 2};
  const PictureHeader big_jpeg{PictureFormat::jpeg, 12000, 12000};
  struct Case {
    const char* what;
    std::string bytes;
    std::optional<PictureHeader> header;
  };
  // The PNG cut at 20 bytes still has its signature (8), chunk length (4), chunk type (4) and
  // width (4), so it ends just before the height.
  const Case cases[] = {
      {"a PNG", png_bytes(3, 2), small_png},
      {"a JPEG", jpeg_header_bytes(64, 48), PictureHeader{PictureFormat::jpeg, 64, 48}},
      {"a frame header behind a fill byte", behind_a_false_frame(jpeg_header_bytes(12000, 12000)),
       big_jpeg},
      {"a PNG cut in its header", png_bytes(3, 2).substr(0, 20), std::nullopt},
      {"a JPEG without its scan", jpeg_header_bytes(64, 48).substr(0, 21), std::nullopt},
      {"a page", "<html>not a picture</html>", std::nullopt},
      {"a PNG with small texts", png_bytes(3, 2, 10, 1000), small_png},
      // Ten kilobytes that ask for 10 MB before the first pixel, and a thousand times that with
      // a thousand texts, which libpng would keep.
      {"a PNG with texts past the bound", png_bytes(3, 2, 10, 1 << 20), std::nullopt},
  };
  ScratchFolder folder;
  for (const Case& c : cases) {
    EXPECT_EQ(picture_header_of(c.bytes), c.header) << c.what;
    // A failed write has to stop the test: the file would still hold the case before, and the read
    // would be judged against the wrong bytes.
    ASSERT_TRUE(write_file(folder / "picture", c.bytes));
    EXPECT_EQ(read_picture_header(folder / "picture"), c.header) << c.what << " in a file";
  }
  EXPECT_EQ(read_picture_header(folder / "none"), std::nullopt);
  EXPECT_EQ(picture_header_of(""), std::nullopt);
}

TEST(PictureHeader, BoundsBothSides) {
  EXPECT_TRUE(within_bounds({PictureFormat::png, kLongestPictureSide, kLongestPictureSide}));
  // The longest side itself is allowed and one more is not, whichever side it is; a side of zero
  // is refused too.
  EXPECT_FALSE(within_bounds({PictureFormat::png, kLongestPictureSide + 1, 1}));
  EXPECT_FALSE(within_bounds({PictureFormat::jpeg, 1, kLongestPictureSide + 1}));
  EXPECT_FALSE(within_bounds({PictureFormat::jpeg, 0, 10}));
}

}  // namespace
}  // namespace zerov
