#include "view/g3_glyphs.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <map>
#include <string_view>

#include "teletext/g3_set.h"
#include "view/glyphs.h"

namespace view {
namespace {

using Rows = std::array<std::string_view, kCellHeight>;

Glyph FromRows(const Rows& rows) {
  Glyph glyph{};
  for (int y = 0; y < kCellHeight; ++y)
    for (std::size_t x = 0; x < rows[y].size(); ++x)
      if (rows[y][x] == '#') glyph[y] |= static_cast<std::uint16_t>(1u << x);
  return glyph;
}

bool Lit(const Glyph& glyph, int x, int y) {
  return (glyph[y] >> x & 1u) != 0;
}

Glyph Mirror(const Glyph& glyph) {
  Glyph mirrored{};
  for (int y = 0; y < kCellHeight; ++y)
    for (int x = 0; x < kCellWidth; ++x)
      if (Lit(glyph, x, y)) mirrored[y] |= static_cast<std::uint16_t>(1u << (kCellWidth - 1 - x));
  return mirrored;
}

constexpr std::uint16_t kFullRow = (1u << kCellWidth) - 1;

// Descriptions of named shapes and the pixels they light: cuts through the grid points of the
// sextant cell (its thirds on the block mosaics' rows 3 and 7), and the quarters between the
// diagonals.
TEST(G3Glyphs, SmoothMosaicsLightTheSideOfTheirCut) {
  struct Case {
    const char* name;
    SmoothMosaic mosaic;
    Rows rows;
  };
  const Case kCases[] = {
      {"lower left triangle of the whole cell",
       {{0, 0}, {2, 3}, {0, 3}},
       {"#...........", "##..........", "###.........", "####........", "#####.......",
        "#######.....", "########....", "#########...", "##########..", "###########."}},
      {"lower two thirds: a cut along a third leaves the block mosaics' top row",
       {{0, 1}, {2, 1}, {0, 3}},
       {"............", "............", "............", "############", "############",
        "############", "############", "############", "############", "############"}},
      {"top row of sextants",
       {{0, 1}, {2, 1}, {1, 0}},
       {"############", "############", "############", "............", "............",
        "............", "............", "............", "............", "............"}},
      {"left column of sextants",
       {{1, 0}, {1, 3}, {0, 0}},
       {"######......", "######......", "######......", "######......", "######......",
        "######......", "######......", "######......", "######......", "######......"}},
      {"lower middle left to lower centre",
       {{0, 2}, {1, 3}, {0, 3}},
       {"............", "............", "............", "............", "............",
        "............", "............", "#...........", "###.........", "#####......."}},
      {"left quarter between the diagonals",
       {.quarters = kLeftQuarter},
       {"#...........", "##..........", "###.........", "####........", "#####.......",
        "#####.......", "####........", "###.........", "##..........", "#..........."}},
      {"all but the upper quarter",
       {.quarters = kLeftQuarter | kRightQuarter | kLowerQuarter},
       {"#..........#", "##........##", "###......###", "####....####", "#####..#####",
        "############", "############", "############", "############", "############"}},
  };
  for (const Case& c : kCases) EXPECT_EQ(SmoothMosaicGlyph(c.mosaic), FromRows(c.rows)) << c.name;
}

// The set's own symmetries: column 3 mirrors column 2 (but for the notch at 0x3D, which turns
// 0x2D upside down), and columns 6 and 7 light what columns 2 and 3 leave dark.
TEST(G3Glyphs, ColumnsMirrorAndComplementEachOther) {
  for (int row = 0x0; row <= 0xD; ++row) {
    const Glyph& two = G3Glyph(static_cast<std::uint8_t>(0x20 + row));
    const Glyph& three = G3Glyph(static_cast<std::uint8_t>(0x30 + row));
    const Glyph& six = G3Glyph(static_cast<std::uint8_t>(0x60 + row));
    const Glyph& seven = G3Glyph(static_cast<std::uint8_t>(0x70 + row));
    for (int y = 0; y < kCellHeight; ++y) {
      EXPECT_EQ(two[y] | six[y], kFullRow) << std::hex << 0x20 + row << " row " << y;
      EXPECT_EQ(two[y] & six[y], 0) << std::hex << 0x20 + row << " row " << y;
      EXPECT_EQ(three[y] | seven[y], kFullRow) << std::hex << 0x30 + row << " row " << y;
      EXPECT_EQ(three[y] & seven[y], 0) << std::hex << 0x30 + row << " row " << y;
    }
    if (row == 0xD) {
      Glyph upsideDown{};
      for (int y = 0; y < kCellHeight; ++y) upsideDown[y] = two[kCellHeight - 1 - y];
      EXPECT_EQ(three, upsideDown);
    } else {
      EXPECT_EQ(three, Mirror(two)) << std::hex << 0x30 + row;
    }
  }
}

// Every character but the spaces has a glyph of its own; the unassigned codes are blank.
TEST(G3Glyphs, EveryCharacterHasItsOwnGlyph) {
  std::map<Glyph, int> codeOf;
  for (int code = 0x20; code <= 0x7F; ++code) {
    const char32_t character = teletext::G3Character(static_cast<std::uint8_t>(code));
    const Glyph& glyph = G3Glyph(static_cast<std::uint8_t>(code));
    if (character == U' ' || character == U'\u00A0') {
      EXPECT_EQ(glyph, Glyph{}) << std::hex << code;
      continue;
    }
    EXPECT_NE(glyph, Glyph{}) << std::hex << code;
    const auto [found, added] = codeOf.emplace(glyph, code);
    EXPECT_TRUE(added) << std::hex << code << " looks like " << found->second;
  }
  EXPECT_EQ(G3Glyph(0x1F), Glyph{});
  EXPECT_EQ(G3Glyph(0x80), Glyph{});
}

// Line drawing strokes reach the edges they point to, on the same rows and columns, so that
// neighbouring characters join into one line.
TEST(G3Glyphs, LineDrawingJoinsItsNeighbours) {
  struct Case {
    std::uint8_t code;
    bool up, down, left, right;
  };
  constexpr Case kCases[] = {
      {0x50, true, true, false, false}, {0x51, false, false, true, true},
      {0x52, false, true, false, true}, {0x53, false, true, true, false},
      {0x54, true, false, false, true}, {0x55, true, false, true, false},
      {0x56, true, true, false, true},  {0x57, true, true, true, false},
      {0x58, false, true, true, true},  {0x59, true, false, true, true},
      {0x5A, true, true, true, true},   {0x40, true, false, true, true},
      {0x41, false, true, true, true},  {0x42, true, true, false, true},
      {0x43, true, true, true, false},  {0x4C, true, true, true, true},
      {0x44, true, true, true, false},  {0x46, false, true, true, true},
      {0x48, true, false, true, false}, {0x4B, false, true, false, true},
  };
  for (const Case& c : kCases) {
    const Glyph& g = G3Glyph(c.code);
    SCOPED_TRACE(testing::Message() << std::hex << int{c.code});
    EXPECT_EQ(Lit(g, 5, 0) && Lit(g, 6, 0), c.up);
    EXPECT_EQ(Lit(g, 5, kCellHeight - 1) && Lit(g, 6, kCellHeight - 1), c.down);
    EXPECT_EQ(Lit(g, 0, 4) && Lit(g, 0, 5), c.left);
    EXPECT_EQ(Lit(g, kCellWidth - 1, 4) && Lit(g, kCellWidth - 1, 5), c.right);
  }
}

TEST(G3Glyphs, OnlySmoothMosaicsAreShapes) {
  for (const std::uint8_t code : {0x20, 0x3F, 0x2F, 0x65, 0x7D})
    EXPECT_TRUE(IsSmoothMosaic(code)) << std::hex << int{code};
  for (const std::uint8_t code : {0x40, 0x4E, 0x5A, 0x5F, 0x1F})
    EXPECT_FALSE(IsSmoothMosaic(code)) << std::hex << int{code};
}

}  // namespace
}  // namespace view
