#include "archive/html_mosaics.h"

#include <array>
#include <vector>

namespace archive {
namespace {

// One background tile: its size and position, as CSS writes them.
struct Block {
  std::string width, height, left, top;
};

// Contiguous blocks in percentages of the cell, merged where they touch (a row's two sextants,
// rows alike one above the other), so that a browser snapping each tile to whole pixels leaves
// no seam inside a cell: a position p% puts p% of the tile on p% of the cell.
std::vector<Block> ContiguousBlocks(int sextants) {
  constexpr int kHeight[3] = {30, 40, 30};
  std::vector<Block> blocks;
  for (int row = 0; row < 3;) {
    const int lit = sextants >> (2 * row) & 3;
    int last = row;
    while (last < 2 && (sextants >> (2 * (last + 1)) & 3) == lit) ++last;
    if (lit != 0) {
      int height = 0;
      for (int r = row; r <= last; ++r) height += kHeight[r];
      blocks.push_back({lit == 3 ? "100%" : "50%", std::to_string(height) + "%",
                        lit == 2 ? "100%" : "0",
                        row == 0    ? "0"
                        : last == 2 ? "100%"
                                    : "50%"});
    }
    row = last + 1;
  }
  return blocks;
}

// Separated blocks, each alone: a twelfth of the width clear on either side, a tenth of the
// height below.
std::vector<Block> SeparatedBlocks(int sextants) {
  constexpr const char* kTop[3] = {"0", ".3em", ".7em"};
  constexpr const char* kHeight[3] = {".2em", ".3em", ".2em"};
  std::vector<Block> blocks;
  for (int sextant = 0; sextant < 6; ++sextant)
    if ((sextants >> sextant & 1) != 0)
      blocks.push_back({"calc(1ch/3)", kHeight[sextant / 2],
                        sextant % 2 == 0 ? "calc(1ch/12)" : "calc(7ch/12)", kTop[sextant / 2]});
  return blocks;
}

void AppendClass(std::string& out, int pattern) {
  const int sextants = pattern & 63;
  out += (pattern & 64) != 0 ? 's' : 'c';
  if (sextants >= 10) out += static_cast<char>('0' + sextants / 10);
  out += static_cast<char>('0' + sextants % 10);
}

std::string RuleOf(int pattern) {
  const std::vector<Block> blocks =
      (pattern & 64) != 0 ? SeparatedBlocks(pattern & 63) : ContiguousBlocks(pattern & 63);
  std::string images, sizes, positions;
  for (const Block& block : blocks) {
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
