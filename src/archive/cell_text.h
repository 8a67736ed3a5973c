#pragma once

#include <string>

#include "archive/exporters.h"
#include "teletext/national_sets.h"
#include "view/tv_cells.h"

// What a decoded cell shows, as text: the part every text-like export shares.
namespace archive {

using teletext::Utf8;

// The sextants of a mosaic code (bit 7 ignored): bit 0 top left, 1 top right, 2 middle left,
// 3 middle right, 4 bottom left, 5 bottom right.
int SextantsOf(std::uint8_t mosaic);

// The Unicode character drawing those sextants: the Symbols for Legacy Computing block, with the
// four patterns it leaves to older blocks (none, left half, right half, all).
char32_t SextantCharacter(int sextants);

using view::IsMosaic;

// The character the cell shows: text through the page's national set, a mosaic as a blank or a
// sextant character, a control code's cell (and a concealed cell unless revealed) as a space.
// Both halves of a double-height character give it.
char32_t CellCharacter(const view::TvCell& cell, teletext::NationalSubset subset,
                       MosaicText mosaics, bool reveal);

}  // namespace archive
