#pragma once

#include <cstdint>

#include "view/glyphs.h"

// Our glyphs of the G3 set: smooth mosaics and line drawing characters.
namespace view {

// A grid point of the sextant cell: x in halves of the width (0-2), y in thirds of the height
// (0-3). The thirds fall on the block mosaics' rows (3, 4 and 3 pixel rows), so that smooth and
// block mosaics meet edge to edge.
struct SextantPoint {
  int x;
  int y;
};

// How a smooth mosaic of the set's columns 2 and 3 lights its cell: the side of the cut from
// `from` to `to` that holds the point `lit` (a pixel whose centre is on the cut is lit); or,
// where `quarters` is not zero, the triangles between the cell's diagonals it names. Columns 6
// and 7 are the complements of columns 2 and 3.
struct SmoothMosaic {
  SextantPoint from{}, to{}, lit{};
  std::uint8_t quarters = 0;  // kLeftQuarter...
};
inline constexpr std::uint8_t kLeftQuarter = 1, kUpperQuarter = 2, kRightQuarter = 4,
                              kLowerQuarter = 8;

Glyph SmoothMosaicGlyph(const SmoothMosaic& mosaic);

// Smooth mosaics (columns 2, 3, 6 and 7) are shapes, not text: a television does not round them.
bool IsSmoothMosaic(std::uint8_t code);

// The glyph of a 7-bit G3 code; blank outside 0x20-0x7F and at the unassigned codes.
const Glyph& G3Glyph(std::uint8_t code);

}  // namespace view
