// The page + and - go to in live viewing once the harvest knows the service: the next one its map
// has seen that a number typed can reach.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "cache/service_map.h"

namespace {

struct NeighbourCase {
  const char* name;
  std::vector<int> pages;  // seen, 0x100-0x8FF
  int from;
  int step;
  std::optional<int> expected;
};

void PrintTo(const NeighbourCase& c, std::ostream* os) {
  *os << c.name;
}

class NeighbourPageTest : public testing::TestWithParam<NeighbourCase> {};

TEST_P(NeighbourPageTest, Steps) {
  cache::ServiceMap map;
  std::chrono::seconds at(0);
  for (const int page : GetParam().pages) {
    // Two subpages each, so that a page is not counted twice.
    for (const int subcode : {1, 2})
      map.Record({.key = {page, subcode}}, at += std::chrono::seconds(1));
  }
  EXPECT_EQ(map.NeighbourPage(GetParam().from, GetParam().step), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Pages, NeighbourPageTest,
    testing::Values(
        NeighbourCase{"NextAfterACarriedPage", {0x100, 0x102, 0x200}, 0x102, 1, 0x200},
        NeighbourCase{"NextAfterAMissingPage", {0x100, 0x436, 0x480}, 0x437, 1, 0x480},
        NeighbourCase{"PreviousBeforeAMissingPage", {0x100, 0x436, 0x480}, 0x479, -1, 0x436},
        NeighbourCase{"RoundFromTheLastToTheFirst", {0x100, 0x888}, 0x888, 1, 0x100},
        NeighbourCase{"RoundFromTheFirstToTheLast", {0x100, 0x888}, 0x100, -1, 0x888},
        NeighbourCase{"PagesWithHexadecimalDigitsAreSkipped",
                      {0x100, 0x1A0, 0x1FE, 0x3F0, 0x400},
                      0x100,
                      1,
                      0x400},
        NeighbourCase{"ALonePageIsItsOwnNeighbour", {0x300}, 0x300, -1, 0x300},
        NeighbourCase{"NothingWhenOnlyHexadecimalPagesWereSeen", {0x1AB}, 0x100, 1, std::nullopt}),
    [](const auto& param) { return std::string(param.param.name); });

}  // namespace
