#include <gtest/gtest.h>
#include <malloc.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "support/files.h"
#include "support/scratch_folder.h"
#include "ui/picture_image.h"
#include "view/picture.h"

namespace {

using support::Bytes;

void Put(Bytes& bytes, std::size_t at, std::uint32_t value, int count) {
  for (int i = 0; i < count; ++i)
    bytes[at + static_cast<std::size_t>(i)] = (value >> (8 * i)) & 0xFF;
}

// A Windows bitmap with a 40-byte information header, two palette colours (green, then white)
// and whatever pixel bytes the case gives.
Bytes Bitmap(int width, int height, int bitsPerPixel, int compression, const Bytes& pixels) {
  const std::size_t pixelsAt = 14 + 40 + 2 * 4;
  Bytes bytes(pixelsAt + pixels.size());
  bytes[0] = 'B';
  bytes[1] = 'M';
  Put(bytes, 2, static_cast<std::uint32_t>(pixelsAt + pixels.size()), 4);
  Put(bytes, 10, pixelsAt, 4);
  Put(bytes, 14, 40, 4);
  Put(bytes, 18, static_cast<std::uint32_t>(width), 4);
  Put(bytes, 22, static_cast<std::uint32_t>(height), 4);
  Put(bytes, 26, 1, 2);
  Put(bytes, 28, static_cast<std::uint32_t>(bitsPerPixel), 2);
  Put(bytes, 30, static_cast<std::uint32_t>(compression), 4);
  Put(bytes, 34, static_cast<std::uint32_t>(pixels.size()), 4);
  Put(bytes, 46, 2, 4);
  Put(bytes, 54, 0x0000FF00, 4);
  Put(bytes, 58, 0x00FFFFFF, 4);
  std::copy(pixels.begin(), pixels.end(), bytes.begin() + pixelsAt);
  return bytes;
}

class BitmapFile : public testing::Test {
 protected:
  // Freshly allocated memory then holds a pattern no decoder writes, so that pixels left
  // undrawn show up instead of passing for black.
  void SetUp() override { mallopt(M_PERTURB, 0x5A); }
  void TearDown() override { mallopt(M_PERTURB, 0); }

  page::FileResult Load(const Bytes& bytes) {
    support::WriteAll(folder_ / "picture.bmp", bytes);
    return ui::LoadBitmapFile(folder_ / "picture.bmp", picture_);
  }

  support::ScratchFolder folder_;
  view::Picture picture_{3, 2};
};

TEST_F(BitmapFile, ACutOffUncompressedBitmapIsRefusedAndThePictureKept) {
  struct Case {
    std::string name;
    int height;
    int bitsPerPixel;
    std::size_t rowBytes;
  };
  for (const Case& c :
       {Case{"24 bits, bottom row first", 4, 24, 12}, Case{"24 bits, top row first", -4, 24, 12},
        Case{"8 bits", 4, 8, 4}, Case{"1 bit", 4, 1, 4}}) {
    SCOPED_TRACE(c.name);
    picture_ = view::Picture(3, 2);
    picture_.FillRect(0, 0, 3, 2, view::Rgb(1, 2, 3));
    const Bytes oneRow(c.rowBytes, 0x11);
    const page::FileResult result = Load(Bitmap(4, c.height, c.bitsPerPixel, 0, oneRow));
    EXPECT_FALSE(result.ok);
    EXPECT_NE(result.error.find("ce n'est pas une image BMP lisible"), std::string::npos)
        << result.error;
    ASSERT_EQ(picture_.Width(), 3);
    EXPECT_EQ(picture_.Data()[5], view::Rgb(1, 2, 3));

    Bytes allRows;
    for (int row = 0; row < 4; ++row) allRows.insert(allRows.end(), oneRow.begin(), oneRow.end());
    EXPECT_TRUE(Load(Bitmap(4, c.height, c.bitsPerPixel, 0, allRows)).ok);
    EXPECT_EQ(picture_.Width(), 4);
  }
}

// Run-length coding may end the picture early (0 1, end of bitmap): what it leaves undrawn is
// the first palette colour.
TEST_F(BitmapFile, PixelsARunLengthBitmapLeavesUndrawnAreTheFirstColour) {
  constexpr int kRle8 = 1;
  const Bytes firstRowWhiteThenEnd = {4, 1, 0, 1};
  ASSERT_TRUE(Load(Bitmap(4, 4, 8, kRle8, firstRowWhiteThenEnd)).ok);
  ASSERT_EQ(picture_.Width(), 4);
  for (int y = 0; y < 4; ++y) {
    for (int x = 0; x < 4; ++x) {
      const std::uint32_t expected = y == 3 ? 0xFFFFFFFF : 0xFF00FF00;
      EXPECT_EQ(picture_.Data()[y * 4 + x] | 0xFF000000, expected) << "pixel " << x << "," << y;
    }
  }
}

}  // namespace
