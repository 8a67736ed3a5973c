#pragma once

#include <array>
#include <cstdint>

namespace view {

inline constexpr int kCellWidth = 12;
inline constexpr int kCellHeight = 10;

// One character cell's pattern, top row first: bit x of a row lights pixel x (0 = leftmost).
using Glyph = std::array<std::uint16_t, kCellHeight>;

// Our teletext glyph set, one pattern for every code:
//   0x20-0x7E  the Latin alphabet with the French national characters (0x23 é, 0x24 ï, 0x40 à,
//              0x5B ë, 0x5C ê, 0x5D ù, 0x5E î, 0x5F #, 0x60 è, 0x7B â, 0x7C ô, 0x7D û, 0x7E ç);
//              letters keep the outer columns clear so neighbours never touch
//   0x7F       a full block
//   0xA0-0xBF, 0xE0-0xFF  contiguous mosaics: bit 0 top left, 1 top right, 2 middle left,
//              3 middle right, 4 bottom left, 6 bottom right; columns of 6, rows of 3, 4 and 3
//   0xC0-0xDF  the capitals shown through in mosaic mode, as 0x40-0x5F
//   0x00-0x1F, 0x80-0x9F  blank
const Glyph& GlyphFor(std::uint8_t code);

}  // namespace view
