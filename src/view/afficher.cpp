#include "view/afficher.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "view/glyphs.h"
#include "view/page_colour.h"

namespace view {
namespace {

constexpr int kDrawingWidth = 480;
constexpr int kDrawingHeight = 260;
constexpr int kTopBand = 10;  // the black band above row 0

// One cell: its background filled, then its glyph in the foreground colour on that background.
// As the glyph's background is opaque, each pixel is written once with its final colour.
void DrawCell(Picture& picture, int left, int top, const Glyph& glyph, std::uint32_t foreground,
              std::uint32_t background) {
  const int width = picture.Width();
  const int firstX = std::max(left, 0);
  const int endX = std::min(left + kCellWidth, width);
  const int endY = std::min(top + kCellHeight, picture.Height());
  std::uint32_t* pixels = picture.Data();
  for (int y = std::max(top, 0); y < endY; ++y) {
    const unsigned mask = glyph[y - top];
    std::uint32_t* row = pixels + static_cast<std::size_t>(y) * static_cast<std::size_t>(width);
    for (int x = firstX; x < endX; ++x)
      row[x] = (mask >> (x - left) & 1u) ? foreground : background;
  }
}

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
      DrawCell(picture, kCellWidth * c, top, GlyphFor(m <= 0x1F ? 0x20 : m), foreground,
               background);
    }
  }
}

}  // namespace view
