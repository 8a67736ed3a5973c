// The engine on the French recording: the service map and the cache against an independent
// reading of the same packets.
#include <gtest/gtest.h>

#include <algorithm>
#include <iostream>
#include <set>

#include "engine_run.h"
#include "french_service.h"
#include "source/open_source.h"

namespace {

using cache::PageKey;
using cachetest::EngineRun;
using cachetest::FrenchServiceTest;
using support::TextRows;

TEST_F(FrenchServiceTest, MapsAndCachesExactlyThePagesTheRecordingCarries) {
  source::OpenedSource opened = source::OpenSource(path_);
  ASSERT_TRUE(opened.source) << opened.error;
  EngineRun run(std::move(opened.source));

  std::set<PageKey> expected;
  for (const auto& page : pages_) expected.insert({page.number, page.subcode});
  const auto mapKeys = [&] {
    std::set<PageKey> keys;
    for (const auto& [key, entry] : run.engine.Map().Entries()) keys.insert(key);
    return keys;
  };
  const auto allCached = [&] {
    return std::all_of(expected.begin(), expected.end(),
                       [&](const PageKey& key) { return run.engine.Cache().Find(key); });
  };

  ASSERT_TRUE(run.RunUntil([&] { return mapKeys() == expected; }, 20 * cycle_))
      << "map has " << mapKeys().size() << " of " << expected.size();
  const double mapCycles = static_cast<double>(run.board.clock.Now().count()) / cycle_.count();
  ASSERT_TRUE(run.RunUntil(allCached, 40 * cycle_))
      << "cached " << run.engine.Cache().Pages().size() << " of " << expected.size();
  const double cacheCycles = static_cast<double>(run.board.clock.Now().count()) / cycle_.count();
  const double bytesPerPage =
      static_cast<double>(run.engine.BusBytes()) / static_cast<double>(expected.size());
  std::cout << "French recording: " << expected.size() << " pages and subpages, map complete after "
            << mapCycles << " cycles, all cached after " << cacheCycles << " cycles, "
            << bytesPerPage << " bus bytes per page cached (one capture: 965)\n";

  // Nothing the recording lacks has come in while the cache filled.
  EXPECT_EQ(mapKeys(), expected);
  for (const auto& page : pages_) {
    const PageKey key{page.number, page.subcode};
    SCOPED_TRACE(testing::Message() << std::hex << page.number << "/" << page.subcode);
    EXPECT_EQ(run.engine.Map().Find(key)->nationalOption, page.nationalOption);
    const cache::CachedPage* cached = run.engine.Cache().Find(key);
    ASSERT_NE(cached, nullptr);
    // Rows 1-23: row 0 keeps the chip's own columns 0-7.
    EXPECT_TRUE(
        texts_[std::pair(key.page, key.subcode)].contains(TextRows(cached->image.rows.data())));
  }
}

// Once the engine says it knows the service, + and - in the window step through its map's pages
// alone: none of the recording's may be missing then.
TEST_F(FrenchServiceTest, KnowsTheServiceOnlyOnceItsMapHoldsEveryPage) {
  source::OpenedSource opened = source::OpenSource(path_);
  ASSERT_TRUE(opened.source) << opened.error;
  EngineRun run(std::move(opened.source));
  ASSERT_TRUE(run.RunUntil([&] { return run.engine.KnowsService(); }, 20 * cycle_));
  std::set<int> expected, mapped;
  for (const auto& page : pages_) expected.insert(page.number);
  for (const auto& [key, entry] : run.engine.Map().Entries()) mapped.insert(key.page);
  EXPECT_EQ(mapped, expected);
  // From a page the service lacks, or one it carries, to the next one it does.
  EXPECT_EQ(run.engine.Map().NeighbourPage(0x437, 1), *expected.upper_bound(0x437));
  EXPECT_EQ(run.engine.Map().NeighbourPage(*expected.begin(), -1), *expected.rbegin());
}

}  // namespace
