#pragma once

#include <array>
#include <cstdint>

#include "view/glyphs.h"

namespace view {

// A character pattern at twice the vertical resolution: 20 half lines of 12 pixels, bit x of a
// line lighting pixel x, as a television's interlaced picture shows it.
inline constexpr int kHalfLines = 2 * kCellHeight;
using RoundedGlyph = std::array<std::uint16_t, kHalfLines>;

// The pattern rounded as the SAA5050-family character generators round text on the second
// field: each pattern row r shows on half lines 2r and 2r + 1, and where two lit pixels of
// neighbouring rows touch only diagonally (the other two pixels of their 2 x 2 square dark),
// the half line of each row next to the other is lit at the dark corner beside its own pixel.
// Our glyphs draw each dot two pixels wide, so a filled corner is the generator's half dot.
// `above` and `below` are the pattern rows just outside the cell: 0 for a whole character, the
// other half's neighbouring row for half a double-height one, so that rounding runs on across
// the two cells.
RoundedGlyph RoundCharacter(const Glyph& glyph, std::uint16_t above = 0, std::uint16_t below = 0);

}  // namespace view
