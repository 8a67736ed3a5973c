#include "view/national_glyphs.h"

#include <array>

#include "view/character_glyphs.h"

namespace view {
namespace {

using teletext::kNationalPositions;
using teletext::kNationalSubsetCount;
using teletext::NationalSubset;

using SubsetGlyphs = std::array<Glyph, kNationalPositions.size()>;

std::array<SubsetGlyphs, kNationalSubsetCount> BuildNationalGlyphs() {
  std::array<SubsetGlyphs, kNationalSubsetCount> table{};
  for (int subset = 0; subset < kNationalSubsetCount; ++subset) {
    for (std::size_t i = 0; i < kNationalPositions.size(); ++i) {
      table[subset][i] = CharacterGlyph(
          teletext::NationalCharacter(static_cast<NationalSubset>(subset), kNationalPositions[i]));
    }
  }
  return table;
}

std::array<GlyphTable, kNationalSubsetCount> BuildGlyphTables() {
  static const std::array<SubsetGlyphs, kNationalSubsetCount> kNational = BuildNationalGlyphs();
  std::array<GlyphTable, kNationalSubsetCount> tables{};
  for (int subset = 0; subset < kNationalSubsetCount; ++subset) {
    for (int code = 0; code < 256; ++code) {
      // The capitals shown through in mosaic mode are the page's characters, national ones too.
      const auto text =
          static_cast<std::uint8_t>(code >= 0xC0 && code <= 0xDF ? code - 0x80 : code);
      const int position = teletext::NationalPosition(text);
      tables[subset][code] = position < 0 ? &GlyphFor(static_cast<std::uint8_t>(code))
                                          : &kNational[subset][static_cast<std::size_t>(position)];
    }
  }
  return tables;
}

}  // namespace

const Glyph& GlyphFor(NationalSubset subset, std::uint8_t code) {
  return *GlyphsOf(subset)[code];
}

const GlyphTable& GlyphsOf(NationalSubset subset) {
  static const std::array<GlyphTable, kNationalSubsetCount> kTables = BuildGlyphTables();
  return kTables[static_cast<std::size_t>(subset)];
}

}  // namespace view
