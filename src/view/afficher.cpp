#include "view/afficher.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "view/draw_glyph.h"
#include "view/glyphs.h"
#include "view/page_colour.h"

namespace view {
namespace {

constexpr int kDrawingWidth = 480;
constexpr int kTopBand = 10;             // the black band above row 0
constexpr int kGroups = kCellWidth / 4;  // a glyph row as groups of four pixels

// What one cell shows: its glyph in its foreground colour on its background colour, both as
// colour codes 0-7.
struct CellLook {
  std::uint8_t code;
  std::uint8_t foreground;
  std::uint8_t background;
};

// A row's serial attributes, applied cell by cell from white on black in text mode.
class RowReader {
 public:
  // What `cell` shows, marking it with bit 7 when it lies in mosaic mode. Bit 7 is ignored on
  // reading, so a marked buffer reads the same again.
  CellLook Read(std::uint8_t& cell) {
    const std::uint8_t b = cell & 0x7F;
    if (b < 0x20) {  // most cells are characters: one well-predicted test for them
      if (b >= 0x10 && b <= 0x17) {
        mosaic_ = 0x80;
        foreground_ = b & 7;
      } else if (b <= 0x07) {
        mosaic_ = 0;
        foreground_ = b;
      } else if (b == 0x1D) {
        background_ = foreground_;
      } else if (b == 0x1C) {
        background_ = 0;
      }
    }
    const std::uint8_t m = b | mosaic_;
    cell = m;
    return {m <= 0x1F ? std::uint8_t{0x20} : m, foreground_, background_};
  }

 private:
  std::uint8_t foreground_ = 7;
  std::uint8_t background_ = 0;
  std::uint8_t mosaic_ = 0;  // the mark, 0x80 in mosaic mode
};

// The four pixels of a group of a glyph row for each value of its four glyph bits (bit i lights
// pixel i), in one pair of colours.
using GroupPixels = std::array<std::array<std::uint32_t, 4>, 16>;
constexpr std::size_t kGroupBytes = sizeof(GroupPixels::value_type);

// GroupPixels for every pair of page colours, lit pixels in the first. With eight colours the pairs
// are few enough to work out beforehand, so a cell's pixels are copied, not computed.
alignas(16) constexpr auto kGroupPixels = [] {
  std::array<std::array<GroupPixels, 8>, 8> pixels{};
  for (std::size_t foreground = 0; foreground < 8; ++foreground) {
    for (std::size_t background = 0; background < 8; ++background) {
      for (unsigned bits = 0; bits < 16; ++bits) {
        for (unsigned i = 0; i < 4; ++i) {
          pixels[foreground][background][bits][i] =
              (bits >> i & 1u) ? PageColour[foreground] : PageColour[background];
        }
      }
    }
  }
  return pixels;
}();

// Each glyph row as the places of its three groups' pixels in a GroupPixels, in bytes, one byte per
// group with the left group lowest: one load per pixel row, taken apart in registers. Worked out
// on first use from the glyph set.
using GlyphRows = std::array<std::uint32_t, kCellHeight>;
static_assert(15 * kGroupBytes <= 0xFF, "a place fits in its byte");

const std::array<GlyphRows, 256>& AllGlyphRows() {
  static const std::array<GlyphRows, 256> set = [] {
    std::array<GlyphRows, 256> rows{};
    for (int code = 0; code < 256; ++code) {
      const Glyph& glyph = GlyphFor(static_cast<std::uint8_t>(code));
      for (int y = 0; y < kCellHeight; ++y) {
        for (int group = 0; group < kGroups; ++group)
          rows[code][y] |= (glyph[y] >> (4 * group) & 15u) * kGroupBytes << (8 * group);
      }
    }
    return rows;
  }();
  return set;
}

// A row of cells that lies wholly inside the picture, drawn a cell at a time so that the cell's
// glyph and colours stay at hand for all its pixel rows. The table loads, not the writes, bound
// this loop: a pixel row costs one load of its glyph row and one per group of four pixels.
void DrawWholeRow(Picture& picture, int top, std::uint8_t* cells) {
  const std::array<GlyphRows, 256>& glyphRows = AllGlyphRows();
  const std::size_t stride = static_cast<std::size_t>(picture.Width());
  std::uint32_t* topLeft = picture.Data() + static_cast<std::size_t>(top) * stride;
  RowReader reader;
  for (int c = 0; c < page::kColumns; ++c) {
    const CellLook look = reader.Read(cells[c]);
    const GlyphRows& glyph = glyphRows[look.code];
    const auto* pixels = reinterpret_cast<const unsigned char*>(
        kGroupPixels[look.foreground][look.background].data());
    std::uint32_t* row = topLeft;
    for (int y = 0; y < kCellHeight; ++y) {
      // Read once: the compiler cannot tell that the writes below leave the table alone.
      const std::uint32_t places = glyph[y];
      for (int group = 0; group < kGroups; ++group)
        std::memcpy(row + 4 * group, pixels + (places >> (8 * group) & 0xFFu), kGroupBytes);
      row += stride;
    }
    topLeft += kCellWidth;
  }
}

// A row of cells that reaches past the picture, each cell clipped to it.
void DrawClippedRow(Picture& picture, int top, std::uint8_t* cells) {
  RowReader reader;
  for (int c = 0; c < page::kColumns; ++c) {
    const CellLook look = reader.Read(cells[c]);
    DrawGlyph(picture, kCellWidth * c, top, look.code, PageColour[look.foreground],
              PageColour[look.background]);
  }
}

}  // namespace

void Afficher(page::PageState& state, Picture& picture) {
  if (picture.IsNull()) picture = Picture(kPictureWidth, kPictureHeight);
  // The rows of cells cover the drawing area below the top band edge to edge and every cell
  // writes each of its pixels, so only the band is filled: every pixel is written once.
  static_assert(kTopBand + kCellHeight * page::kScreenRows == kDrawingHeight);
  static_assert(kCellWidth * page::kColumns == kDrawingWidth);
  picture.FillRect(0, 0, kDrawingWidth, kTopBand, PageColour[0]);

  for (int r = 0; r < page::kScreenRows; ++r) {
    std::uint8_t* cells = state.DisplayBuffer.data() + page::kColumns * r;
    // Each cell's background fill and its glyph on an opaque background come to one write per
    // pixel; cells do not overlap, so the order in which their pixels are written is free.
    const int top = kTopBand + kCellHeight * r;
    if (picture.Width() >= kDrawingWidth && top + kCellHeight <= picture.Height())
      DrawWholeRow(picture, top, cells);
    else
      DrawClippedRow(picture, top, cells);
  }
}

}  // namespace view
