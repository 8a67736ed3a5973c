#pragma once

#include <bitset>
#include <string>

// Mosaics in HTML drawn by the page's own style rather than by a font: a reader's browser may
// have no font with the sextant characters, and would show empty boxes.
namespace archive {

// The 64 sextant patterns, contiguous then separated.
inline constexpr int kMosaicPatterns = 128;

constexpr int MosaicPattern(int sextants, bool separated) {
  return (sextants & 63) | (separated ? 64 : 0);
}

// The class of a mosaic cell showing that pattern ("c" or "s" and the sextants in decimal).
void AppendMosaicClass(std::string& out, int pattern);

// A rule for each pattern used: its blocks as backgrounds in the cell's text colour (so flashing
// hides them as it hides text), in a cell 1ch wide and 1em high, rows of 3, 4 and 3 tenths; a
// separated block leaves a twelfth of the width clear on each side and a tenth of the height
// below, as the television picture does. Contiguous blocks that touch are one background.
std::string MosaicRules(const std::bitset<kMosaicPatterns>& used);

}  // namespace archive
