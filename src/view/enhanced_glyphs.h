#pragma once

#include "teletext/level15.h"
#include "view/glyphs.h"

namespace view {

// The glyph of a character a Level 1.5 page places over its text: a letter of the Latin G0 set
// with any of the fifteen diacritical marks, or any of the 96 characters of the Latin G2 set, in
// the style of our glyph set, or of the G3 set's smooth mosaics and line drawing. A blank glyph for
// EnhancedSet::kNone. The glyphs are drawn once, when first asked for.
const Glyph& EnhancedGlyph(const teletext::EnhancedCell& cell);

// Whether a television rounds the placed character as text: not a smooth mosaic, which stays as
// square as the block mosaics.
bool IsRoundedAsText(const teletext::EnhancedCell& cell);

// The glyph of a Unicode character of the bare Latin G0 set or the Latin G2 set, as EnhancedGlyph
// draws it; blank for one neither holds.
Glyph SupplementaryGlyph(char32_t character);

}  // namespace view
