#include "view/afficher.h"

#include <cstddef>
#include <cstdint>

#include "view/draw_glyph.h"
#include "view/glyphs.h"
#include "view/page_colour.h"

namespace view {
namespace {

constexpr int kDrawingWidth = 480;
constexpr int kDrawingHeight = 260;
constexpr int kTopBand = 10;  // the black band above row 0

}  // namespace

void Afficher(page::PageState& state, Picture& picture) {
  if (picture.IsNull()) picture = Picture(kPictureWidth, kPictureHeight);
  picture.FillRect(0, 0, kDrawingWidth, kDrawingHeight, PageColour[0]);

  for (int r = 0; r < page::kScreenRows; ++r) {
    std::uint32_t foreground = PageColour[7];
    std::uint32_t background = PageColour[0];
    bool mosaic = false;
    const int top = kTopBand + kCellHeight * r;
    for (int c = 0; c < page::kColumns; ++c) {
      std::uint8_t& cell = state.DisplayBuffer[static_cast<std::size_t>(page::kColumns * r + c)];
      const std::uint8_t b = cell & 0x7F;
      if (b >= 0x10 && b <= 0x17) {
        mosaic = true;
        foreground = PageColour[b - 0x10];
      } else if (b <= 0x07) {
        mosaic = false;
        foreground = PageColour[b];
      } else if (b == 0x1D) {
        background = foreground;
      }
      const std::uint8_t m = mosaic ? b | 0x80 : b;
      cell = m;
      // The cell's background fill and its glyph on an opaque background come to one write per
      // pixel.
      DrawGlyph(picture, kCellWidth * c, top, m <= 0x1F ? 0x20 : m, foreground, background);
    }
  }
}

}  // namespace view
