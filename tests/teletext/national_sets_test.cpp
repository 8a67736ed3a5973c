#include "teletext/national_sets.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "teletext/national_region.h"

namespace teletext {
namespace {

using S = NationalSubset;

// The thirteen characters of each subset at 0x23 0x24 0x40 0x5B 0x5C 0x5D 0x5E 0x5F 0x60 0x7B
// 0x7C 0x7D 0x7E, as UTF-8 text read off the broadcast character tables.
TEST(NationalSetsTest, EverySubsetHasItsCharactersAtTheNationalPositions) {
  struct Case {
    S subset;
    const char* characters;
  };
  const std::vector<Case> cases = {
      {S::kEnglish, "£$@←½→↑#—¼‖¾÷"},
      {S::kGerman, "#$§ÄÖÜ^_°äöüß"},
      {S::kSwedishFinnishHungarian, "#¤ÉÄÖÅÜ_éäöåü"},
      {S::kItalian, "£$é°ç→↑#ùàòèì"},
      {S::kFrench, "éïàëêùî#èâôûç"},
      {S::kPortugueseSpanish, "ç$¡áéíóú¿üñèà"},
      {S::kCzechSlovak, "#ůčťžýířéáěúš"},
      {S::kPolish, "#ńąƵŚŁćóężśłź"},
      {S::kTurkish, "₺ğİŞÖÇÜĞışöçü"},
      {S::kSerbianCroatianSlovenian, "#ËČĆŽĐŠëčćžđš"},
      {S::kRomanian, "#¤ŢÂŞĂÎıţâşăî"},
      {S::kEstonian, "#õŠÄÖŽÜÕšäöžü"},
      {S::kLettishLithuanian, "#$ŠėęŽčūšąųžį"},
  };
  ASSERT_EQ(cases.size(), static_cast<std::size_t>(kNationalSubsetCount));
  const std::uint8_t positions[] = {0x23, 0x24, 0x40, 0x5B, 0x5C, 0x5D, 0x5E,
                                    0x5F, 0x60, 0x7B, 0x7C, 0x7D, 0x7E};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(SubsetName(c.subset)));
    std::string text;
    for (std::uint8_t code : positions) text += NationalText(c.subset, code);
    EXPECT_EQ(text, c.characters);
  }
}

TEST(NationalSetsTest, TheRestOfTheSetIsLatinG0InEverySubset) {
  for (int subset = 0; subset < kNationalSubsetCount; ++subset) {
    const auto s = static_cast<S>(subset);
    for (int code = 0x20; code < 0x7F; ++code) {
      if (NationalPosition(static_cast<std::uint8_t>(code)) >= 0) continue;
      EXPECT_EQ(NationalCharacter(s, static_cast<std::uint8_t>(code)), static_cast<char32_t>(code));
    }
    EXPECT_EQ(NationalCharacter(s, 0x7F), U'■');
    EXPECT_EQ(NationalText(s, 0x7F), "■");
    EXPECT_EQ(NationalCharacter(s, 0x0D), U' ') << "a control code shows as a space";
    EXPECT_EQ(NationalCharacter(s, 0xC1), U' ') << "only 7-bit codes are characters";
  }
}

TEST(NationalRegionTest, TheOptionNamesASubsetWithinTheRegion) {
  using R = Region;
  // The bits as the standard's tables write them: C12, C13, C14.
  struct Case {
    const char* bits;
    R region;
    S subset;
  };
  const std::vector<Case> cases = {
      {"000", R::kWesternEurope, S::kEnglish},
      {"001", R::kWesternEurope, S::kGerman},
      {"010", R::kWesternEurope, S::kSwedishFinnishHungarian},
      {"011", R::kWesternEurope, S::kItalian},
      {"100", R::kWesternEurope, S::kFrench},
      {"101", R::kWesternEurope, S::kPortugueseSpanish},
      {"110", R::kWesternEurope, S::kCzechSlovak},
      {"111", R::kWesternEurope, S::kEnglish},
      {"000", R::kCentralEurope, S::kPolish},
      {"100", R::kCentralEurope, S::kFrench},
      {"101", R::kCentralEurope, S::kEnglish},
      {"110", R::kCentralEurope, S::kCzechSlovak},
      {"000", R::kSouthernEurope, S::kEnglish},
      {"101", R::kSouthernEurope, S::kPortugueseSpanish},
      {"110", R::kSouthernEurope, S::kTurkish},
      {"101", R::kSouthEasternEurope, S::kSerbianCroatianSlovenian},
      {"111", R::kSouthEasternEurope, S::kRomanian},
      {"000", R::kSouthEasternEurope, S::kEnglish},
      {"000", R::kEasternEurope, S::kEnglish},
      {"001", R::kEasternEurope, S::kGerman},
      {"010", R::kEasternEurope, S::kEstonian},
      {"011", R::kEasternEurope, S::kLettishLithuanian},
      {"100", R::kEasternEurope, S::kEnglish},
      {"110", R::kEasternEurope, S::kCzechSlovak},
      {"110", R::kTurkey, S::kTurkish},
      {"111", R::kTurkey, S::kEnglish},
      {"000", R::kArabWorld, S::kEnglish},
      {"100", R::kArabWorld, S::kFrench},
  };
  for (const Case& c : cases) {
    const int option = (c.bits[0] - '0') | (c.bits[1] - '0') << 1 | (c.bits[2] - '0') << 2;
    EXPECT_EQ(SubsetFor(option, c.region), c.subset)
        << "C12-C14 " << c.bits << " in " << RegionName(c.region);
  }
  EXPECT_EQ(SubsetFor(-1, R::kWesternEurope), S::kEnglish);
  EXPECT_EQ(SubsetFor(8, R::kCentralEurope), S::kEnglish);
}

TEST(NationalRegionTest, RegionsHaveDistinctNamesAndWesternEuropeIsTheDefault) {
  EXPECT_EQ(kDefaultRegion, Region::kWesternEurope);
  EXPECT_EQ(RegionName(Region::kWesternEurope), "Europe de l'Ouest");
  for (Region a : kRegions) {
    EXPECT_FALSE(RegionName(a).empty());
    for (Region b : kRegions) {
      if (a != b) {
        EXPECT_NE(RegionName(a), RegionName(b));
      }
    }
  }
}

}  // namespace
}  // namespace teletext
