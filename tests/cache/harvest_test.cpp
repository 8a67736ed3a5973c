// What the engine keeps of the pages it harvests: every subpage, and a new version only when a
// page's text changed.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <set>
#include <sstream>
#include <string>

#include "engine_run.h"
#include "source/demo_pages.h"
#include "source/open_source.h"
#include "support/demo_service_on.h"
#include "support/recorded_data_test.h"
#include "teletext/page_number.h"
#include "teletext/t42_packet.h"

namespace {

using cache::PageKey;
using cachetest::EngineRun;
using namespace std::chrono_literals;

std::string CachedRow(const cache::CachedPage& page, int row) {
  return std::string(page.image.rows.begin() + row * 40, page.image.rows.begin() + row * 40 + 40);
}

std::string Padded(std::string text) {
  text.resize(40, ' ');
  return text;
}

TEST(DemoHarvest, EverySubpageOfEveryPageEndsUpCachedWithItsText) {
  EngineRun run(support::DemoServiceStill());
  std::set<PageKey> expected;
  const auto pages = source::DemoPages();
  for (const auto& page : pages) {
    const int number = teletext::HeaderPage(page.number);
    const int count = static_cast<int>(page.subpages.size());
    for (int i = 0; i < count; ++i) expected.insert({number, count > 1 ? i + 1 : 0});
  }
  const auto mapComplete = [&] { return run.engine.Map().Entries().size() == expected.size(); };
  const auto allCached = [&] { return run.engine.Cache().Pages().size() == expected.size(); };
  constexpr auto kCycle = 24s;  // the demo's carousel, about
  ASSERT_TRUE(run.RunUntil(mapComplete, 10 * kCycle));
  const auto mapTime = run.board.clock.Now();
  ASSERT_TRUE(run.RunUntil(allCached, 20 * kCycle));
  const auto cacheTime = run.board.clock.Now();
  std::cout << "Demo service: " << expected.size() << " pages and subpages, map complete after "
            << std::chrono::duration<double>(mapTime) / kCycle << " cycles, all cached after "
            << std::chrono::duration<double>(cacheTime) / kCycle << " cycles, "
            << static_cast<double>(run.engine.BusBytes()) / static_cast<double>(expected.size())
            << " bus bytes per page cached (one capture: 965)\n";

  for (const auto& [key, cached] : run.engine.Cache().Pages())
    EXPECT_TRUE(expected.count(key)) << std::hex << key.page << "/" << key.subcode;
  for (const auto& page : pages) {
    if (page.number != 102) continue;
    ASSERT_GT(page.subpages.size(), 1u);
    for (std::size_t i = 0; i < page.subpages.size(); ++i) {
      const cache::CachedPage* cached = run.engine.Cache().Find({0x102, static_cast<int>(i) + 1});
      ASSERT_NE(cached, nullptr) << "subpage " << i + 1;
      for (int row = 1; row <= 23; ++row)
        EXPECT_EQ(CachedRow(*cached, row), Padded(page.subpages[i][row]))
            << "subpage " << i + 1 << " row " << row;
    }
  }
}

// The subpages a folder of TTI files carries, read from its PN and SC lines: page "mpp" and
// subpage number, the subcode in SC when given.
std::set<PageKey> TtiSubpages(const std::filesystem::path& folder) {
  std::set<PageKey> keys;
  for (const auto& file : std::filesystem::directory_iterator(folder)) {
    if (file.path().extension() != ".tti") continue;
    std::ifstream in(file.path());
    std::string line;
    std::optional<PageKey> pending;
    while (std::getline(in, line)) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      if (line.starts_with("PN,")) {
        if (pending) keys.insert(*pending);
        const std::string digits = line.substr(3);
        pending = PageKey{std::stoi(digits.substr(0, 3), nullptr, 16),
                          std::stoi(digits.substr(3, 2), nullptr, 16)};
      } else if (line.starts_with("SC,") && pending) {
        pending->subcode = std::stoi(line.substr(3), nullptr, 16);
      }
    }
    if (pending) keys.insert(*pending);
  }
  return keys;
}

class TeefaxHarvest : public support::RecordedDataTest {};

