#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "page/page_state.h"
#include "teletext/level15.h"
#include "view/national_glyphs.h"
#include "view/tv_cells.h"
#include "view/tv_renderer.h"

namespace view {

// The glyphs a Level 1.5 television shows where they differ from the page's G0 set: in the cells
// after an ESC code of a row (until the next one), the second G0 set's; where the page's
// triplets place a character, that character's glyph, the lower half of a double-height one
// taking the upper's. Null everywhere else.
struct Level15Glyphs {
  const GlyphTable* table = nullptr;  // the page's default G0 set
  std::array<const Glyph*, page::kPageBytes> cells{};
  bool any = false;
};

Level15Glyphs Level15GlyphsOf(std::span<const std::uint8_t, page::kPageBytes> bytes,
                              const TvCells& cells, const teletext::Level15Page& level15);

// The glyphs a renderer draws the page with: the Level 1 ones of the options' subset, or the
// Level 1.5 ones when the options carry the page's enhancements.
Level15Glyphs PageGlyphs(std::span<const std::uint8_t, page::kPageBytes> bytes,
                         const TvCells& cells, const TvOptions& options);

}  // namespace view
