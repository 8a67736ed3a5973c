#include "view/afficher.h"

#include <array>
#include <cstddef>
#include <cstdint>

#include "view/draw_glyph.h"
#include "view/glyph_row.h"
#include "view/glyphs.h"
#include "view/page_colour.h"

namespace view {
namespace {

constexpr int kDrawingWidth = 480;
constexpr int kTopBand = 10;  // the black band above row 0

// What one cell shows: its glyph in its foreground colour on its background colour.
struct CellLook {
  std::uint8_t code;
  std::uint32_t foreground;
  std::uint32_t background;
};

using RowLooks = std::array<CellLook, page::kColumns>;

// Applies the row's serial attributes cell by cell, from white on black in text mode, and marks
// each cell of DisplayBuffer with bit 7 when it lies in mosaic mode. Bit 7 is ignored on reading,
// so a marked buffer reads the same again.
RowLooks ReadRow(std::uint8_t* cells) {
  RowLooks looks;
  std::uint32_t foreground = PageColour[7];
  std::uint32_t background = PageColour[0];
  bool mosaic = false;
  for (int c = 0; c < page::kColumns; ++c) {
    const std::uint8_t b = cells[c] & 0x7F;
    if (b >= 0x10 && b <= 0x17) {
      mosaic = true;
      foreground = PageColour[b - 0x10];
    } else if (b <= 0x07) {
      mosaic = false;
      foreground = PageColour[b];
    } else if (b == 0x1D) {
      background = foreground;
    } else if (b == 0x1C) {
      background = PageColour[0];
    }
    const std::uint8_t m = mosaic ? b | 0x80 : b;
    cells[c] = m;
    looks[c] = {m <= 0x1F ? std::uint8_t{0x20} : m, foreground, background};
  }
  return looks;
}

// A row of cells that lies wholly inside the picture, drawn one pixel row at a time.
void DrawWholeRow(Picture& picture, int top, const RowLooks& looks) {
  struct Prepared {
    const Glyph* glyph;
    FourPixels background;
    FourPixels difference;
  };
  std::array<Prepared, page::kColumns> prepared;
  for (int c = 0; c < page::kColumns; ++c) {
    prepared[c] = {&GlyphFor(looks[c].code), Splat(looks[c].background),
                   Splat(looks[c].foreground ^ looks[c].background)};
  }
  const std::size_t stride = static_cast<std::size_t>(picture.Width());
  for (int y = 0; y < kCellHeight; ++y) {
    std::uint32_t* row = picture.Data() + static_cast<std::size_t>(top + y) * stride;
    for (const Prepared& cell : prepared) {
      WriteGlyphRow(row, (*cell.glyph)[y], cell.background, cell.difference);
      row += kCellWidth;
    }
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
    const RowLooks looks = ReadRow(state.DisplayBuffer.data() + page::kColumns * r);
    // Each cell's background fill and its glyph on an opaque background come to one write per
    // pixel; cells do not overlap, so the order in which their pixels are written is free.
    const int top = kTopBand + kCellHeight * r;
    if (picture.Width() >= kDrawingWidth && top + kCellHeight <= picture.Height()) {
      DrawWholeRow(picture, top, looks);
      continue;
    }
    for (int c = 0; c < page::kColumns; ++c) {
      DrawGlyph(picture, kCellWidth * c, top, looks[c].code, looks[c].foreground,
                looks[c].background);
    }
  }
}

}  // namespace view
