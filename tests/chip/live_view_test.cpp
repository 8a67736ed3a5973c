// Watching a page live on the emulated chip fed by the demo service, on a manual clock.
#include "decoder/live_view.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "chip/faulty_bus.h"
#include "decoder/registers.h"
#include "source/demo_service.h"
#include "support/board.h"
#include "support/bus_bit_counter.h"
#include "support/demo_service_on.h"
#include "teletext/t42_packet.h"

namespace {

using chiptest::Board;
using decoder::LiveChange;
using std::chrono::milliseconds;
using std::chrono::seconds;

constexpr milliseconds kPollInterval(250);

std::string DisplayRow(const page::PageState& state, int row) {
  std::string text;
  for (int c = 0; c < page::kColumns; ++c)
    text += static_cast<char>(state.DisplayBuffer[page::kColumns * row + c] & 0x7F);
  return text;
}

// A board and a live view polled every 250 ms; the service's clock follows the board's.
struct LiveBoard {
  LiveBoard() { clock = &board.clock; }

  const chip::ManualClock* clock = nullptr;
  Board board{source::MakeDemoService([this] {
    const auto elapsed = clock ? clock->Now() : std::chrono::nanoseconds(0);
    return std::chrono::system_clock::from_time_t(1727119964) +
           std::chrono::duration_cast<std::chrono::system_clock::duration>(elapsed);
  })};
  decoder::LiveView live{board.decoder, board.state};

