#pragma once

#include <cstdint>

#include "view/glyphs.h"
#include "view/picture.h"

namespace view {

// Draws the glyph of `code` with its top-left corner at (left, top): lit pixels in the foreground
// colour, the rest of the 12 x 10 cell in the background colour, clipped to the picture.
void DrawGlyph(Picture& picture, int left, int top, std::uint8_t code, std::uint32_t foreground,
               std::uint32_t background);

// The same for any glyph pattern, such as a national character's.
void DrawGlyph(Picture& picture, int left, int top, const Glyph& glyph, std::uint32_t foreground,
               std::uint32_t background);

}  // namespace view
