#include "archive/html_mosaics.h"

#include <array>

namespace archive {
namespace {

struct Block {
  const char* left;
  const char* top;
  const char* width;
  const char* height;
};

// Sextant bits: 0 top left, 1 top right, 2 middle left, 3 middle right, 4 bottom left,
// 5 bottom right.
constexpr Block kContiguous[6] = {
    {"0", "0", ".5ch", ".3em"},    {".5ch", "0", ".5ch", ".3em"},
    {"0", ".3em", ".5ch", ".4em"}, {".5ch", ".3em", ".5ch", ".4em"},
    {"0", ".7em", ".5ch", ".3em"}, {".5ch", ".7em", ".5ch", ".3em"},
};
constexpr Block kSeparated[6] = {
    {"calc(1ch/12)", "0", "calc(1ch/3)", ".2em"},
    {"calc(7ch/12)", "0", "calc(1ch/3)", ".2em"},
    {"calc(1ch/12)", ".3em", "calc(1ch/3)", ".3em"},
    {"calc(7ch/12)", ".3em", "calc(1ch/3)", ".3em"},
    {"calc(1ch/12)", ".7em", "calc(1ch/3)", ".2em"},
    {"calc(7ch/12)", ".7em", "calc(1ch/3)", ".2em"},
};

void AppendClass(std::string& out, int pattern) {
  const int sextants = pattern & 63;
  out += (pattern & 64) != 0 ? 's' : 'c';
  if (sextants >= 10) out += static_cast<char>('0' + sextants / 10);
  out += static_cast<char>('0' + sextants % 10);
}

std::string RuleOf(int pattern) {
  const Block* blocks = (pattern & 64) != 0 ? kSeparated : kContiguous;
  std::string images, sizes, positions;
  for (int sextant = 0; sextant < 6; ++sextant) {
    if ((pattern >> sextant & 1) == 0) continue;
    const Block& block = blocks[sextant];
    const char* comma = images.empty() ? "" : ",";
    images.append(comma).append("linear-gradient(currentColor,currentColor)");
    sizes.append(comma).append(block.width).append(" ").append(block.height);
    positions.append(comma).append(block.left).append(" ").append(block.top);
  }
  std::string rule = ".";
  AppendClass(rule, pattern);
  rule.append("{background-image:")
      .append(images)
      .append(";background-size:")
      .append(sizes)
      .append(";background-position:")
      .append(positions)
      .append("}\n");
  return rule;
}

}  // namespace

void AppendMosaicClass(std::string& out, int pattern) {
  AppendClass(out, pattern);
}

std::string MosaicRules(const std::bitset<kMosaicPatterns>& used) {
  // Built once: an archive writes thousands of pages with the same few patterns.
  static const std::array<std::string, kMosaicPatterns> kRules = [] {
    std::array<std::string, kMosaicPatterns> rules;
    for (int pattern = 0; pattern < kMosaicPatterns; ++pattern)
      if ((pattern & 63) != 0) rules[static_cast<std::size_t>(pattern)] = RuleOf(pattern);
    return rules;
  }();
  std::string rules;
  for (std::size_t pattern = 0; pattern < kRules.size(); ++pattern)
    if (used.test(pattern)) rules += kRules[pattern];
  return rules;
}

}  // namespace archive