TEST_F(TeefaxHarvest, EveryRotatingSubpageEndsUpCached) {
  const auto folder = DataDir() / "tti/teefax";
  const std::set<PageKey> expected = TtiSubpages(folder);
  ASSERT_GT(expected.size(), 20u);
  source::OpenedSource opened = source::OpenSource(folder);
  ASSERT_TRUE(opened.source) << opened.error;
  EngineRun run(std::move(opened.source));
  const auto cachedKeys = [&] {
    std::set<PageKey> keys;
    for (const auto& [key, page] : run.engine.Cache().Pages()) keys.insert(key);
    return keys;
  };
  // Page 100 shows each of its eight subpages for eight seconds: 64 s round.
  EXPECT_TRUE(run.RunUntil([&] { return cachedKeys() == expected; }, 300s))
      << "cached " << cachedKeys().size() << " of " << expected.size();
  std::cout << "Teefax: " << expected.size() << " pages and subpages, all cached after "
            << std::chrono::duration<double>(run.board.clock.Now()).count() << " s, "
            << static_cast<double>(run.engine.BusBytes()) / static_cast<double>(expected.size())
            << " bus bytes per page cached\n";
}

TEST_F(TeefaxHarvest, KnowsTheServiceOnlyOnceItsMapHoldsEveryPage) {
  const auto folder = DataDir() / "tti/teefax";
  std::set<int> expected;
  for (const PageKey& key : TtiSubpages(folder)) expected.insert(key.page);
  source::OpenedSource opened = source::OpenSource(folder);
  ASSERT_TRUE(opened.source) << opened.error;
  EngineRun run(std::move(opened.source));
  ASSERT_TRUE(run.RunUntil([&] { return run.engine.KnowsService(); }, 300s));
  std::set<int> mapped;
  for (const auto& [key, entry] : run.engine.Map().Entries()) mapped.insert(key.page);
  EXPECT_EQ(mapped, expected);
}

// Page 150 between time-filling headers, one transmission a second, each header with its own
// clock: the header changes every time, the text only when told.
std::unique_ptr<source::PacketSource> PageLoop(const std::string& text) {
  std::vector<teletext::Packet> packets;
  for (int second = 0; second < 2; ++second) {
    const std::string clock = "12:00:0" + std::to_string(second);
    packets.push_back(teletext::MakeHeader({.magazine = 1, .page = 0x50},
                                           "ESSAI   150 " + std::string(12, ' ') + clock));
    packets.push_back(teletext::MakeRow(1, 1, text));
    packets.push_back(teletext::MakeRow(1, 2, "second row"));
    packets.push_back(teletext::MakeHeader({.magazine = 1, .page = 0xFF}, "ESSAI"));
    for (int pad = 0; pad < 6; ++pad)
      packets.push_back(teletext::MakeHeader({.magazine = 1, .page = 0xFF}, "ESSAI"));
  }
  return chiptest::Loop(std::move(packets), 100ms);
}

TEST(PageVersions, ARetransmissionCountsAReceptionAndAChangedTextMakesANewVersion) {
  EngineRun run(PageLoop("first text"));
  const PageKey key{0x150, 0};
  ASSERT_TRUE(run.RunUntil([&] { return run.engine.Cache().Find(key); }, 10s));
  run.RunUntil([] { return false; }, 20s);
  const cache::CachedPage* page = run.engine.Cache().Find(key);
  EXPECT_EQ(page->version, 1);
  EXPECT_GT(page->receptions, 3);
  EXPECT_EQ(CachedRow(*page, 1), Padded("first text"));

  const auto changedAt = run.board.clock.Now();
  run.board.driver.ChangeSource(PageLoop("changed text"));
  ASSERT_TRUE(run.RunUntil([&] { return page->version == 2; }, 10s));
  EXPECT_EQ(CachedRow(*page, 1), Padded("changed text"));
  EXPECT_EQ(CachedRow(*page, 2), Padded("second row"));
  EXPECT_GE(page->arrived, changedAt);
  run.RunUntil([] { return false; }, 20s);
  EXPECT_EQ(page->version, 2);
}

}  // namespace
