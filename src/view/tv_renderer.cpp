#include "view/tv_renderer.h"

#include <algorithm>
#include <cstddef>

#include "view/afficher.h"
#include "view/glyph_row.h"
#include "view/glyphs.h"
#include "view/page_colour.h"
#include "view/tv_cells.h"
#include "view/tv_glyph.h"

namespace view {
namespace {

constexpr int kTopBand = 10;
constexpr int kDrawingWidth = kCellWidth * page::kColumns;
constexpr int kDrawingHeight = kTopBand + kCellHeight * page::kPageRows;
static_assert(kDrawingWidth == kPictureWidth && kDrawingHeight == kPictureHeight);

// The pattern the cell shows when its character is visible.
Glyph PatternOf(const TvCell& cell) {
  const Glyph glyph = cell.separated ? SeparatedMosaic(cell.code) : GlyphFor(cell.code);
  if (cell.part == CellPart::kWhole) return glyph;
  return StretchedHalf(glyph, cell.part == CellPart::kLowerHalf);
}

bool IsBlank(const Glyph& glyph) {
  return std::all_of(glyph.begin(), glyph.end(), [](std::uint16_t row) { return row == 0; });
}

void DrawCell(Picture& picture, int left, int top, const Glyph& glyph, std::uint32_t foreground,
              std::uint32_t background) {
  const std::size_t stride = static_cast<std::size_t>(picture.Width());
  if (left + kCellWidth <= picture.Width() && top + kCellHeight <= picture.Height()) {
    std::uint32_t* row =
        picture.Data() + static_cast<std::size_t>(top) * stride + static_cast<std::size_t>(left);
    const FourPixels back = Splat(background);
    const FourPixels difference = Splat(foreground ^ background);
    for (int y = 0; y < kCellHeight; ++y, row += stride)
      WriteGlyphRow(row, glyph[y], back, difference);
    return;
  }
  const int endX = std::min(left + kCellWidth, picture.Width());
  const int endY = std::min(top + kCellHeight, picture.Height());
  for (int y = top; y < endY; ++y) {
    std::uint32_t* row = picture.Data() + static_cast<std::size_t>(y) * stride;
    for (int x = left; x < endX; ++x)
      row[x] = (glyph[y - top] >> (x - left) & 1u) ? foreground : background;
  }
}

}  // namespace

TvFlash DrawTvPage(std::span<const std::uint8_t, page::kPageBytes> bytes, Picture& picture,
                   const TvOptions& options) {
  if (picture.IsNull()) picture = Picture(kPictureWidth, kPictureHeight);
  picture.FillRect(0, 0, kDrawingWidth, kTopBand, PageColour[0]);
  const TvCells cells = DecodeTvPage(bytes);
  TvFlash flash;
  for (int r = 0; r < page::kPageRows; ++r) {
    const int top = kTopBand + kCellHeight * r;
    for (int c = 0; c < page::kColumns; ++c) {
      const int left = kCellWidth * c;
      const TvCell& cell = cells[static_cast<std::size_t>(page::kColumns * r + c)];
      Glyph glyph{};
      if (!cell.conceal || options.reveal) glyph = PatternOf(cell);
      if (cell.flash && !IsBlank(glyph)) {
        flash.any = true;
        flash.cells.set(static_cast<std::size_t>(page::kColumns * r + c));
        if (!options.flashShown) glyph = {};
      }
      if (left < picture.Width() && top < picture.Height()) {
        DrawCell(picture, left, top, glyph, PageColour[cell.foreground],
                 PageColour[cell.background]);
      }
    }
  }
  return flash;
}

}  // namespace view
