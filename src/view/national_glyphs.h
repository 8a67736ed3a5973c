#pragma once

#include <array>
#include <cstdint>

#include "teletext/national_sets.h"
#include "view/glyphs.h"

namespace view {

// The glyph of `code` on a page in `subset`: at the national positions (0x23 0x24 0x40 0x5B-0x60
// 0x7B-0x7E, and their capitals shown through in mosaic mode, 0xC0 0xDB-0xDF) the subset's
// character, drawn in the style of our glyph set; elsewhere the same glyph as GlyphFor(code). The
// French subset gives exactly GlyphFor's glyphs.
const Glyph& GlyphFor(teletext::NationalSubset subset, std::uint8_t code);

// GlyphFor(subset, code) of every code, at [code]: a renderer drawing a page looks its cells up
// there, without a search of the national positions for each.
using GlyphTable = std::array<const Glyph*, 256>;
const GlyphTable& GlyphsOf(teletext::NationalSubset subset);

}  // namespace view