  decoder::LivePoll Poll() {
    board.At(board.clock.Now() + kPollInterval);
    return live.Poll();
  }
};

TEST(LiveView, RollsTheHeaderWhileLookingThenShowsThePageAtTheFirstPollAfterItArrived) {
  LiveBoard b;
  ASSERT_TRUE(b.live.Watch(300));
  std::set<std::string> numbersGoingBy;
  bool shown = false;
  for (int poll = 0; poll < 200 && !shown; ++poll) {
    const decoder::LivePoll result = b.Poll();
    ASSERT_FALSE(result.busFailed);
    if (result.change == LiveChange::kHeader) {
      EXPECT_EQ(b.board.state.DisplayBuffer[decoder::kArrivalColumn], decoder::kPageSearchMark);
      numbersGoingBy.insert(DisplayRow(b.board.state, 0).substr(8, 3));
    }
    if (result.change == LiveChange::kPage) {
      shown = true;
      EXPECT_EQ(DisplayRow(b.board.state, 0).substr(8, 3), "300");
      EXPECT_NE(DisplayRow(b.board.state, 1).find("MIRE"), std::string::npos);
    } else {
      EXPECT_FALSE(b.live.Arrived());
    }
  }
  ASSERT_TRUE(shown);
  EXPECT_GE(numbersGoingBy.size(), 5u) << "page numbers go by in the header";

  // Once its last rows are in, only the clock changes: the header row, never the page.
  for (int poll = 0; poll < 4; ++poll) b.Poll();
  const std::string rows = DisplayRow(b.board.state, 1) + DisplayRow(b.board.state, 5);
  int headers = 0;
  for (int poll = 0; poll < 16; ++poll) {
    const LiveChange change = b.Poll().change;
    EXPECT_NE(change, LiveChange::kPage);
    headers += change == LiveChange::kHeader;
  }
  EXPECT_GE(headers, 3) << "the clock runs";
  EXPECT_EQ(DisplayRow(b.board.state, 1) + DisplayRow(b.board.state, 5), rows);
}

TEST(LiveView, SubpagesRedrawAsTheyComeHoldStopsAndOneSubpageCanBeChosen) {
  LiveBoard b;
  ASSERT_TRUE(b.live.Watch(102));
  std::set<std::string> regions;
  for (int poll = 0; poll < 4 * 80; ++poll) {
    if (b.Poll().change == LiveChange::kPage) regions.insert(DisplayRow(b.board.state, 4));
  }
  EXPECT_EQ(b.live.SubpagesReceived(), (std::set<int>{1, 2, 3}));
  EXPECT_EQ(regions.size(), 3u);

  b.live.SetHeld(true);
  const std::string held = DisplayRow(b.board.state, 0) + DisplayRow(b.board.state, 4);
  for (int poll = 0; poll < 4 * 30; ++poll) EXPECT_EQ(b.Poll().change, LiveChange::kNothing);
  EXPECT_EQ(DisplayRow(b.board.state, 0) + DisplayRow(b.board.state, 4), held);

  ASSERT_TRUE(b.live.Watch(102, 0x0002));
  EXPECT_FALSE(b.live.Held());
  std::set<int> shown;
  for (int poll = 0; poll < 4 * 80; ++poll) {
    if (b.Poll().change == LiveChange::kPage) shown.insert(*b.live.Subcode());
  }
  EXPECT_EQ(shown, (std::set<int>{2}));
  EXPECT_EQ(b.live.SubpagesReceived(), (std::set<int>{1, 2, 3})) << "the same page keeps its list";
}

TEST(LiveView, ANewRequestIsNotTakenForThePageBeforeNorCountedWithIt) {
  LiveBoard b;
  ASSERT_TRUE(b.live.Watch(100));
  for (int poll = 0; poll < 4 * 40; ++poll) b.Poll();
  ASSERT_TRUE(b.live.Arrived());

  ASSERT_TRUE(b.live.Watch(102));
  // Polled before a header has come since the request: column 7 still marks page 100 found.
  EXPECT_NE(b.live.Poll().change, LiveChange::kPage);
  EXPECT_FALSE(b.live.Arrived());
  for (int poll = 0; poll < 4 * 80; ++poll) {
    if (b.Poll().change == LiveChange::kPage) {
      ASSERT_EQ(DisplayRow(b.board.state, 0).substr(8, 3), "102");
    }
  }
  EXPECT_EQ(b.live.SubpagesReceived(), (std::set<int>{1, 2, 3}));
}

// A page of two subpages whose second one also goes out with a subcode byte that cannot be
// corrected: the chip takes it, flagging that byte in row 25.
std::unique_ptr<source::PacketSource> TwoSubpagesAndADamagedHeader() {
  std::vector<teletext::Packet> packets;
  for (const int subpage : {1, 2, 2}) {
    teletext::Packet header =
        teletext::MakeHeader({.magazine = 1, .page = 0x50, .subcode = subpage}, "SOUS-PAGES");
    if (packets.size() > 40) header.bytes[4] ^= 0x0C;  // two bits of S1: detected, not corrected
    packets.push_back(header);
    packets.push_back(teletext::MakeRow(1, 1, "sous-page " + std::to_string(subpage)));
    for (int filler = 0; filler < 20; ++filler)
      packets.push_back(teletext::MakeHeader({.magazine = 8, .page = 0xFF}, "HORLOGE"));
  }
  return chiptest::Loop(std::move(packets), milliseconds(50));
}

TEST(LiveView, CountsOnlySubpagesReadWholeWithACleanSubcode) {
  Board board(TwoSubpagesAndADamagedHeader());
  decoder::LiveView live(board.decoder, board.state);
  ASSERT_TRUE(live.Watch(150));
  bool unreadableShown = false;
  for (int poll = 0; poll < 4 * 60; ++poll) {
    board.At(board.clock.Now() + kPollInterval);
    live.Poll();
    unreadableShown |= live.Arrived() && !live.Subcode();
  }
  EXPECT_TRUE(unreadableShown) << "the damaged transmission was shown, its subcode unknown";
  EXPECT_EQ(live.SubpagesReceived(), (std::set<int>{1, 2}));
}

TEST(LiveView, BitsFlippedOnTheBusCountNoSubpage) {
  Board board(support::DemoServiceStill());
  chip::BusFaults faults;
  faults.corrupt = 0.02;
  chip::FaultyBus bus(
      board.driver, faults, board.clock, [](std::chrono::nanoseconds) {}, 7);
  page::PageState state;
  decoder::Decoder decoder(bus, state);
  decoder::LiveView live(decoder, state);
  ASSERT_TRUE(live.Watch(102));
  for (int poll = 0; poll < 4 * 180; ++poll) {
    board.At(board.clock.Now() + kPollInterval);
    live.Poll();
  }
  ASSERT_GT(bus.counters().corruptedBytes, 100);
  EXPECT_EQ(live.SubpagesReceived(), (std::set<int>{1, 2, 3}));
}

TEST(LiveView, UsesAtMostATenthOfA100KilohertzBus) {
  Board board(support::DemoServiceStill());
  support::BusBitCounter counter(board.driver);
  page::PageState state;
  decoder::Decoder counted(counter, state);
  decoder::LiveView live(counted, state);
  live.Watch(102);
  constexpr int kSeconds = 120;
  for (int poll = 0; poll < kSeconds * 4; ++poll) {
    board.At(board.clock.Now() + kPollInterval);
    live.Poll();
  }
  EXPECT_TRUE(live.Arrived());
  EXPECT_LE(counter.Bits() / kSeconds, 10'000) << "bit times per second";
}

}  // namespace
