#pragma once

#include <array>
#include <cstdint>
#include <cstring>

#include "view/glyphs.h"

namespace view {

// Four pixels handled as one value, so that a glyph row of twelve pixels is written in three
// selects rather than twelve (a GCC and Clang vector type; it falls back to plain code on targets
// without vector registers).
using FourPixels = std::uint32_t __attribute__((vector_size(16)));

// For each value of four glyph bits: all ones in the lanes of the lit pixels.
alignas(16) inline constexpr std::array<std::array<std::uint32_t, 4>, 16> kNibbleLanes = [] {
  std::array<std::array<std::uint32_t, 4>, 16> lanes{};
  for (unsigned bits = 0; bits < 16; ++bits)
    for (unsigned i = 0; i < 4; ++i) lanes[bits][i] = (bits >> i & 1u) ? 0xFFFFFFFFu : 0u;
  return lanes;
}();

inline FourPixels Splat(std::uint32_t colour) {
  return FourPixels{colour, colour, colour, colour};
}

// Writes the twelve pixels of one glyph row: the foreground where `mask` has a bit, else the
// background. `difference` is foreground XOR background, both spread over the four lanes.
inline void WriteGlyphRow(std::uint32_t* out, unsigned mask, FourPixels background,
                          FourPixels difference) {
  for (int group = 0; group < kCellWidth / 4; ++group) {
    FourPixels lit;
    std::memcpy(&lit, kNibbleLanes[mask >> (4 * group) & 15u].data(), sizeof lit);
    const FourPixels pixels = background ^ (difference & lit);
    std::memcpy(out + 4 * group, &pixels, sizeof pixels);
  }
}

}  // namespace view
