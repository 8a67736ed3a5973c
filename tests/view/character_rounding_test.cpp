// Character rounding held to the rule as the SAA5050 data sheet gives it: where two dots of
// neighbouring rows touch only at a corner, a half dot fills each dark corner, on the half line
// of each row next to the other; nothing else changes.
#include "view/character_rounding.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace view {
namespace {

// A row drawn as twelve characters, '#' lit.
std::uint16_t Row(const std::string& pixels) {
  std::uint16_t row = 0;
  for (std::size_t x = 0; x < pixels.size(); ++x)
    if (pixels[x] == '#') row |= static_cast<std::uint16_t>(1u << x);
  return row;
}

std::string Drawn(std::uint16_t row) {
  std::string pixels;
  for (int x = 0; x < kCellWidth; ++x) pixels += (row >> x & 1u) ? '#' : '.';
  return pixels;
}

struct RoundingCase {
  const char* name;
  std::vector<std::string> rows;      // pattern rows from the top; the rest dark
  std::string above, below;           // the rows outside the cell
  std::vector<std::string> expected;  // half lines from the top, two a row; the rest as rows
};

// The first half line that differs from the expected one, named.
std::optional<std::string> FirstWrongHalfLine(const RoundingCase& c) {
  Glyph glyph{};
  for (std::size_t r = 0; r < c.rows.size(); ++r) glyph[r] = Row(c.rows[r]);
  const RoundedGlyph rounded = RoundCharacter(glyph, Row(c.above), Row(c.below));
  for (int line = 0; line < kHalfLines; ++line) {
    const std::size_t at = static_cast<std::size_t>(line);
    const std::string expected =
        at < c.expected.size() ? c.expected[at] : Drawn(glyph[static_cast<std::size_t>(line / 2)]);
    if (Drawn(rounded[at]) != expected)
      return "half line " + std::to_string(line) + ": " + Drawn(rounded[at]) + " instead of " +
             expected;
  }
  return std::nullopt;
}

TEST(CharacterRounding, FillsTheCornersOfDiagonalsOnly) {
  const std::vector<RoundingCase> cases = {
      {"a stroke going down to the right",
       {"..##........", "....##......"},
       "",
       "",
       {"..##........", "..###.......", "...###......", "....##......"}},
      {"a stroke going down to the left",
       {"....##......", "..##........"},
       "",
       "",
       {"....##......", "...###......", "..###.......", "..##........"}},
      {"both diagonals of a cross",
       {"..##..##....", "....##......", "..##..##...."},
       "",
       "",
       {"..##..##....", "..######....", "...####.....", "...####.....", "..######....",
        "..##..##...."}},
      {"a vertical stroke", {"..##........", "..##........", "..##........"}, "", "", {}},
      {"a corner joined along a side", {"..##........", "..####......"}, "", "", {}},
      {"dots apart by a dark pixel", {"..##........", ".....##....."}, "", "", {}},
      {"a single dot", {"", "", "....##......"}, "", "", {}},
      {"the cell's last row alone",
       {"", "", "", "", "", "", "", "", "", "..##........"},
       "",
       "",
       {}},
      {"half a double-height character, the half below",
       {"", "", "", "", "", "", "", "", "", "..##........"},
       "",
       "....##......",
       {"",
        "",
        "",
        "",
        "",
        "",
        "",
        "",
        "",
        "",
        "",
        "",
        "",
        "",
        "",
        "",
        "",
        "",
        "..##........",
        "..###......."}},
      {"half a double-height character, the half above",
       {"....##......"},
       "..##........",
       "",
       {"...###......", "....##......"}},
  };
  for (const RoundingCase& c : cases) {
    RoundingCase filled = c;
    // Empty strings in the table stand for dark rows.
    for (std::string& row : filled.rows)
      if (row.empty()) row = std::string(kCellWidth, '.');
    for (std::string& line : filled.expected)
      if (line.empty()) line = std::string(kCellWidth, '.');
    EXPECT_EQ(FirstWrongHalfLine(filled), std::nullopt) << c.name;
  }
}

}  // namespace
}  // namespace view
