#include "view/smooth_tv_page.h"

#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "teletext/level15.h"
#include "view/afficher.h"
#include "view/character_rounding.h"
#include "view/enhanced_glyphs.h"
#include "view/glyphs.h"
#include "view/page_colour.h"
#include "view/tv_cells.h"

namespace view {
namespace {

using Page = std::array<std::uint8_t, page::kPageBytes>;

Page MakePage(const std::vector<std::pair<int, std::string>>& rows) {
  Page page;
  page.fill(0x20);
  for (const auto& [row, bytes] : rows)
    std::copy(bytes.begin(), bytes.end(), page.begin() + 40 * row);
  return page;
}

// Text with diagonals (plain, on a background, double height, blasting through mosaics),
// contiguous, separated and held mosaics, flashing and concealed cells.
const Page kMixed = MakePage({
    {0, "        P100 VWXYZ 2/3 <>"},
    {1, "\x03\x1D\x04VAXZ kvwxyz 7%"},
    {2, "\x0D\x06Double AVX"},
    {4, "\x11\x7F\x35\x6A\x1A\x7F\x2C\x1E\x02\x19\x63"},
    {5, "\x16\x41\x56\x7F Vu"},
    {6,
     "\x08"
     "Flash V/\\ \x09 fixe \x18"
     "cache"},
    {7, "\x14\x08\x7F\x35"},
});

std::span<const std::uint8_t, page::kPageBytes> Bytes(const Page& page) {
  return std::span<const std::uint8_t, page::kPageBytes>(page);
}

// Where the smooth picture breaks its promise against the plain one, first: a pixel of a mosaic
// or of the band that is not the plain picture's, or a pixel of text that is neither the plain
// one nor a corner filled in the cell's text colour.
std::optional<std::string> FirstBrokenPromise(const Page& page, const TvOptions& options, int zoom,
                                              int* filled) {
  Picture plain, smooth;
  DrawTvPage(Bytes(page), plain, options);
  DrawSmoothTvPage(Bytes(page), smooth, options, zoom);
  if (smooth.Width() != 480 * zoom || smooth.Height() != 250 * zoom) return "size";
  const TvCells cells = DecodeTvPage(Bytes(page));
  for (int y = 0; y < smooth.Height(); ++y)
    for (int x = 0; x < smooth.Width(); ++x) {
      const std::uint32_t expected = plain.Pixel(x / zoom, y / zoom);
      const std::uint32_t got = smooth.Pixel(x, y);
      if (got == expected) continue;
      const int row = y / zoom / kCellHeight - 1;
      const std::string where = "pixel " + std::to_string(x) + "," + std::to_string(y);
      if (row < 0) return where + " in the band";
      const TvCell& cell = cells[static_cast<std::size_t>(40 * row + x / zoom / kCellWidth)];
      if (IsMosaic(cell)) return where + " in a mosaic";
      if (expected != PageColour[cell.background] || got != PageColour[cell.foreground])
        return where + " is not a filled corner";
      ++*filled;
    }
  return std::nullopt;
}

TEST(SmoothTvPage, IsThePlainEnlargementWithTextCornersFilled) {
  for (int zoom = 2; zoom <= 4; ++zoom)
    for (const TvOptions& options : {TvOptions{}, TvOptions{.flashShown = false, .reveal = true}}) {
      SCOPED_TRACE("zoom " + std::to_string(zoom));
      int filled = 0;
      EXPECT_EQ(FirstBrokenPromise(kMixed, options, zoom, &filled), std::nullopt);
      EXPECT_GT(filled, 100) << "the text's diagonals are rounded";
    }
}

// A letter's cell at zoom 2 is its twenty rounded half lines, one pixel row each, every pixel
// two wide; at zoom 4 two rows each.
TEST(SmoothTvPage, ALetterShowsItsRoundedHalfLines) {
  const Page page = MakePage({{3, "  V"}});
  const RoundedGlyph rounded = RoundCharacter(GlyphFor('V'));
  for (int zoom : {2, 4}) {
    Picture smooth;
    DrawSmoothTvPage(Bytes(page), smooth, {}, zoom);
    const int left = 2 * kCellWidth * zoom, top = (10 + 3 * kCellHeight) * zoom;
    for (int y = 0; y < kCellHeight * zoom; ++y)
      for (int x = 0; x < kCellWidth * zoom; ++x) {
        const bool lit = (rounded[static_cast<std::size_t>(2 * y / zoom)] >> (x / zoom) & 1u) != 0;
        ASSERT_EQ(smooth.Pixel(left + x, top + y), lit ? PageColour[7] : PageColour[0])
            << "zoom " << zoom << ", pixel " << x << "," << y << " of the cell";
      }
  }
}

// A character a Level 1.5 page places is rounded as text, in a mosaic cell too; the G3 set's
// mosaic shapes stay square, as the block mosaics do: the shade's checks, which touch only at
// their corners, keep them.
TEST(SmoothTvPage, APlacedCharacterShowsItsRoundedHalfLines) {
  using teletext::EnhancedSet;
  struct Case {
    const char* name;
    int mode;
    teletext::EnhancedCell cell;
    bool rounded;
  };
  const Case kCases[] = {
      {"E with an acute", 0x12, {EnhancedSet::kLatinG0, 'E', 2}, true},
      {"G3 shade", 0x02, {EnhancedSet::kG3, 0x2F, 0}, false},
  };
  const Page page = MakePage({{3, "\x11\x7f\x7f"}});
  for (const Case& c : kCases) {
    const teletext::Level15Page level15 = teletext::DecodeLevel15(
        {{43, 0x04, 0}, {2, c.mode, c.cell.code}}, {}, 1, teletext::Region::kWesternEurope);
    const Glyph& glyph = EnhancedGlyph(c.cell);
    RoundedGlyph lines = RoundCharacter(glyph);
    if (!c.rounded)
      for (int line = 0; line < kHalfLines; ++line) lines[line] = glyph[line / 2];
    constexpr int kZoom = 2;
    Picture smooth;
    DrawSmoothTvPage(Bytes(page), smooth, {.level15 = &level15}, kZoom);
    const int left = 2 * kCellWidth * kZoom, top = (10 + 3 * kCellHeight) * kZoom;
    for (int y = 0; y < kCellHeight * kZoom; ++y)
      for (int x = 0; x < kCellWidth * kZoom; ++x) {
        const bool lit = (lines[static_cast<std::size_t>(y)] >> (x / kZoom) & 1u) != 0;
        ASSERT_EQ(smooth.Pixel(left + x, top + y), lit ? PageColour[1] : PageColour[0])
            << c.name << ": pixel " << x << "," << y << " of the cell";
      }
  }
}

TEST(SmoothTvPage, RedrawingTheFlashingCellsGivesTheOtherPhase) {
  for (int zoom = 2; zoom <= 4; ++zoom) {
    Picture ticked, hidden;
    const TvFlash flash = DrawSmoothTvPage(Bytes(kMixed), ticked, {}, zoom);
    ASSERT_TRUE(flash.any);
    DrawSmoothTvCells(Bytes(kMixed), ticked, {.flashShown = false}, zoom, flash.cells);
    DrawSmoothTvPage(Bytes(kMixed), hidden, {.flashShown = false}, zoom);
    EXPECT_TRUE(
        std::equal(ticked.Data(), ticked.Data() + ticked.Width() * ticked.Height(), hidden.Data()))
        << "zoom " << zoom;
  }
}

TEST(SmoothTvPage, AtZoomOneIsThePlainPicture) {
  Picture plain, smooth;
  DrawTvPage(Bytes(kMixed), plain, {});
  DrawSmoothTvPage(Bytes(kMixed), smooth, {}, 1);
  ASSERT_EQ(smooth.Width(), plain.Width());
  EXPECT_TRUE(
      std::equal(plain.Data(), plain.Data() + plain.Width() * plain.Height(), smooth.Data()));
}

}  // namespace
}  // namespace view
