#include "view/draw_glyph.h"

#include <algorithm>
#include <cstddef>

#include "view/glyphs.h"

namespace view {

void DrawGlyph(Picture& picture, int left, int top, std::uint8_t code, std::uint32_t foreground,
               std::uint32_t background) {
  const Glyph& glyph = GlyphFor(code);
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

}  // namespace view
