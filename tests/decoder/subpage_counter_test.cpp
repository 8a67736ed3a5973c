// The subpage counter of the live window's title, as a television reads it.
#include "decoder/subpage_counter.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

struct CounterCase {
  const char* name;
  int shown;
  std::set<int> known;
  std::string counter;
};

void PrintTo(const CounterCase& c, std::ostream* os) {
  *os << c.name;
}

class SubpageCounterTest : public testing::TestWithParam<CounterCase> {};

TEST_P(SubpageCounterTest, Reads) {
  EXPECT_EQ(decoder::SubpageCounter(GetParam().shown, GetParam().known), GetParam().counter);
}

INSTANTIATE_TEST_SUITE_P(
    Counters, SubpageCounterTest,
    testing::Values(CounterCase{"SecondOfThree", 0x0002, {1, 2, 3}, "2/3"},
                    CounterCase{"TheShownOneIsKnownToo", 0x0002, {1}, "2/2"},
                    CounterCase{"JoinedAtTheFifthNeverFiveOfOne", 0x0005, {}, "5/5"},
                    CounterCase{"FewerKnownThanItsNumber", 0x0005, {1, 5}, "5/5"},
                    CounterCase{"NumbersBelowTheHighestKnownCount", 0x0001, {1, 3}, "1/3"},
                    CounterCase{"DecimalDigitsAsTheHeaderSendsThem", 0x0012, {0x0011}, "12/12"},
                    CounterCase{"MoreKnownThanItsNumber", 0x0001, {1, 2, 3, 4}, "1/4"},
                    CounterCase{"OnlyOneNumberedSubpage", 0x0001, {}, "1/1"},
                    CounterCase{"APageWithoutSubpages", 0x0000, {}, ""},
                    CounterCase{"ALoneTimeCode", 0x3F7F, {0x3F7F}, ""},
                    CounterCase{"TimeCodesGoByRank", 0x1430, {0x0915, 0x1430, 0x2000}, "2/3"},
                    CounterCase{"HexadecimalDigitsNumberNothing", 0x001A, {0x001A, 0x001B}, "1/2"},
                    CounterCase{"ARankAmongNumberedOnes", 0x0000, {1, 2}, "1/3"}),
    [](const auto& param) { return std::string(param.param.name); });

}  // namespace
