// A page's receptions merged byte by byte: noise outvoted, a changed text a new version.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "cache/page_cache.h"

namespace {

using cache::ChapterImage;
using namespace std::chrono_literals;

const cache::PageKey kKey{0x150, 0};

ChapterImage Text(const std::string& row2) {
  ChapterImage image;
  for (int row = 0; row < 24; ++row) {
    std::string text = row == 2 ? row2 : "row " + std::to_string(row) + " of the page";
    text.resize(40, ' ');
    std::copy(text.begin(), text.end(), image.rows.begin() + row * 40);
  }
  image.status = {0x0, 0x5, 0x0, 0x0, 0x0, 0x0, 0x0, 0x2, 0x1, 0x0};
  return image;
}

const ChapterImage kFirst = Text("news of the day");
const ChapterImage kChanged = Text("quite another story");

// The image with bits flipped in bytes of rows 0-23 (row, column, bits).
struct Flip {
  int row, column;
  std::uint8_t bits;
};
ChapterImage Flipped(ChapterImage image, const std::vector<Flip>& flips) {
  for (const Flip& f : flips) image.rows[f.row * 40 + f.column] ^= f.bits;
  return image;
}
ChapterImage WithStatus(ChapterImage image, int column, std::uint8_t byte) {
  image.status[column] = byte;
  return image;
}

// Seven bytes wrong in one row, and one in every other: as far as noise goes short of a change.
std::vector<Flip> HeavyNoise(int shift) {
  std::vector<Flip> flips;
  flips.reserve(7 + 20);
  for (int column = 0; column < 7; ++column) flips.push_back({3, column * 5 + shift, 0x04});
  for (int row = 4; row < 24; ++row) flips.push_back({row, (row + shift) % 40, 0x01});
  return flips;
}

struct Case {
  const char* name;
  std::vector<ChapterImage> receptions;
  std::vector<int> versions;  // after each reception
  ChapterImage kept;          // rows 1-23 and row 25's page bytes
  long long corrected;
};

class ReceptionMerge : public testing::TestWithParam<Case> {};

TEST_P(ReceptionMerge, KeepsWhatMostReceptionsReadAndCountsOnlyChangedTexts) {
  const Case& c = GetParam();
  cache::PageCache cache;
  std::vector<int> versions;
  cache::Time t{};
  for (const ChapterImage& reception : c.receptions) {
    cache.Store(kKey, reception, t += 1s);
    versions.push_back(cache.Find(kKey)->version);
  }
  const cache::CachedPage& page = *cache.Find(kKey);
  EXPECT_EQ(versions, c.versions);
  for (int row = 1; row < 24; ++row)
    EXPECT_EQ(
        std::string(page.image.rows.begin() + row * 40, page.image.rows.begin() + row * 40 + 40),
        std::string(c.kept.rows.begin() + row * 40, c.kept.rows.begin() + row * 40 + 40))
        << "row " << row;
  EXPECT_TRUE(
      std::equal(page.image.status.begin(), page.image.status.begin() + 8, c.kept.status.begin()));
  EXPECT_EQ(cache.CorrectedBytes(), c.corrected);
  EXPECT_EQ(page.receptions, static_cast<int>(c.receptions.size()));
  EXPECT_EQ(page.lastReceived, t);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ReceptionMerge,
    testing::Values(
        Case{"AByteWrongInTheLatestOfThreeIsOutvoted",
             {kFirst, kFirst, Flipped(kFirst, {{5, 3, 0x01}})},
             {1, 1, 1},
             kFirst,
             1},
        Case{"AByteWrongInTheSecondOfThreeIsOutvoted",
             {kFirst, Flipped(kFirst, {{5, 3, 0x01}}), kFirst},
             {1, 1, 1},
             kFirst,
             1},
        // Between two readings nothing tells which one is right: the one kept stands until a
        // third one settles it.
        Case{"AByteWrongInTheFirstOfThreeIsOutvoted",
             {Flipped(kFirst, {{5, 3, 0x01}}), kFirst, kFirst},
             {1, 1, 1},
             kFirst,
             1},
        Case{"ABitSevenSetLosesAgainstTheOtherReadingOfATie",
             {Flipped(kFirst, {{5, 3, 0x02}}), Flipped(kFirst, {{5, 3, 0x80}})},
             {1, 1},
             Flipped(kFirst, {{5, 3, 0x02}}),
             1},
        Case{"ABitSevenSetAloneIsBitSevenFlipped",
             {Flipped(kFirst, {{5, 3, 0x80}, {7, 0, 0x80}})},
             {1},
             kFirst,
             2},
        Case{"ARowTwentyFiveByteFlaggedLosesToTheOthers",
             {kFirst, WithStatus(kFirst, 3, 0x10), WithStatus(kFirst, 7, 0x12)},
             {1, 1, 1},
             kFirst,
             2},
        Case{"ARowTwentyFiveByteIsVotedToo",
             {kFirst, WithStatus(kFirst, 7, 0x3), kFirst},
             {1, 1, 1},
             kFirst,
             1},
        Case{"ANewTextIsANewVersionAtOnceNotOutvotedByTheOldOne",
             {kFirst, kFirst, kFirst, kFirst, kChanged},
             {1, 1, 1, 1, 2},
             kChanged,
             0},
        Case{"ANoisyNewTextIsANewVersionAtOnceAndIsMergedAfterwards",
             {kFirst, kFirst, Flipped(kChanged, {{9, 9, 0x08}}), kChanged, kChanged},
             {1, 1, 2, 2, 2},
             kChanged,
             1},
        Case{"TheOldTextAgainIsANewVersionToo", {kFirst, kChanged, kFirst}, {1, 2, 3}, kFirst, 0},
        Case{"NoiseAloneNeverMakesANewVersion",
             {kFirst, Flipped(kFirst, HeavyNoise(0)), Flipped(kFirst, HeavyNoise(1)), kFirst,
              Flipped(kFirst, HeavyNoise(2)), Flipped(kFirst, HeavyNoise(3)),
              Flipped(kFirst, HeavyNoise(4))},
             {1, 1, 1, 1, 1, 1, 1},
             kFirst,
             27 * 5},
        // A changed figure is not told from noise in one reading: it wins once most of the
        // receptions kept carry it, and is a new version then.
        Case{"ASmallChangeIsANewVersionOnceMostReceptionsCarryIt",
             {kFirst, kFirst, kFirst, kFirst, kFirst, Flipped(kFirst, {{6, 1, 0x01}}),
              Flipped(kFirst, {{6, 1, 0x01}}), Flipped(kFirst, {{6, 1, 0x01}}),
              Flipped(kFirst, {{6, 1, 0x01}})},
             {1, 1, 1, 1, 1, 1, 1, 2, 2},
             Flipped(kFirst, {{6, 1, 0x01}}),
             2}),
    [](const testing::TestParamInfo<Case>& param) { return param.param.name; });

TEST(ReceptionMergeTimes, AVersionArrivesWithItsFirstReceptionAndTheLatestReadingIsKeptAsRead) {
  cache::PageCache cache;
  const ChapterImage noisy = Flipped(kFirst, {{5, 3, 0x01}});
  EXPECT_TRUE(cache.Store(kKey, kFirst, 1s));
  EXPECT_FALSE(cache.Store(kKey, kFirst, 2s));
  EXPECT_FALSE(cache.Store(kKey, noisy, 3s));
  EXPECT_EQ(cache.Find(kKey)->arrived, 1s);
  EXPECT_EQ(cache.LatestReception(kKey)->rows, noisy.rows);
  EXPECT_TRUE(cache.Store(kKey, kChanged, 4s));
  EXPECT_EQ(cache.Find(kKey)->arrived, 4s);
  EXPECT_EQ(cache.LatestReception({0x151, 0}), nullptr);
}

TEST(ReceptionMergeHeader, RowZeroIsTheLatestReadingsHeader) {
  cache::PageCache cache;
  ChapterImage later = kFirst;
  later.rows[39] = '9';
  cache.Store(kKey, kFirst, 1s);
  cache.Store(kKey, kFirst, 2s);
  cache.Store(kKey, later, 3s);
  EXPECT_EQ(cache.Find(kKey)->image.rows[39], '9');
  EXPECT_EQ(cache.Find(kKey)->version, 1);
}

}  // namespace
