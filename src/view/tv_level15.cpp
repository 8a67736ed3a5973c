#include "view/tv_level15.h"

#include <bit>
#include <cstddef>

#include "view/enhanced_glyphs.h"

namespace view {
namespace {

constexpr std::uint8_t kEscape = 0x1B;

// The second G0 set's glyphs in the cells an ESC switches to it, ESC acting from the next cell
// on and each row starting in the default set; the lower half of a double-height character
// follows its upper half.
void SwitchSets(std::span<const std::uint8_t, page::kPageBytes> bytes, const TvCells& cells,
                const GlyphTable& second, Level15Glyphs& glyphs) {
  for (int r = 0; r < page::kPageRows; ++r) {
    bool switched = false;
    for (int c = 0; c < page::kColumns; ++c) {
      const auto at = static_cast<std::size_t>(page::kColumns * r + c);
      const bool lower = cells[at].part == CellPart::kLowerHalf;
      if (lower ? glyphs.At(r - 1, c) != nullptr : switched) glyphs.Set(at, second[cells[at].code]);
      if ((bytes[at] & 0x7F) == kEscape) switched = !switched;
    }
  }
}

}  // namespace

Level15Glyphs Level15GlyphsOf(std::span<const std::uint8_t, page::kPageBytes> bytes,
                              const TvCells& cells, const teletext::Level15Page& level15) {
  Level15Glyphs glyphs(GlyphsOf(level15.defaultSet));
  if (level15.secondSet) SwitchSets(bytes, cells, GlyphsOf(*level15.secondSet), glyphs);
  for (int r = 0; r < page::kPageRows; ++r) {
    for (std::uint64_t placed = level15.placedColumns[static_cast<std::size_t>(r)]; placed != 0;
         placed &= placed - 1) {
      const auto at = static_cast<std::size_t>(page::kColumns * r + std::countr_zero(placed));
      // A lower half shows what its upper half shows, its own placed character or not.
      if (cells[at].part == CellPart::kLowerHalf) continue;
      glyphs.Set(at, &EnhancedGlyph(level15.cells[at]));
      const bool square = !IsRoundedAsText(level15.cells[at]);
      if (square) glyphs.SetSquare(at);
      const std::size_t below = at + page::kColumns;
      if (below < glyphs.cells.size() && cells[below].part == CellPart::kLowerHalf) {
        glyphs.Set(below, glyphs.cells[at]);
        if (square) glyphs.SetSquare(below);
      }
    }
  }
  return glyphs;
}

Level15Glyphs PageGlyphs(std::span<const std::uint8_t, page::kPageBytes> bytes,
                         const TvCells& cells, const TvOptions& options) {
  if (options.level15 != nullptr) return Level15GlyphsOf(bytes, cells, *options.level15);
  return Level15Glyphs(GlyphsOf(options.subset));
}

}  // namespace view
