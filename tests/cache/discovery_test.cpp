// The engine on the French recording: the service map and the cache against an independent
// reading of the same packets.
#include <gtest/gtest.h>

#include <algorithm>
#include <iostream>
#include <map>
#include <set>

#include "engine_run.h"
#include "source/open_source.h"
#include "source/t42_reader.h"
#include "support/broadcast_pages.h"
#include "support/files.h"
#include "support/recorded_data_test.h"
#include "teletext/t42_packet.h"

namespace {

using cache::PageKey;
using cachetest::EngineRun;

const std::chrono::nanoseconds kSpacing = source::PacketSpacing(source::kDefaultPacketsPerSecond);

class FrenchServiceTest : public support::RecordedDataTest {
 protected:
  void SetUp() override {
    RecordedDataTest::SetUp();
    if (IsSkipped()) return;
    path_ = DataDir() / "t42/arte-tnt-fr.t42";
    const auto packets = source::ReadT42(support::ReadAll(path_), kSpacing);
    cycle_ = kSpacing * static_cast<std::int64_t>(packets.size());
    pages_ = support::AssemblePages(packets);
    // Live pages (subtitles, news) change between transmissions: the cache may hold any
    // transmission's text, so every version a decoder could have held at some header counts.
    for (std::size_t end = 1; end <= packets.size(); ++end) {
      if (end < packets.size() && !IsHeader(packets[end - 1])) continue;
      const std::vector<teletext::Packet> prefix(packets.begin(), packets.begin() + end);
      for (const auto& page : support::AssemblePages(prefix))
        versions_[{page.number, page.subcode}].insert(TextRows(page.bytes.data()));
    }
    // A decoder asked for a page just before it comes holds that one transmission alone, from
    // spaces. The recording plays in a loop, so the transmission its end cuts goes on with the
    // rows its start begins with.
    std::vector<teletext::Packet> looped = packets;
    looped.insert(looped.end(), packets.begin(), packets.end());
    for (std::size_t start = 0; start < packets.size(); ++start) {
      if (!IsHeader(looped[start])) continue;
      std::size_t end = start + 1;
      while (end < looped.size() && !IsHeader(looped[end])) ++end;
      if (end == looped.size()) continue;
      const std::vector<teletext::Packet> transmission(looped.begin() + start,
                                                       looped.begin() + end + 1);
      for (const auto& page : support::AssemblePages(transmission))
        versions_[{page.number, page.subcode}].insert(TextRows(page.bytes.data()));
    }
  }

  static bool IsHeader(const teletext::Packet& packet) {
    const auto address = teletext::DecodeAddress(packet);
    return address && address->row == 0;
  }

  static std::string TextRows(const std::uint8_t* rows) {
    return std::string(rows + 40, rows + 24 * 40);
  }

  std::filesystem::path path_;
  std::chrono::nanoseconds cycle_{};
  std::vector<support::BroadcastPage> pages_;
  std::map<PageKey, std::set<std::string>> versions_;
};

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
    EXPECT_TRUE(versions_[key].contains(TextRows(cached->image.rows.data())));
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
