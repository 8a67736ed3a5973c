#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "view/glyphs.h"

// Glyphs of characters beyond the base set, drawn in its style: letters with diacritical marks
// and the other characters of the national subsets.
namespace view {

// A pattern on the base set's grid of 5 x 10 dots, each dot two pixels wide: '#' lit.
using DotRows = std::array<std::string_view, kCellHeight>;
Glyph DotGlyph(const DotRows& rows);
// A character drawn whole on that grid, for the tables of characters no other glyph gives.
struct DrawnCharacter {
  char32_t character;
  DotRows rows;
};

// `letter`, the pattern of `code`, with diacritical mark 1-15 (in the order of the G2 set's
// column 4): marks above sit in rows 0-1, capitals and other tall characters giving up a row of
// their body to fit them in the cell as televisions did; marks below take rows 8-9. Any other
// mark number gives the letter as it is.
Glyph MarkedGlyph(const Glyph& letter, std::uint8_t code, int mark);

// Mark 1-15 alone, where it stands over (or under) a letter: the spacing forms of the G2 set.
Glyph MarkGlyph(int mark);

// The glyph of a character of the national subsets (the hash sign, accented letters, signs);
// blank for any other.
Glyph CharacterGlyph(char32_t character);

}  // namespace view
