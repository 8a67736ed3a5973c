#include "teletext/national_region.h"

#include <optional>

namespace teletext {
namespace {

using S = NationalSubset;
using Options = std::array<std::optional<NationalSubset>, 8>;

struct RegionTable {
  std::string_view name;
  // The subset of each national option, in the order of the standard's tables, which read the
  // bits C12 C13 C14 as a number with C12 the highest; empty where the option is unassigned or not
  // Latin.
  Options subsets;
};

constexpr std::nullopt_t kNone = std::nullopt;

// One row per region, in the order of Region.
constexpr std::array<RegionTable, kRegions.size()> kRegionTables = {{
    {"Europe de l'Ouest",
     {S::kEnglish, S::kGerman, S::kSwedishFinnishHungarian, S::kItalian, S::kFrench,
      S::kPortugueseSpanish, S::kCzechSlovak, kNone}},
    {"Europe centrale",
     {S::kPolish, S::kGerman, S::kSwedishFinnishHungarian, S::kItalian, S::kFrench, kNone,
      S::kCzechSlovak, kNone}},
    {"Europe du Sud",
     {S::kEnglish, S::kGerman, S::kSwedishFinnishHungarian, S::kItalian, S::kFrench,
      S::kPortugueseSpanish, S::kTurkish, kNone}},
    {"Europe du Sud-Est",
     {kNone, kNone, kNone, kNone, kNone, S::kSerbianCroatianSlovenian, kNone, S::kRomanian}},
    {"Europe de l'Est",
     {kNone, S::kGerman, S::kEstonian, S::kLettishLithuanian, kNone, kNone, S::kCzechSlovak,
      kNone}},
    {"Turquie", {kNone, kNone, kNone, kNone, kNone, kNone, S::kTurkish, kNone}},
    {"Monde arabe", {S::kEnglish, kNone, kNone, kNone, S::kFrench, kNone, kNone, kNone}},
}};

const RegionTable& TableOf(Region region) {
  return kRegionTables[static_cast<std::size_t>(region)];
}

}  // namespace

std::string_view RegionName(Region region) {
  return TableOf(region).name;
}

std::optional<NationalSubset> LatinSubsetFor(int nationalOption, Region region) {
  if (nationalOption < 0 || nationalOption > 7) return std::nullopt;
  const int row = (nationalOption & 1) << 2 | (nationalOption & 2) | nationalOption >> 2;
  return TableOf(region).subsets[static_cast<std::size_t>(row)];
}

NationalSubset SubsetFor(int nationalOption, Region region) {
  return LatinSubsetFor(nationalOption, region).value_or(NationalSubset::kEnglish);
}

}  // namespace teletext
