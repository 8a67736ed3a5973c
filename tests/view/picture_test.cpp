#include "view/picture.h"

#include <gtest/gtest.h>

namespace view {
namespace {

constexpr std::uint32_t kBlack = Rgb(0, 0, 0);
constexpr std::uint32_t kRed = Rgb(255, 0, 0);

TEST(PictureTest, StartsNullOrBlack) {
  EXPECT_TRUE(Picture().IsNull());
  EXPECT_TRUE(Picture(0, 250).IsNull());
  const Picture picture(3, 2);
  ASSERT_FALSE(picture.IsNull());
  EXPECT_EQ(picture.Width(), 3);
  EXPECT_EQ(picture.Height(), 2);
  for (int i = 0; i < 6; ++i) EXPECT_EQ(picture.Data()[i], kBlack);
}

TEST(PictureTest, FillRectExcludesRightAndBottomAndClips) {
  Picture picture(4, 3);
  picture.FillRect(1, 1, 3, 2, kRed);
  EXPECT_EQ(picture.Pixel(1, 1), kRed);
  EXPECT_EQ(picture.Pixel(2, 1), kRed);
  EXPECT_EQ(picture.Pixel(3, 1), kBlack);
  EXPECT_EQ(picture.Pixel(1, 2), kBlack);
  EXPECT_EQ(picture.Pixel(0, 1), kBlack);

  picture.FillRect(-5, -5, 100, 100, kRed);
  for (int i = 0; i < 12; ++i) EXPECT_EQ(picture.Data()[i], kRed);
  EXPECT_EQ(picture.Data()[1 * 4 + 2], picture.Pixel(2, 1)) << "rows are Width() pixels apart";
}

}  // namespace
}  // namespace view
