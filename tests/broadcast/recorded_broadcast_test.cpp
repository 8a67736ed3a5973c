#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

#include "broadcast/page_decoder.h"
#include "grouped_pages.h"
#include "source/open_source.h"
#include "support/recorded_data_test.h"

namespace {

using RecordedBroadcast = support::RecordedDataTest;

// One pass over a recording, or over a generated service's whole turn of pages.
broadcast::PageDecoder DecodeOnePass(source::PacketSource& source,
                                     std::chrono::nanoseconds length) {
  broadcast::PageDecoder decoder;
  for (;;) {
    const teletext::Packet packet = source.Next();
    const auto cycle = length.count() > 0 ? length : source.CycleLength();
    if (cycle != source::kCycleNotYetKnown && packet.at >= cycle) break;
    decoder.Feed(packet);
  }
  decoder.Finish();
  return decoder;
}

// Subpages by page, the pages whose X/26 the decoder read, and those of them whose triplets place
// characters (a column address, a character mode).
struct Seen {
  std::map<int, std::set<int>> subcodes;
  std::set<int> enhanced;
  std::set<int> placingCharacters;
};

Seen SeenIn(const broadcast::PageDecoder& decoder) {
  Seen seen;
  for (const auto& [key, cached] : decoder.Cache().Pages()) {
    seen.subcodes[key.page].insert(key.subcode);
    const auto& triplets = cached.latest.enhancements;
    if (!triplets.empty()) seen.enhanced.insert(key.page);
    if (std::any_of(triplets.begin(), triplets.end(),
                    [](const auto& t) { return t.address < 40 && t.mode >= 0x0F; }))
      seen.placingCharacters.insert(key.page);
  }
  return seen;
}

// The French service as its recording's description lists it.
std::map<int, int> FrenchSubpageCounts() {
  std::map<int, int> pages;
  auto range = [&](int from, int to) {
    for (int page = from; page <= to; ++page) pages[page] = 1;
  };
  range(0x100, 0x102);
  range(0x400, 0x436);
  range(0x480, 0x488);
  range(0x499, 0x537);
  range(0x560, 0x567);
  // Its 5FF is the time filler, no page.
  for (int page : {0x152, 0x199, 0x888, 0x889, 0x1F0, 0x1F1, 0x1F2}) pages[page] = 1;
  // Decimal pages only: drop the hexadecimal numbers the ranges went through.
  for (auto it = pages.begin(); it != pages.end();) {
    const int units = it->first & 0x0F, tens = it->first >> 4 & 0x0F;
    const bool hexadecimal = units > 9 || tens > 9;
    const bool listedHex = it->first >= 0x1F0 && it->first <= 0x1F2;
    it = hexadecimal && !listedHex ? pages.erase(it) : std::next(it);
  }
  pages.erase(0x405);
  pages.erase(0x505);
  for (int page : {0x102, 0x484, 0x561, 0x563, 0x565, 0x567}) pages[page] = 2;
  pages[0x562] = 3;
  return pages;
}

TEST_F(RecordedBroadcast, FrenchServiceHasEveryPageAndSubpageInT42AndTs) {
  const auto expected = FrenchSubpageCounts();
  ASSERT_EQ(expected.size(), 101u);
  for (const char* file : {"t42/arte-tnt-fr.t42", "ts/tsduck-test-012-arte-fr.ts"}) {
    auto opened = source::OpenSource(DataDir() / file);
    ASSERT_TRUE(opened.source) << opened.error;
    const Seen seen = SeenIn(DecodeOnePass(*opened.source, {}));
    std::map<int, int> counts;
    for (const auto& [page, subcodes] : seen.subcodes)
      counts[page] = static_cast<int>(subcodes.size());
    EXPECT_EQ(counts, expected) << file;
    // 73 pages carry X/26, 70 of them placing characters; the description's 69 counts the pages
    // where a cell comes out different.
    EXPECT_EQ(seen.enhanced.size(), 73u) << file;
    EXPECT_EQ(seen.placingCharacters.size(), 70u) << file;
  }
}

TEST_F(RecordedBroadcast, FrenchTransmissionsHoldTheRowsOfTheirPage) {
  auto opened = source::OpenSource(DataDir() / "t42/arte-tnt-fr.t42");
  ASSERT_TRUE(opened.source) << opened.error;
  std::vector<teletext::Packet> packets;
  for (;;) {
    const teletext::Packet packet = opened.source->Next();
    if (packet.at >= opened.source->CycleLength()) break;
    packets.push_back(packet);
  }
  const auto expected = broadcasttest::GroupByPage(packets);
  EXPECT_GT(expected.size(), 250u);
  EXPECT_EQ(broadcasttest::Decode(packets), expected);
}

TEST_F(RecordedBroadcast, TeefaxPagesAllComeThroughTheTtiSource) {
  auto opened = source::OpenSource(DataDir() / "tti/teefax");
  ASSERT_TRUE(opened.source) << opened.error;
  const auto lineup = opened.source->Lineup();
  ASSERT_TRUE(lineup);
  ASSERT_EQ(lineup->subcodes.at(0x100).size(), 8u);
  Seen seen = SeenIn(DecodeOnePass(*opened.source, lineup->wholeTurn * 2));
  for (const auto& [page, subcodes] : lineup->subcodes)
    EXPECT_EQ(seen.subcodes[page], std::set<int>(subcodes.begin(), subcodes.end()))
        << std::hex << page;
  EXPECT_EQ(seen.subcodes.size(), lineup->subcodes.size());
}

}  // namespace
