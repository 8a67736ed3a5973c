#include "view/character_rounding.h"

namespace view {
namespace {

constexpr unsigned kCellMask = (1u << kCellWidth) - 1;

// A row's half line next to `other`: its own pixels, and each dark pixel beside one of its own
// that `other` lights while leaving the pixel below (or above) that own one dark.
std::uint16_t Toward(unsigned row, unsigned other) {
  const unsigned fromLeft = (row << 1) & other & ~(other << 1);
  const unsigned fromRight = (row >> 1) & other & ~(other >> 1);
  return static_cast<std::uint16_t>((row | fromLeft | fromRight) & kCellMask);
}

}  // namespace

RoundedGlyph RoundCharacter(const Glyph& glyph, std::uint16_t above, std::uint16_t below) {
  RoundedGlyph rounded{};
  for (int r = 0; r < kCellHeight; ++r) {
    const unsigned previous = r > 0 ? glyph[r - 1] : above;
    const unsigned next = r + 1 < kCellHeight ? glyph[r + 1] : below;
    rounded[2 * r] = Toward(glyph[r], previous);
    rounded[2 * r + 1] = Toward(glyph[r], next);
  }
  return rounded;
}

}  // namespace view
