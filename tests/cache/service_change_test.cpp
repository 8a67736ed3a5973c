// A board retuned to another broadcast: the headers' service name tells, and the map and cache
// start again, while a service whose date changes keeps them.
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>

#include "cache/service_watch.h"
#include "engine_run.h"
#include "source/open_source.h"
#include "support/recorded_data_test.h"
#include "support/small_service.h"

namespace {

using cache::PageKey;
using cachetest::EngineRun;
using namespace std::chrono_literals;

cache::HeaderName NameOf(const std::string& text) {
  cache::HeaderName name{};
  name.fill(' ');
  for (std::size_t at = 0; at < text.size() && at < name.size(); ++at)
    name[at] = static_cast<std::uint8_t>(text[at]);
  return name;
}

struct NameCase {
  const char* name;
  const char* before;
  const char* after;
  bool same;
};

TEST(ServiceName, OnlyAnotherNameMakesAnotherService) {
  const NameCase cases[] = {
      {"the clock's minute",
       "100\x01"
       "ARTE-TNT\x07"
       "Lun 23/09 \x03",
       "101\x01"
       "ARTE-TNT\x07"
       "Lun 23/09 \x03",
       true},
      {"a hexadecimal page",
       "100\x01"
       "ARTE-TNT\x07"
       "Lun 23/09 \x03",
       "1F0\x01"
       "ARTE-TNT\x07"
       "Lun 23/09 \x03",
       true},
      {"the day at midnight",
       "100\x01"
       "ARTE-TNT\x07"
       "Lun 23/09 \x03",
       "100\x01"
       "ARTE-TNT\x07"
       "Mar 24/09 \x03",
       true},
      {"day and month at a month's end", "100 CEEFAX 1 Mon 30 Sep ", "100 CEEFAX 1 Tue 01 Oct ",
       true},
      {"another channel",
       "100\x01"
       "ARTE-TNT\x07"
       "Lun 23/09 \x03",
       "100\x06"
       "TTI\x07"
       "   23/09/24    \x03",
       false},
      {"another name in the same template", "100 ARD-Text  Mo 23.09.24",
       "100 ZDFtext   Mo 23.09.24", false},
      {"a header without letters",
       "100\x01"
       "ARTE-TNT\x07"
       "Lun 23/09 \x03",
       "100  23/09/24  ", true},
  };
  for (const NameCase& c : cases)
    EXPECT_EQ(cache::SameServiceName(NameOf(c.before), NameOf(c.after)), c.same) << c.name;
}

// 23:59:00 on a Monday, plus the board's time (the run is read only once it plays).
source::WallClock BeforeMidnight(const EngineRun* run) {
  const auto monday = std::chrono::system_clock::from_time_t(1727135940);  // 2024-09-23 23:59 UTC
  return [run, monday] {
    return monday +
           std::chrono::duration_cast<std::chrono::system_clock::duration>(run->board.clock.Now());
  };
}

std::optional<std::string> CachedText(const EngineRun& run, int page) {
  const cache::CachedPage* cached = run.engine.Cache().Find({page, 0});
  if (!cached) return std::nullopt;
  return std::string(cached->image.rows.begin() + 40, cached->image.rows.begin() + 48);
}

class ServiceChange : public testing::Test {
 protected:
  // Two services alike in everything but their name: 433 in both, 101 only in the first.
  std::unique_ptr<source::PacketSource> First() {
    return support::SmallService({{0x100, "INDEX A"}, {0x101, "ONLY A"}, {0x433, "FRENCH A"}},
                                 "%%#\x06Premiere\x07%%a %d/%m\x03%H:%M:%S", BeforeMidnight(&run),
                                 support::kBroadcastPaceSpacing);
  }
  std::unique_ptr<source::PacketSource> Second() {
    return support::SmallService({{0x100, "INDEX B"}, {0x433, "TEEFAX B"}},
                                 "%%#\x06Teefax\x07   %%a %d/%m\x03%H:%M:%S", BeforeMidnight(&run),
                                 support::kBroadcastPaceSpacing);
  }
  bool Cached(int page) const { return run.engine.Cache().Find({page, 0}) != nullptr; }

  EngineRun run{First(), {.newServiceOnNewName = true}};
};

TEST_F(ServiceChange, AnotherNameInTheHeadersStartsANewMapAndCache) {
  ASSERT_TRUE(run.RunUntil([&] { return Cached(0x101) && Cached(0x433); }, 60s));
  run.board.driver.ChangeSource(Second());
  ASSERT_TRUE(run.RunUntil([&] { return CachedText(run, 0x433) == "TEEFAX B"; }, 60s));
  EXPECT_FALSE(run.engine.Map().Find({0x101, 0})) << "a page of the first service in the map";
  EXPECT_FALSE(Cached(0x101));
  for (const auto& [key, cached] : run.engine.Cache().Pages()) {
    const std::string row1(cached.image.rows.begin() + 40, cached.image.rows.begin() + 80);
    EXPECT_EQ(row1.find(" A"), std::string::npos) << "from the first service: " << row1;
  }
}

// + and - step through the map's pages once the engine knows the service: a new service must
// be learnt again before they do.
TEST_F(ServiceChange, ANewServiceIsNotKnownUntilItsMapSettles) {
  ASSERT_TRUE(run.RunUntil([&] { return run.engine.KnowsService(); }, 300s));
  run.board.driver.ChangeSource(Second());
  run.engine.StartNewService();
  EXPECT_FALSE(run.engine.KnowsService());
  EXPECT_TRUE(run.RunUntil([&] { return run.engine.KnowsService(); }, 300s));
  EXPECT_FALSE(run.engine.Map().Find({0x101, 0}));
}

TEST_F(ServiceChange, MidnightKeepsTheMapAndCache) {
  ASSERT_TRUE(run.RunUntil([&] { return Cached(0x101) && Cached(0x433); }, 50s));
  const cache::Time firstSeen = run.engine.Map().Find({0x101, 0})->firstSeen;
  run.RunUntil([] { return false; }, 120s);  // past midnight: "Lun" becomes "Mar"
  ASSERT_NE(run.engine.Map().Find({0x101, 0}), nullptr);
  EXPECT_EQ(run.engine.Map().Find({0x101, 0})->firstSeen, firstSeen);
  EXPECT_TRUE(Cached(0x101));
}

class RecordedServiceChange : public support::RecordedDataTest {};

TEST_F(RecordedServiceChange, ABroadcastKeepsItsMapWhileItPlays) {
  for (const char* recording : {"ts/tsduck-test-012-arte-fr.ts", "ts/tsduck-test-143-swedish.ts"}) {
    SCOPED_TRACE(recording);
    source::OpenedSource opened = source::OpenSource(DataDir() / recording);
    ASSERT_TRUE(opened.source) << opened.error;
    EngineRun run(std::move(opened.source), {.newServiceOnNewName = true});
    std::optional<std::pair<PageKey, cache::Time>> first;
    run.RunUntil([&] { return false; }, 120s);
    for (const auto& [key, entry] : run.engine.Map().Entries())
      if (!first || entry.firstSeen < first->second) first = {key, entry.firstSeen};
    ASSERT_TRUE(first);
    EXPECT_LT(first->second, 30s) << "the map started again at " << first->second.count() << " ns";
  }
}

}  // namespace
