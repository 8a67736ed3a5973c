#include "view/tv_level15.h"

#include <cstddef>

#include "view/enhanced_glyphs.h"

namespace view {
namespace {

constexpr std::uint8_t kEscape = 0x1B;

// The second G0 set's glyphs in the cells an ESC switches to it, ESC acting from the next cell
// on and each row starting in the default set.
void SwitchSets(std::span<const std::uint8_t, page::kPageBytes> bytes, const TvCells& cells,
                const GlyphTable& second, Level15Glyphs& glyphs) {
  for (int r = 0; r < page::kPageRows; ++r) {
    bool switched = false;
    for (int c = 0; c < page::kColumns; ++c) {
      const auto at = static_cast<std::size_t>(page::kColumns * r + c);
      if (switched) {
        glyphs.cells[at] = second[cells[at].code];
        glyphs.any = true;
      }
      if ((bytes[at] & 0x7F) == kEscape) switched = !switched;
    }
  }
}

}  // namespace

Level15Glyphs Level15GlyphsOf(std::span<const std::uint8_t, page::kPageBytes> bytes,
                              const TvCells& cells, const teletext::Level15Page& level15) {
  Level15Glyphs glyphs;
  glyphs.table = &GlyphsOf(level15.defaultSet);
  if (level15.secondSet) SwitchSets(bytes, cells, GlyphsOf(*level15.secondSet), glyphs);
  for (std::size_t at = 0; at < glyphs.cells.size(); ++at) {
    const teletext::EnhancedCell& placed = level15.cells[at];
    if (cells[at].part == CellPart::kLowerHalf) {
      // The lower half shows what the upper half shows, switched set or placed character.
      glyphs.cells[at] = glyphs.cells[at - page::kColumns];
      glyphs.any = glyphs.any || glyphs.cells[at] != nullptr;
    } else if (placed.set != teletext::EnhancedSet::kNone) {
      glyphs.cells[at] = &EnhancedGlyph(placed);
      glyphs.any = true;
    }
  }
  return glyphs;
}

Level15Glyphs PageGlyphs(std::span<const std::uint8_t, page::kPageBytes> bytes,
                         const TvCells& cells, const TvOptions& options) {
  if (options.level15 != nullptr) return Level15GlyphsOf(bytes, cells, *options.level15);
  Level15Glyphs glyphs;
  glyphs.table = &GlyphsOf(options.subset);
  return glyphs;
}

}  // namespace view
