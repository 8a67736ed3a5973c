#include "view/draw_glyph.h"

#include <algorithm>
#include <cstddef>

#include "view/glyph_row.h"
#include "view/glyphs.h"

namespace view {

void DrawGlyph(Picture& picture, int left, int top, std::uint8_t code, std::uint32_t foreground,
               std::uint32_t background) {
  DrawGlyph(picture, left, top, GlyphFor(code), foreground, background);
}

void DrawGlyph(Picture& picture, int left, int top, const Glyph& glyph, std::uint32_t foreground,
               std::uint32_t background) {
  const int width = picture.Width();
  const std::size_t stride = static_cast<std::size_t>(width);
  std::uint32_t* pixels = picture.Data();
  if (left >= 0 && top >= 0 && left + kCellWidth <= width &&
      top + kCellHeight <= picture.Height()) {
    std::uint32_t* topLeft =
        pixels + static_cast<std::size_t>(top) * stride + static_cast<std::size_t>(left);
    for (int y = 0; y < kCellHeight; ++y) {
      WriteGlyphRow(topLeft + static_cast<std::size_t>(y) * stride, glyph[y], Splat(background),
                    Splat(foreground ^ background));
    }
    return;
  }
  const int firstX = std::max(left, 0);
  const int endX = std::min(left + kCellWidth, width);
  const int endY = std::min(top + kCellHeight, picture.Height());
  for (int y = std::max(top, 0); y < endY; ++y) {
    const unsigned mask = glyph[y - top];
    std::uint32_t* row = pixels + static_cast<std::size_t>(y) * stride;
    for (int x = firstX; x < endX; ++x)
      row[x] = (mask >> (x - left) & 1u) ? foreground : background;
  }
}

}  // namespace view
