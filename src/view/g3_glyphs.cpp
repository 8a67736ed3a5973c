#include "view/g3_glyphs.h"

#include <array>
#include <cstddef>
#include <string_view>

namespace view {
namespace {

constexpr std::array<int, 3> kHalfX = {0, kCellWidth / 2, kCellWidth};
constexpr std::array<int, 4> kThirdY = {0, 3, 7, kCellHeight};
constexpr std::uint16_t kFullRow = (1u << kCellWidth) - 1;

// Columns 2 and 3 of the set, 0x20-0x3D, less the bars and the shade (0x2E, 0x2F), which
// kPatterns draws.
struct Described {
  std::uint8_t code;
  SmoothMosaic mosaic;
};

constexpr SextantPoint kLowerLeft{0, 3}, kLowerRight{2, 3};

constexpr Described kSmooth[] = {
    {0x20, {{0, 2}, {1, 3}, kLowerLeft}},
    {0x21, {{0, 2}, {2, 3}, kLowerLeft}},
    {0x22, {{0, 1}, {1, 3}, kLowerLeft}},
    {0x23, {{0, 1}, {2, 3}, kLowerLeft}},
    {0x24, {{0, 0}, {1, 3}, kLowerLeft}},
    {0x25, {{0, 0}, {2, 3}, kLowerLeft}},
    {0x26, {{0, 1}, {1, 0}, kLowerRight}},
    {0x27, {{0, 1}, {2, 0}, kLowerRight}},
    {0x28, {{0, 2}, {1, 0}, kLowerRight}},
    {0x29, {{0, 2}, {2, 0}, kLowerRight}},
    {0x2A, {{0, 3}, {1, 0}, kLowerRight}},
    {0x2B, {{0, 2}, {2, 1}, kLowerRight}},
    {0x2C, {.quarters = kUpperQuarter | kRightQuarter | kLowerQuarter}},
    {0x2D, {.quarters = kLeftQuarter | kLowerQuarter | kRightQuarter}},
    {0x30, {{1, 3}, {2, 2}, kLowerRight}},
    {0x31, {{0, 3}, {2, 2}, kLowerRight}},
    {0x32, {{1, 3}, {2, 1}, kLowerRight}},
    {0x33, {{0, 3}, {2, 1}, kLowerRight}},
    {0x34, {{1, 3}, {2, 0}, kLowerRight}},
    {0x35, {{0, 3}, {2, 0}, kLowerRight}},
    {0x36, {{1, 0}, {2, 1}, kLowerLeft}},
    {0x37, {{0, 0}, {2, 1}, kLowerLeft}},
    {0x38, {{1, 0}, {2, 2}, kLowerLeft}},
    {0x39, {{0, 0}, {2, 2}, kLowerLeft}},
    {0x3A, {{1, 0}, {2, 3}, kLowerLeft}},
    {0x3B, {{0, 1}, {2, 2}, kLowerLeft}},
    {0x3C, {.quarters = kUpperQuarter | kLeftQuarter | kLowerQuarter}},
    {0x3D, {.quarters = kLeftQuarter | kUpperQuarter | kRightQuarter}},
};

// The other characters, pixel by pixel ('#' lit). Light strokes are two pixels wide (columns 5-6,
// rows 4-5), heavy horizontal ones four rows high (3-6); strokes reach the cell's edges so that
// neighbouring characters join.
struct Pattern {
  std::uint8_t code;
  std::array<std::string_view, kCellHeight> rows;
};

constexpr std::string_view kBlankRow = "............";

constexpr Pattern kPatterns[] = {
    {0x2E,
     {"..##........", "..##........", "..##........", "..##........", "..##........",
      "..##........", "..##........", "..##........", "..##........", "..##........"}},
    {0x2F,
     {"##..##..##..", "..##..##..##", "##..##..##..", "..##..##..##", "##..##..##..",
      "..##..##..##", "##..##..##..", "..##..##..##", "##..##..##..", "..##..##..##"}},
    {0x3E,
     {"........##..", "........##..", "........##..", "........##..", "........##..",
      "........##..", "........##..", "........##..", "........##..", "........##.."}},
    {0x3F,
     {"############", "############", "############", "############", "############",
      "############", "############", "############", "############", "############"}},
    {0x44,
     {".....##.....", "....##......", "..###.......", ".##.........", "##..........",
      "##..........", ".##.........", "..###.......", "....##......", ".....##....."}},
    {0x46,
     {kBlankRow, kBlankRow, kBlankRow, kBlankRow, "##........##", "##........##", ".##......##.",
      "..##....##..", "...##..##...", "....####...."}},
    {0x48,
     {".....##.....", "....##......", "..###.......", ".##.........", "##..........",
      "##..........", kBlankRow, kBlankRow, kBlankRow, kBlankRow}},
    {0x4A,
     {kBlankRow, kBlankRow, kBlankRow, kBlankRow, "##..........", "##..........", ".##.........",
      "..###.......", "....##......", ".....##....."}},
    {0x4D,
     {kBlankRow, kBlankRow, kBlankRow, "....####....", "...######...", "...######...",
      "....####....", kBlankRow, kBlankRow, kBlankRow}},
    {0x4E,
     {kBlankRow, "....####....", "..########..", ".##########.", ".##########.", ".##########.",
      ".##########.", "..########..", "....####....", kBlankRow}},
    {0x4F,
     {kBlankRow, "....####....", "..###..###..", ".##......##.", ".##......##.", ".##......##.",
      ".##......##.", "..###..###..", "....####....", kBlankRow}},
    {0x5B,
     {kBlankRow, "......#.....", "......##....", "......####..", "###########.", "###########.",
      "......####..", "......##....", "......#.....", kBlankRow}},
    {0x5D,
     {".....##.....", "....####....", "...######...", "..########..", ".....##.....",
      ".....##.....", ".....##.....", ".....##.....", ".....##.....", ".....##....."}},
};

// The box drawing characters as strokes from the centre to the edges.
enum Arm : std::uint8_t { kUp = 1, kDown = 2, kLeft = 4, kRight = 8 };
struct Box {
  std::uint8_t code;
  std::uint8_t light;  // arms
  std::uint8_t heavy;  // horizontal arms only
};

constexpr Box kBoxes[] = {
    {0x40, kUp, kLeft | kRight},
    {0x41, kDown, kLeft | kRight},
    {0x42, kUp | kDown, kRight},
    {0x43, kUp | kDown, kLeft},
    {0x4C, kUp | kDown, kLeft | kRight},
    {0x50, kUp | kDown, 0},
    {0x51, kLeft | kRight, 0},
    {0x52, kDown | kRight, 0},
    {0x53, kDown | kLeft, 0},
    {0x54, kUp | kRight, 0},
    {0x55, kUp | kLeft, 0},
    {0x56, kUp | kDown | kRight, 0},
    {0x57, kUp | kDown | kLeft, 0},
    {0x58, kDown | kLeft | kRight, 0},
    {0x59, kUp | kLeft | kRight, 0},
    {0x5A, kUp | kDown | kLeft | kRight, 0},
};

// The pixels from column `first` to `last`.
constexpr std::uint16_t Span(int first, int last) {
  return static_cast<std::uint16_t>(((1u << (last + 1)) - 1) & ~((1u << first) - 1));
}

constexpr int kCentreLeft = 5, kCentreRight = 6;
struct HorizontalArm {
  Arm arm;
  int first, last;
};
constexpr HorizontalArm kHorizontalArms[] = {{kLeft, 0, kCentreRight},
                                             {kRight, kCentreLeft, kCellWidth - 1}};

Glyph BoxGlyph(const Box& box) {
  Glyph glyph{};
  for (int y = 0; y < kCellHeight; ++y) {
    if (((box.light & kUp) != 0 && y <= 5) || ((box.light & kDown) != 0 && y >= 4))
      glyph[y] |= Span(kCentreLeft, kCentreRight);
    const bool heavyRow = y >= 3 && y <= 6, lightRow = y >= 4 && y <= 5;
    for (const HorizontalArm& arm : kHorizontalArms) {
      if (((box.heavy & arm.arm) != 0 && heavyRow) || ((box.light & arm.arm) != 0 && lightRow))
        glyph[y] |= Span(arm.first, arm.last);
    }
  }
  return glyph;
}

Glyph PatternGlyph(const Pattern& pattern) {
  Glyph glyph{};
  for (int y = 0; y < kCellHeight; ++y)
    for (std::size_t x = 0; x < pattern.rows[y].size(); ++x)
      if (pattern.rows[y][x] == '#') glyph[y] |= static_cast<std::uint16_t>(1u << x);
  return glyph;
}

Glyph Mirrored(const Glyph& glyph) {
  Glyph mirrored{};
  for (int y = 0; y < kCellHeight; ++y)
    for (int x = 0; x < kCellWidth; ++x)
      if ((glyph[y] >> x & 1u) != 0)
        mirrored[y] |= static_cast<std::uint16_t>(1u << (kCellWidth - 1 - x));
  return mirrored;
}

Glyph Flipped(const Glyph& glyph) {
  Glyph flipped{};
  for (int y = 0; y < kCellHeight; ++y) flipped[y] = glyph[kCellHeight - 1 - y];
  return flipped;
}

Glyph Complement(const Glyph& glyph) {
  Glyph complement{};
  for (int y = 0; y < kCellHeight; ++y) complement[y] = kFullRow & ~glyph[y];
  return complement;
}

// Twice the pixel coordinates of a grid point, so that pixel centres are whole numbers too.
struct Doubled {
  int x;
  int y;
};
constexpr Doubled DoubledOf(SextantPoint p) {
  return {2 * kHalfX[static_cast<std::size_t>(p.x)], 2 * kThirdY[static_cast<std::size_t>(p.y)]};
}

// Which side of the line from a to b the point p is on: the sign of the cross product.
constexpr int Side(Doubled a, Doubled b, Doubled p) {
  const int cross = (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
  return (cross > 0) - (cross < 0);
}

// The quarter of the cell between its diagonals that holds p (never on a diagonal: no pixel
// centre of the 12 x 10 cell is).
std::uint8_t QuarterOf(Doubled p) {
  constexpr Doubled kTopLeft{0, 0}, kTopRight{2 * kCellWidth, 0}, kBottomLeft{0, 2 * kCellHeight},
      kBottomRight{2 * kCellWidth, 2 * kCellHeight};
  const bool belowMain = Side(kTopLeft, kBottomRight, p) > 0;
  const bool belowAnti = Side(kTopRight, kBottomLeft, p) < 0;
  if (belowMain) return belowAnti ? kLowerQuarter : kLeftQuarter;
  return belowAnti ? kRightQuarter : kUpperQuarter;
}

struct Table {
  std::array<Glyph, 96> glyphs{};
};

Table BuildTable() {
  Table table;
  auto at = [&](int code) -> Glyph& { return table.glyphs[static_cast<std::size_t>(code - 0x20)]; };
  for (const Described& d : kSmooth) {
    at(d.code) = SmoothMosaicGlyph(d.mosaic);
    at(d.code + 0x40) = Complement(at(d.code));
  }
  for (const Pattern& p : kPatterns) at(p.code) = PatternGlyph(p);
  for (const Box& b : kBoxes) at(b.code) = BoxGlyph(b);
  // The mirror images and the upside-down ones of the chevrons, arcs and arrows.
  at(0x45) = Mirrored(at(0x44));
  at(0x47) = Flipped(at(0x46));
  at(0x49) = Mirrored(at(0x48));
  at(0x4B) = Mirrored(at(0x4A));
  at(0x5C) = Mirrored(at(0x5B));
  at(0x5E) = Flipped(at(0x5D));
  return table;
}

}  // namespace

Glyph SmoothMosaicGlyph(const SmoothMosaic& mosaic) {
  Glyph glyph{};
  const Doubled from = DoubledOf(mosaic.from), to = DoubledOf(mosaic.to);
  const int litSide = Side(from, to, DoubledOf(mosaic.lit));
  for (int y = 0; y < kCellHeight; ++y) {
    for (int x = 0; x < kCellWidth; ++x) {
      const Doubled centre{2 * x + 1, 2 * y + 1};
      const bool lit = mosaic.quarters != 0 ? (mosaic.quarters & QuarterOf(centre)) != 0
                                            : Side(from, to, centre) != -litSide;
      if (lit) glyph[y] |= static_cast<std::uint16_t>(1u << x);
    }
  }
  return glyph;
}

bool IsSmoothMosaic(std::uint8_t code) {
  return code >= 0x20 && code <= 0x7F && (code & 0x20) != 0;
}

const Glyph& G3Glyph(std::uint8_t code) {
  static const Table kTable = BuildTable();
  static constexpr Glyph kBlank{};
  if (code < 0x20 || code > 0x7F) return kBlank;
  return kTable.glyphs[code - 0x20u];
}

}  // namespace view
