#include "view/afficher.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "page_expectations.h"
#include "view/glyphs.h"
#include "view/page_colour.h"

namespace view {
namespace {

void PutRow(page::PageState& state, int row, const std::vector<std::uint8_t>& bytes) {
  for (std::size_t i = 0; i < bytes.size(); ++i) state.DisplayBuffer[40 * row + i] = bytes[i];
}

// Whether the cell at (column, row) shows glyph `code` in `foreground` on `background`.
::testing::AssertionResult CellShows(const Picture& picture, int column, int row, int code,
                                     std::uint32_t foreground, std::uint32_t background) {
  return view::CellShows(picture, column, row, GlyphFor(static_cast<std::uint8_t>(code)),
                         foreground, background);
}

struct CellCase {
  int column;
  int drawn;   // the code whose glyph the cell shows
  int marked;  // the byte left in DisplayBuffer
  std::uint32_t foreground;
  std::uint32_t background;
};

struct RowCase {
  std::string name;
  std::vector<std::uint8_t> bytes;
  std::vector<CellCase> cells;
};

void PrintTo(const RowCase& c, std::ostream* os) {
  *os << c.name;
}

class AfficherRowTest : public ::testing::TestWithParam<RowCase> {};

TEST_P(AfficherRowTest, DrawsAndMarksTheRow) {
  const RowCase& row = GetParam();
  page::PageState state;
  PutRow(state, 3, row.bytes);
  Picture picture;
  Afficher(state, picture);
  for (const CellCase& cell : row.cells) {
    SCOPED_TRACE("column " + std::to_string(cell.column));
    EXPECT_TRUE(CellShows(picture, cell.column, 3, cell.drawn, cell.foreground, cell.background));
    EXPECT_EQ(state.DisplayBuffer[40 * 3 + cell.column], cell.marked);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Rows, AfficherRowTest,
    ::testing::Values(RowCase{"NewBackgroundTakesTheRowsStartingWhite",
                              {0x1D, 0x41, 0x01, 0x42},
                              {{0, 0x20, 0x1D, kWhite, kWhite},
                               {1, 0x41, 0x41, kWhite, kWhite},
                               {2, 0x20, 0x01, kRed, kWhite},
                               {3, 0x42, 0x42, kRed, kWhite},
                               {39, 0x20, 0x00, kBlack, kWhite}}},
                      RowCase{"MosaicRedThenFullBlocks",
                              {0x11, 0x7F, 0x7F},
                              {{0, 0x91, 0x91, kRed, kBlack},
                               {1, 0xFF, 0xFF, kRed, kBlack},
                               {2, 0xFF, 0xFF, kRed, kBlack},
                               {3, 0x20, 0x00, kBlack, kBlack}}},
                      RowCase{"GreenMosaicsThenYellowText",
                              {0x12, 0x23, 0x35, 0x03, 0x41},
                              {{0, 0x92, 0x92, kGreen, kBlack},
                               {1, 0xA3, 0xA3, kGreen, kBlack},
                               {2, 0xB5, 0xB5, kGreen, kBlack},
                               {3, 0x20, 0x03, kYellow, kBlack},
                               {4, 0x41, 0x41, kYellow, kBlack}}},
                      RowCase{"BlackBackgroundStartsAtItsOwnCell",
                              {0x04, 0x1D, 0x1C, 0x07, 0x41},
                              {{1, 0x20, 0x1D, kBlue, kBlue},
                               {2, 0x20, 0x1C, kBlue, kBlack},
                               {4, 0x41, 0x41, kWhite, kBlack},
                               {39, 0x20, 0x00, kBlack, kBlack}}},
                      RowCase{"BlackBackgroundEndsABandUntilTheNextNewBackground",
                              {0x07, 0x1D, 0x04, 0x41, 0x1C, 0x07, 0x42, 0x02, 0x1D, 0x43},
                              {{3, 0x41, 0x41, kBlue, kWhite},
                               {4, 0x20, 0x1C, kBlue, kBlack},
                               {6, 0x42, 0x42, kWhite, kBlack},
                               {8, 0x20, 0x1D, kGreen, kGreen},
                               {9, 0x43, 0x43, kGreen, kGreen}}},
                      RowCase{"BlackBackgroundOnBlackChangesNothing",
                              {0x1C, 0x41, 0x03, 0x1C, 0x42},
                              {{0, 0x20, 0x1C, kWhite, kBlack},
                               {1, 0x41, 0x41, kWhite, kBlack},
                               {3, 0x20, 0x1C, kYellow, kBlack},
                               {4, 0x42, 0x42, kYellow, kBlack}}},
                      RowCase{"BlackBackgroundInMosaicModeIsABlankCell",
                              {0x13, 0x1D, 0x7F, 0x1C, 0x7F},
                              {{1, 0x9D, 0x9D, kYellow, kYellow},
                               {2, 0xFF, 0xFF, kYellow, kYellow},
                               {3, 0x9C, 0x9C, kYellow, kBlack},
                               {4, 0xFF, 0xFF, kYellow, kBlack}}},
                      RowCase{"OtherControlCodesInMosaicModeShowAsBlank",
                              {0x16, 0x18, 0x0C, 0x61},
                              {{1, 0x98, 0x98, kCyan, kBlack},
                               {2, 0x8C, 0x8C, kCyan, kBlack},
                               {3, 0xE1, 0xE1, kCyan, kBlack}}},
                      RowCase{"CapitalsShowThroughMosaics",
                              {0x17, 0x41, 0x5A},
                              {{1, 0xC1, 0xC1, kWhite, kBlack}, {2, 0xDA, 0xDA, kWhite, kBlack}}},
                      RowCase{"BitSevenIsIgnoredOnReading",
                              {0xC1, 0x91, 0xFF},
                              {{0, 0x41, 0x41, kWhite, kBlack},
                               {1, 0x91, 0x91, kRed, kBlack},
                               {2, 0xFF, 0xFF, kRed, kBlack}}}),
    [](const ::testing::TestParamInfo<RowCase>& param) { return param.param.name; });

TEST(AfficherTest, AllZeroBufferGivesABlackPicture) {
  page::PageState state;
  Picture picture;
  Afficher(state, picture);
  ASSERT_EQ(picture.Width(), 480);
  ASSERT_EQ(picture.Height(), 250);
  for (int y = 0; y < 250; ++y)
    for (int x = 0; x < 480; ++x) ASSERT_EQ(picture.Pixel(x, y), kBlack) << x << "," << y;
  for (std::uint8_t byte : state.DisplayBuffer) ASSERT_EQ(byte, 0);
}

TEST(AfficherTest, RowStateStartsAgainOnEveryRow) {
  page::PageState state;
  PutRow(state, 0, {0x14, 0x1D, 0x7F});
  PutRow(state, 1, {0x20, 0x41});
  Picture picture;
  Afficher(state, picture);
  EXPECT_TRUE(CellShows(picture, 2, 0, 0xFF, kBlue, kBlue));
  EXPECT_TRUE(CellShows(picture, 1, 1, 0x41, kWhite, kBlack));
  EXPECT_EQ(state.DisplayBuffer[41], 0x41);
}

TEST(AfficherTest, TopBandIsBlackAndOnlyTheDrawingAreaIsTouched) {
  page::PageState state;
  for (int row = 0; row < 25; ++row) PutRow(state, row, {0x1D});
  Picture picture(500, 300);
  picture.FillRect(0, 0, 500, 300, kCyan);
  Afficher(state, picture);
  EXPECT_EQ(picture.Pixel(0, 0), kBlack);
  EXPECT_EQ(picture.Pixel(479, 9), kBlack);
  EXPECT_EQ(picture.Pixel(0, 10), kWhite);
  EXPECT_EQ(picture.Pixel(479, 259), kWhite) << "row 24 shows on a taller picture";
  EXPECT_EQ(picture.Pixel(480, 0), kCyan);
  EXPECT_EQ(picture.Pixel(499, 259), kCyan);
  EXPECT_EQ(picture.Pixel(0, 260), kCyan);
}

TEST(AfficherTest, RowTwentyFourLiesBelowTheWindowsPicture) {
  page::PageState state;
  PutRow(state, 23, {0x1D});
  PutRow(state, 24, {0x01, 0x1D});
  Picture picture;
  Afficher(state, picture);
  EXPECT_EQ(picture.Height(), 250);
  EXPECT_EQ(picture.Pixel(479, 249), kWhite);

  Picture tall(480, 260);
  Afficher(state, tall);
  EXPECT_EQ(tall.Pixel(479, 249), kWhite);
  EXPECT_TRUE(CellShows(tall, 39, 24, 0x20, kRed, kRed));
  EXPECT_EQ(state.DisplayBuffer[960], 0x01);
}

TEST(AfficherTest, SmallerPictureIsClippedAndKeepsItsSize) {
  page::PageState state;
  PutRow(state, 2, {0x02, 0x1D, 0x07, 0x57, 0x57, 0x57, 0x57, 0x57, 0x57, 0x57, 0x57});
  for (const auto& [width, height] : {std::pair{101, 37}, std::pair{5, 5}, std::pair{1, 480}}) {
    Picture picture(width, height);
    Afficher(state, picture);
    EXPECT_EQ(picture.Width(), width);
    EXPECT_EQ(picture.Height(), height);
    EXPECT_TRUE(CellShows(picture, 0, 2, 0x20, kGreen, kBlack)) << width << "x" << height;
    EXPECT_TRUE(CellShows(picture, 8, 2, 0x57, kWhite, kGreen)) << width << "x" << height;
  }
}

TEST(AfficherTest, SecondRenderChangesNothing) {
  page::PageState state;
  PutRow(state, 0, {0x07, 0x31, 0x30, 0x30, 0x01, 0x41});
  PutRow(state, 5, {0x13, 0x2C, 0x7F, 0x1D, 0x06, 0x4B, 0x02, 0x65});
  PutRow(state, 6, {0x94, 0x41, 0x1E, 0x35, 0x05, 0x1D, 0x23});
  Picture picture;
  Afficher(state, picture);
  const page::PageState marked = state;
  const Picture first = picture;
  Afficher(state, picture);
  EXPECT_EQ(state.DisplayBuffer, marked.DisplayBuffer);
  EXPECT_TRUE(std::equal(first.Data(), first.Data() + 480 * 250, picture.Data()));
}

TEST(AfficherTest, ClippedCellsMatchWholeOnes) {
  page::PageState state;
  for (int i = 0; i < 1000; ++i)
    state.DisplayBuffer[i] = static_cast<std::uint8_t>(i * 37 + i / 40);
  Picture whole(480, 260);
  Afficher(state, whole);
  page::PageState again = state;
  Picture clipped(473, 255);
  Afficher(again, clipped);
  for (int y = 0; y < clipped.Height(); ++y)
    for (int x = 0; x < clipped.Width(); ++x) ASSERT_EQ(clipped.Pixel(x, y), whole.Pixel(x, y));
}

}  // namespace
}  // namespace view
