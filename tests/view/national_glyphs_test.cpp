#include "view/national_glyphs.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <string>

namespace view {
namespace {

using teletext::kNationalSubsetCount;
using teletext::NationalSubset;

NationalSubset SubsetAt(int index) {
  return static_cast<NationalSubset>(index);
}

std::string Hex(int code) {
  char text[8];
  std::snprintf(text, sizeof text, "0x%02X", code);
  return text;
}

TEST(NationalGlyphsTest, TheFrenchSubsetIsTheBaseSetPixelForPixel) {
  for (int code = 0; code <= 0xFF; ++code) {
    const auto c = static_cast<std::uint8_t>(code);
    EXPECT_EQ(GlyphFor(NationalSubset::kFrench, c), GlyphFor(c)) << Hex(code);
  }
}

TEST(NationalGlyphsTest, OnlyTheNationalPositionsChangeWithTheSubset) {
  for (int subset = 0; subset < kNationalSubsetCount; ++subset) {
    for (int code = 0; code <= 0xFF; ++code) {
      const auto c = static_cast<std::uint8_t>(code);
      const bool shownThrough = code >= 0xC0 && code <= 0xDF;
      const int text = shownThrough ? code - 0x80 : code;
      if (teletext::NationalPosition(static_cast<std::uint8_t>(text)) >= 0) {
        if (shownThrough) {
          EXPECT_EQ(GlyphFor(SubsetAt(subset), c),
                    GlyphFor(SubsetAt(subset), static_cast<std::uint8_t>(text)))
              << Hex(code) << " shows the subset's character through in mosaic mode";
        }
        continue;
      }
      EXPECT_EQ(GlyphFor(SubsetAt(subset), c), GlyphFor(c)) << Hex(code);
    }
  }
}

bool Lit(const Glyph& glyph, int x, int y) {
  return (glyph[y] >> x & 1) != 0;
}

// Every character any subset shows has one glyph, whichever subset shows it; no two characters
// look alike (so no marked letter looks like its plain letter); each lights something and keeps
// its edge columns clear so that neighbours never touch.
TEST(NationalGlyphsTest, EveryCharacterHasItsOwnGlyphWithClearEdges) {
  std::map<char32_t, Glyph> glyphOf;
  std::map<Glyph, char32_t> characterOf;
  for (int subset = 0; subset < kNationalSubsetCount; ++subset) {
    for (int code = 0x21; code <= 0x7E; ++code) {
      const auto c = static_cast<std::uint8_t>(code);
      const char32_t character = teletext::NationalCharacter(SubsetAt(subset), c);
      const Glyph& glyph = GlyphFor(SubsetAt(subset), c);
      const std::string where = std::string(teletext::SubsetName(SubsetAt(subset))) + " " +
                                Hex(code) + " " + teletext::NationalText(SubsetAt(subset), c);
      EXPECT_NE(glyph, Glyph{}) << where << " is blank";
      for (int y = 0; y < kCellHeight; ++y) {
        EXPECT_FALSE(Lit(glyph, 0, y) || Lit(glyph, kCellWidth - 1, y))
            << where << " touches its neighbour";
      }
      const auto [byCharacter, newCharacter] = glyphOf.emplace(character, glyph);
      EXPECT_TRUE(newCharacter || byCharacter->second == glyph) << where << " drawn two ways";
      const auto [byGlyph, newGlyph] = characterOf.emplace(glyph, character);
      EXPECT_TRUE(newGlyph || byGlyph->second == character)
          << where << " looks like U+" << std::hex << static_cast<int>(byGlyph->second);
    }
  }
}

// A marked letter is its plain letter with the mark added: a small letter keeps its body (rows
// 3-9) under a mark above; any letter keeps rows 0-7 over a mark below.
TEST(NationalGlyphsTest, MarkedLettersKeepTheBodyOfTheirLetter) {
  struct Case {
    const char* letters;  // UTF-8
    char base;
  };
  const Case above[] = {{"áàâäåă", 'a'}, {"ćč", 'c'},     {"éèêëěė", 'e'}, {"ğ", 'g'},
                        {"íìîï", 'i'},   {"ńñ", 'n'},     {"óòôöõ", 'o'},  {"ř", 'r'},
                        {"śš", 's'},     {"úùûüůū", 'u'}, {"ý", 'y'},      {"źżž", 'z'}};
  const Case below[] = {{"ą", 'a'}, {"ç", 'c'}, {"ę", 'e'}, {"į", 'i'}, {"ş", 's'},
                        {"ţ", 't'}, {"ų", 'u'}, {"Ç", 'C'}, {"Ş", 'S'}, {"Ţ", 'T'}};
  std::map<std::string, Glyph> glyphOf;
  for (int subset = 0; subset < kNationalSubsetCount; ++subset) {
    for (std::uint8_t code : teletext::kNationalPositions)
      glyphOf[teletext::NationalText(SubsetAt(subset), code)] = GlyphFor(SubsetAt(subset), code);
  }
  const auto check = [&](const Case& c, int firstRow, int lastRow) {
    const std::string letters = c.letters;
    for (std::size_t i = 0; i < letters.size();) {
      const std::size_t length = (letters[i] & 0xE0) == 0xC0 ? 2 : 3;
      const std::string letter = letters.substr(i, length);
      i += length;
      SCOPED_TRACE(letter);
      ASSERT_TRUE(glyphOf.count(letter));
      const Glyph& base = GlyphFor(static_cast<std::uint8_t>(c.base));
      for (int y = firstRow; y <= lastRow; ++y) EXPECT_EQ(glyphOf[letter][y], base[y]) << y;
    }
  };
  for (const Case& c : above) check(c, 3, 9);
  for (const Case& c : below) check(c, 0, 7);
}

}  // namespace
}  // namespace view
