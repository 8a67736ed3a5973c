#include "view/enhanced_glyphs.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <set>
#include <string>

#include "teletext/latin_g2.h"
#include "view/national_glyphs.h"

namespace view {
namespace {

using teletext::EnhancedCell;
using teletext::EnhancedSet;
using teletext::NationalSubset;

bool TouchesAnEdge(const Glyph& glyph) {
  for (int y = 0; y < kCellHeight; ++y)
    if ((glyph[y] & (1u | 1u << (kCellWidth - 1))) != 0) return true;
  return false;
}

std::string Name(const EnhancedCell& cell) {
  std::string name;
  for (const char32_t c : teletext::EnhancedText(cell)) name += teletext::Utf8(c);
  return name + " (code " + std::to_string(cell.code) + " mark " + std::to_string(cell.mark) + ")";
}

// Every character of the G2 set but the spaces is drawn, each its own way, within its cell; the
// full block alone fills the cell's edges, as the base set's does.
TEST(EnhancedGlyphs, EveryG2CharacterHasItsOwnGlyph) {
  std::map<Glyph, char32_t> characterOf;
  for (int code = 0x20; code <= 0x7F; ++code) {
    const EnhancedCell cell{EnhancedSet::kLatinG2, static_cast<std::uint8_t>(code), 0};
    const char32_t character = teletext::LatinG2Character(cell.code);
    const Glyph& glyph = EnhancedGlyph(cell);
    SCOPED_TRACE(Name(cell));
    if (character == U' ' || character == U'\u00A0') {
      EXPECT_EQ(glyph, Glyph{});
      continue;
    }
    EXPECT_NE(glyph, Glyph{}) << "blank";
    if (code != 0x7F) {
      EXPECT_FALSE(TouchesAnEdge(glyph));
    }
    const auto [found, added] = characterOf.emplace(glyph, character);
    EXPECT_TRUE(added || found->second == character)
        << "looks like U+" << std::hex << static_cast<int>(found->second);
  }
}

// Each letter with each mark is a glyph of its own within the cell, apart from the letter
// without it: capitals and tall letters keep the mark above inside the cell, and letters with a
// descender take a mark below above them.
TEST(EnhancedGlyphs, EveryLetterTakesEveryMark) {
  for (const char* letters : {"ABCDEFGHIJKLMNOPQRSTUVWXYZ", "abcdefghijklmnopqrstuvwxyz"}) {
    for (const char* l = letters; *l != '\0'; ++l) {
      const auto code = static_cast<std::uint8_t>(*l);
      const Glyph& plain = EnhancedGlyph({EnhancedSet::kLatinG0, code, 0});
      EXPECT_EQ(plain, GlyphFor(code));
      std::set<Glyph> seen{plain};
      for (int mark = 1; mark <= teletext::kDiacriticalMarks; ++mark) {
        const EnhancedCell cell{EnhancedSet::kLatinG0, code, static_cast<std::uint8_t>(mark)};
        SCOPED_TRACE(Name(cell));
        const Glyph& glyph = EnhancedGlyph(cell);
        EXPECT_FALSE(TouchesAnEdge(glyph));
        // The dot above an i is its own dot.
        const bool dottedI = code == 'i' && mark == 7;
        EXPECT_TRUE(seen.insert(glyph).second || dottedI) << "drawn like another mark or none";
      }
    }
  }
}

// A letter placed with a mark looks as the national subsets draw the same letter.
TEST(EnhancedGlyphs, PlacedLettersMatchTheNationalSubsets) {
  struct Case {
    char base;
    int mark;
    NationalSubset subset;
    std::uint8_t code;
  };
  constexpr Case kCases[] = {
      {'E', 2, NationalSubset::kSwedishFinnishHungarian, 0x40},    // É
      {'e', 1, NationalSubset::kFrench, 0x60},                     // è
      {'O', 8, NationalSubset::kGerman, 0x5C},                     // Ö
      {'c', 11, NationalSubset::kFrench, 0x7E},                    // ç
      {'u', 10, NationalSubset::kCzechSlovak, 0x24},               // ů
      {'z', 15, NationalSubset::kCzechSlovak, 0x5C},               // ž
      {'S', 15, NationalSubset::kSerbianCroatianSlovenian, 0x5E},  // Š
  };
  for (const Case& c : kCases) {
    const EnhancedCell cell{EnhancedSet::kLatinG0, static_cast<std::uint8_t>(c.base),
                            static_cast<std::uint8_t>(c.mark)};
    EXPECT_EQ(EnhancedGlyph(cell), GlyphFor(c.subset, c.code)) << Name(cell);
  }
}

}  // namespace
}  // namespace view
