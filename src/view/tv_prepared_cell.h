#pragma once

#include <cstdint>
#include <cstring>

#include "view/glyphs.h"
#include "view/national_glyphs.h"
#include "view/page_colour.h"
#include "view/tv_cells.h"
#include "view/tv_glyph.h"
#include "view/tv_renderer.h"

// What one cell of the television picture shows in one flash phase, shared by the renderers at
// every size. Inline: they run for each of a page's thousand cells.
namespace view {

// Whether a glyph lights no pixel, in three loads rather than ten.
inline bool IsBlank(const Glyph& glyph) {
  std::uint64_t rows0to3, rows4to7;
  std::uint32_t rows8to9;
  std::memcpy(&rows0to3, glyph.data(), sizeof rows0to3);
  std::memcpy(&rows4to7, glyph.data() + 4, sizeof rows4to7);
  std::memcpy(&rows8to9, glyph.data() + 8, sizeof rows8to9);
  return (rows0to3 | rows4to7 | rows8to9) == 0;
}

// The pattern the cell shows when its character is visible: the page's glyph, or one made in
// `scratch` for a separated mosaic or half a double-height character.
inline const Glyph& PatternOf(const TvCell& cell, const GlyphTable& glyphs, Glyph& scratch) {
  if (!cell.separated && cell.part == CellPart::kWhole) return *glyphs[cell.code];
  scratch = cell.separated ? SeparatedMosaic(cell.code) : *glyphs[cell.code];
  if (cell.part != CellPart::kWhole)
    scratch = StretchedHalf(scratch, cell.part == CellPart::kLowerHalf);
  return scratch;
}

// What one cell shows in this phase: its pattern and its colours, ready to write.
struct PreparedCell {
  const Glyph* glyph;
  std::uint32_t foreground;
  std::uint32_t background;
};

// A cell that is concealed, flashes, is a separated mosaic or half a double-height character, as
// the options show it in this phase; `flashes` when its pixels differ between the two phases.
inline PreparedCell PrepareSpecial(const TvCell& cell, const TvOptions& options,
                                   const GlyphTable& glyphs, Glyph& scratch, bool& flashes) {
  static constexpr Glyph kBlank{};
  const Glyph* glyph =
      cell.conceal && !options.reveal ? &kBlank : &PatternOf(cell, glyphs, scratch);
  flashes = cell.flash && !IsBlank(*glyph);
  if (flashes && !options.flashShown) glyph = &kBlank;
  return {glyph, PageColour[cell.foreground], PageColour[cell.background]};
}

// Any cell: most show their glyph as it is, looked up without further ado.
inline PreparedCell Prepare(const TvCell& cell, const TvOptions& options, const GlyphTable& glyphs,
                            Glyph& scratch, bool& flashes) {
  if (cell.conceal || cell.flash || cell.separated || cell.part != CellPart::kWhole)
    return PrepareSpecial(cell, options, glyphs, scratch, flashes);
  flashes = false;
  return {glyphs[cell.code], PageColour[cell.foreground], PageColour[cell.background]};
}

}  // namespace view
