// How the program's start-up (probe, initialise, request page 100, capture at once) finds a board
// switched on just now (cold) or on for a while with page 100 requested (warm).
#include <gtest/gtest.h>

#include <regex>

#include "decoder/registers.h"
#include "source/demo_service.h"
#include "support/board.h"
#include "teletext/french_text.h"
#include "teletext/t42_packet.h"

namespace {

using chip::BoardStart;
using chiptest::Board;
using chiptest::Page;
using chiptest::Row;
using std::chrono::milliseconds;
using teletext::MakeHeader;
using teletext::MakeRow;

constexpr milliseconds kSpacing{10};

Page StartUpCapture(Board& board) {
  board.decoder.RequestPage(100);
  return board.Capture();
}

std::string Rows(const Page& page) {
  return std::string(page.begin() + 40, page.end());
}

TEST(BoardStart, DemoServiceShowsTheIndexWithALiveClockWhenWarmAndNothingWhenCold) {
  const std::string title = teletext::FrenchText("TÉLÉ-DÉMO  Sommaire");
  const std::regex time("[0-2][0-9]:[0-5][0-9]:[0-5][0-9]");
  for (const BoardStart start : {BoardStart::kWarm, BoardStart::kCold}) {
    const bool warm = start == BoardStart::kWarm;
    SCOPED_TRACE(warm ? "warm" : "cold");
    Board board(source::MakeDemoService(), start);
    const Page page = StartUpCapture(board);
    EXPECT_EQ(page[decoder::kArrivalColumn], decoder::kPageFoundMark);
    EXPECT_EQ(Row(page, 0).substr(8, 3), warm ? "100" : "   ");
    EXPECT_EQ(std::regex_match(Row(page, 0).substr(32), time), warm) << Row(page, 0);
    EXPECT_EQ(Rows(page).find(title) != std::string::npos, warm);
    EXPECT_EQ(Rows(page) == std::string(23 * 40, ' '), !warm);
  }
}

// The program's own board is the warm one.
TEST(BoardStart, SteadyClockBoardIsWarmUnlessAskedCold) {
  for (const bool cold : {false, true}) {
    chip::EmulatedDriver driver(source::MakeDemoService(),
                                cold ? BoardStart::kCold : BoardStart::kWarm);
    page::PageState state;
    decoder::Decoder program(driver, state);
    ASSERT_TRUE(program.ProbeDecoder());
    program.InitialiseDecoder();
    program.RequestPage(100);
    ASSERT_TRUE(program.CapturePage());
    const std::string rows(state.PageBuffer.begin() + 40, state.PageBuffer.end());
    EXPECT_EQ(rows.find(teletext::FrenchText("Sommaire")) == std::string::npos, cold);
  }
}

// Services that send page 100 again (with erase, C4) at the start of each pass, or whose pass ends
// between page 100's header and its rows (going round seamlessly, as a generated service does):
// whenever the program's start-up comes in the next stretch of the broadcast, it finds page 100
// whole.
TEST(BoardStart, WarmBoardIsLeftWithPage100WholeAndItsNextTransmissionFarOff) {
  const teletext::Packet header = MakeHeader({.magazine = 1, .erase = true}, "CENT");
  const std::vector<teletext::Packet> rows = {MakeRow(1, 1, "cent, ligne un"),
                                              MakeRow(1, 2, "cent, ligne deux")};
  std::vector<teletext::Packet> others = {MakeHeader({.magazine = 2}, "DEUX CENTS")};
  for (int row = 1; row <= 10; ++row) others.push_back(MakeRow(2, row, "deux cents"));
  struct Case {
    const char* name;
    std::vector<std::vector<teletext::Packet>> parts;
  };
  const Case cases[] = {{"page 100 first", {{header}, rows, others}},
                        {"page 100's header last", {rows, others, {header}}}};
  for (const Case& c : cases) {
    std::vector<teletext::Packet> packets;
    for (const auto& part : c.parts) packets.insert(packets.end(), part.begin(), part.end());
    for (const int delay : {0, 5, 15, 25, 60, 100}) {
      SCOPED_TRACE(testing::Message() << c.name << ", start-up after " << delay << " ms");
      Board board(chiptest::SeamlessLoop(packets, kSpacing), BoardStart::kWarm);
      board.At(milliseconds(delay));
      const Page page = StartUpCapture(board);
      EXPECT_EQ(Row(page, 0).substr(8, 4), "CENT");
      EXPECT_EQ(Row(page, 1).substr(0, 14), "cent, ligne un");
      EXPECT_EQ(Row(page, 2).substr(0, 16), "cent, ligne deux");
      EXPECT_EQ(Row(page, 3), std::string(40, ' '));
    }
  }
}

// Without page 100 the warm-up ends all the same, the board still looking for the page under the
// rolling headers of the others.
TEST(BoardStart, WarmBoardOnAServiceWithoutPage100IsStillLookingForIt) {
  Board board(
      chiptest::Loop({MakeHeader({.magazine = 2}, "DEUX CENTS"), MakeRow(2, 1, "deux")}, kSpacing),
      BoardStart::kWarm);
  const Page page = StartUpCapture(board);
  EXPECT_EQ(page[decoder::kArrivalColumn], decoder::kPageSearchMark);
  EXPECT_EQ(Row(page, 0).substr(8, 10), "DEUX CENTS");
  EXPECT_EQ(Rows(page), std::string(23 * 40, ' '));
}

// Page 100 alone never ends (each header starts it again): the warm-up still ends.
TEST(BoardStart, WarmBoardOnAServiceOfPage100AloneStillStarts) {
  Board board(
      chiptest::Loop({MakeHeader({.magazine = 1}, "CENT"), MakeRow(1, 1, "seule")}, kSpacing),
      BoardStart::kWarm);
  EXPECT_EQ(Row(StartUpCapture(board), 1).substr(0, 5), "seule");
}

// A recording of hours read as it plays does not know its length before its first pass: the warm
// board takes its first minute, then page 100, and reads no further.
TEST(BoardStart, WarmBoardOnARecordingOfUnknownLengthTakesItsFirstMinute) {
  class LongRecording : public source::PacketSource {
   public:
    teletext::Packet Next() override {
      const long long n = taken++;
      // Page 100 every 3000 packets (30 s), other pages' rows between.
      teletext::Packet packet = n % 3000 == 0   ? MakeHeader({.magazine = 1}, "CENT")
                                : n % 3000 == 1 ? MakeRow(1, 1, "cent, ligne un")
                                : n % 3000 == 2 ? MakeHeader({.magazine = 2}, "DEUX CENTS")
                                                : MakeRow(2, 1 + static_cast<int>(n % 20), "x");
      packet.at = kSpacing * n;
      return packet;
    }
    std::chrono::nanoseconds CycleLength() const override { return source::kCycleNotYetKnown; }
    std::string Description() const override { return "longue"; }
    long long taken = 0;
  };
  auto source = std::make_unique<LongRecording>();
  const LongRecording& recording = *source;
  Board board(std::move(source), BoardStart::kWarm);
  // A minute, then on to the end of page 100 (its next header, 30 s on at most).
  EXPECT_GE(recording.taken, 6000);
  EXPECT_LE(recording.taken, 9002);
  const Page page = StartUpCapture(board);
  EXPECT_EQ(Row(page, 0).substr(8, 4), "CENT");
  EXPECT_EQ(Row(page, 1).substr(0, 14), "cent, ligne un");
}

}  // namespace
