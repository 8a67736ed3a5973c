#include "view/glyphs.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace view {
namespace {

bool Lit(const Glyph& glyph, int x, int y) {
  return (glyph[y] >> x & 1) != 0;
}

int LitInRow(const Glyph& glyph, int y) {
  int count = 0;
  for (int x = 0; x < kCellWidth; ++x) count += Lit(glyph, x, y);
  return count;
}

double MeanX(const Glyph& glyph, int y) {
  int sum = 0;
  for (int x = 0; x < kCellWidth; ++x) sum += Lit(glyph, x, y) ? x : 0;
  return static_cast<double>(sum) / LitInRow(glyph, y);
}

// Runs of lit pixels in a row: two for a diaeresis or the foot of a circumflex.
int RunsInRow(const Glyph& glyph, int y) {
  int runs = 0;
  for (int x = 0; x < kCellWidth; ++x)
    runs += Lit(glyph, x, y) && (x == 0 || !Lit(glyph, x - 1, y));
  return runs;
}

TEST(GlyphsTest, EveryMosaicLightsExactlyTheBlocksOfItsBits) {
  for (int code = 0xA0; code <= 0xFF; ++code) {
    if (code >= 0xC0 && code <= 0xDF) continue;
    const Glyph& glyph = GlyphFor(static_cast<std::uint8_t>(code));
    for (int y = 0; y < kCellHeight; ++y) {
      for (int x = 0; x < kCellWidth; ++x) {
        const int band = y < 3 ? 0 : y < 7 ? 1 : 2;
        const int bits[3][2] = {{0, 1}, {2, 3}, {4, 6}};
        const bool expected = (code >> bits[band][x < 6 ? 0 : 1] & 1) != 0;
        ASSERT_EQ(Lit(glyph, x, y), expected)
            << std::hex << "code 0x" << code << std::dec << " pixel " << x << "," << y;
      }
    }
  }
}

TEST(GlyphsTest, SingleMosaicBitsLightTheirSixth) {
  struct Case {
    int bit, left, top, right, bottom;
  };
  for (const Case& c : std::vector<Case>{{0, 0, 0, 6, 3},
                                         {1, 6, 0, 12, 3},
                                         {2, 0, 3, 6, 7},
                                         {3, 6, 3, 12, 7},
                                         {4, 0, 7, 6, 10},
                                         {6, 6, 7, 12, 10}}) {
    const int code = 0xA0 | 1 << c.bit;
    const Glyph& glyph = GlyphFor(static_cast<std::uint8_t>(code));
    int lit = 0;
    for (int y = 0; y < kCellHeight; ++y)
      for (int x = 0; x < kCellWidth; ++x) lit += Lit(glyph, x, y);
    EXPECT_EQ(lit, (c.right - c.left) * (c.bottom - c.top)) << "bit " << c.bit;
    EXPECT_TRUE(Lit(glyph, c.left, c.top) && Lit(glyph, c.right - 1, c.bottom - 1))
        << "bit " << c.bit;
  }
}

TEST(GlyphsTest, BlankCapitalsThroughAndFullBlock) {
  const Glyph blank{};
  for (int code = 0x00; code <= 0x20; ++code) EXPECT_EQ(GlyphFor(code), blank) << code;
  for (int code = 0x80; code <= 0x9F; ++code) EXPECT_EQ(GlyphFor(code), blank) << code;
  for (int code = 0xC0; code <= 0xDF; ++code) EXPECT_EQ(GlyphFor(code), GlyphFor(code - 0x80));
  for (int y = 0; y < kCellHeight; ++y) EXPECT_EQ(GlyphFor(0x7F)[y], 0xFFF);
  EXPECT_EQ(GlyphFor(0xFF), GlyphFor(0x7F)) << "all six mosaic bits make a full block";
}

TEST(GlyphsTest, CharactersAreDistinctAndKeepTheirEdgeColumnsClear) {
  std::set<Glyph> seen;
  for (int code = 0x21; code <= 0x7E; ++code) {
    const Glyph& glyph = GlyphFor(static_cast<std::uint8_t>(code));
    EXPECT_TRUE(seen.insert(glyph).second) << "0x" << std::hex << code << " repeats a glyph";
    for (int y = 0; y < kCellHeight; ++y) {
      EXPECT_FALSE(Lit(glyph, 0, y) || Lit(glyph, kCellWidth - 1, y))
          << "0x" << std::hex << code << " touches its neighbour";
    }
  }
}

enum class Mark { kAcute, kGrave, kCircumflex, kDiaeresis, kCedilla };

// Each French character is its base letter plus its mark: the letter's body matches, the mark
// sits above (or, for the cedilla, below) and has its shape.
TEST(GlyphsTest, FrenchCharactersAreTheirLetterWithTheirMark) {
  struct Case {
    int code;
    char base;
    Mark mark;
    const char* name;
  };
  const std::vector<Case> cases = {
      {0x23, 'e', Mark::kAcute, "é"},      {0x24, 'i', Mark::kDiaeresis, "ï"},
      {0x40, 'a', Mark::kGrave, "à"},      {0x5B, 'e', Mark::kDiaeresis, "ë"},
      {0x5C, 'e', Mark::kCircumflex, "ê"}, {0x5D, 'u', Mark::kGrave, "ù"},
      {0x5E, 'i', Mark::kCircumflex, "î"}, {0x60, 'e', Mark::kGrave, "è"},
      {0x7B, 'a', Mark::kCircumflex, "â"}, {0x7C, 'o', Mark::kCircumflex, "ô"},
      {0x7D, 'u', Mark::kCircumflex, "û"}, {0x7E, 'c', Mark::kCedilla, "ç"},
  };
  constexpr int kXHeightTop = 3;
  constexpr int kBaseline = 7;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Glyph& glyph = GlyphFor(static_cast<std::uint8_t>(c.code));
    const Glyph& base = GlyphFor(static_cast<std::uint8_t>(c.base));
    for (int y = kXHeightTop; y <= kBaseline; ++y) EXPECT_EQ(glyph[y], base[y]) << "row " << y;
    if (c.mark == Mark::kCedilla) {
      EXPECT_GT(LitInRow(glyph, 8) + LitInRow(glyph, 9), 0);
      for (int y = 0; y < kXHeightTop; ++y) EXPECT_EQ(glyph[y], 0) << "row " << y;
      continue;
    }
    for (int y = kBaseline + 1; y < kCellHeight; ++y) EXPECT_EQ(glyph[y], base[y]) << "row " << y;
    EXPECT_EQ(glyph[2], 0) << "a clear row between mark and letter";
    switch (c.mark) {
      case Mark::kAcute:
        EXPECT_GT(MeanX(glyph, 0), MeanX(glyph, 1));
        break;
      case Mark::kGrave:
        EXPECT_LT(MeanX(glyph, 0), MeanX(glyph, 1));
        break;
      case Mark::kCircumflex:
        EXPECT_EQ(RunsInRow(glyph, 0), 1);
        EXPECT_EQ(RunsInRow(glyph, 1), 2);
        EXPECT_DOUBLE_EQ(MeanX(glyph, 0), MeanX(glyph, 1));
        break;
      case Mark::kDiaeresis:
        EXPECT_EQ(glyph[0] | glyph[2], 0);
        EXPECT_EQ(RunsInRow(glyph, 1), 2);
        break;
      case Mark::kCedilla:
        break;
    }
  }
}

TEST(GlyphsTest, HashSignHasTwoBarsEachWay) {
  const Glyph& glyph = GlyphFor(0x5F);
  int wideRows = 0;
  for (int y = 0; y < kCellHeight; ++y) wideRows += LitInRow(glyph, y) >= 8;
  EXPECT_EQ(wideRows, 2);
  int tallColumns = 0;
  for (int x = 0; x < kCellWidth; ++x) {
    int lit = 0;
    for (int y = 0; y < kCellHeight; ++y) lit += Lit(glyph, x, y);
    tallColumns += lit >= 6;
  }
  EXPECT_EQ(tallColumns, 4) << "two bars, two pixels wide";
}

}  // namespace
}  // namespace view
