// Watching a page live on the emulated chip fed by the demo service, on a manual clock.
#include "decoder/live_view.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "board.h"
#include "decoder/registers.h"
#include "support/bus_bit_counter.h"
#include "support/demo_service_on.h"
#include "teletext/demo_service.h"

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
  Board board{teletext::MakeDemoService([this] {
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
  EXPECT_EQ(b.live.SubcodesSeen(), (std::set<int>{1, 2, 3}));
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
  EXPECT_EQ(b.live.SubcodesSeen(), (std::set<int>{1, 2, 3})) << "the same page keeps its list";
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
