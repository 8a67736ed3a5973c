// A recording played in a loop, seen through the bus as the program reads it: going round is a
// break in reception, never a seam that joins the page it ends in to the rows it starts with.
#include <gtest/gtest.h>

#include <chrono>
#include <set>
#include <string>

#include "source/open_source.h"
#include "source/recorded_source.h"
#include "support/board.h"
#include "support/cut_recording.h"
#include "support/scratch_folder.h"
#include "teletext/t42_packet.h"

namespace {

using chiptest::Board;
using chiptest::Row;
using std::chrono::nanoseconds;

constexpr int kLoops = 4;
constexpr int kLooksPerLoop = 200;

std::string Joined(const std::set<std::string>& labels) {
  std::string text;
  for (const std::string& label : labels) text += (text.empty() ? "" : " + ") + label;
  return text;
}

TEST(RecordingLoop, TheLastPageIsNeverShownJoinedToTheRowsTheRecordingStartsWith) {
  for (const support::CutRecordingPlay& play : support::kCutRecordingPlays) {
    SCOPED_TRACE(play.name);
    const support::ScratchFolder folder;
    auto opened = support::OpenCutRecording(folder.Path(), play);
    ASSERT_TRUE(opened.source) << opened.error;
    const nanoseconds cycle = opened.source->CycleLength();
    Board board(std::move(opened.source));
    board.decoder.RequestPage(support::kCutEndPage);
    // The page the recording ends in is shown, cut short, around every loop.
    std::set<long long> loopsShowingTheEnd;
    std::string firstJoin;
    for (int look = 0; look < kLoops * kLooksPerLoop; ++look) {
      board.At(cycle * look / kLooksPerLoop);
      const chiptest::Page page = board.Capture();
      const std::set<std::string> labels = support::TransmissionsIn(page);
      if (labels.size() > 1 && firstJoin.empty())
        firstJoin = Joined(labels) + " at " + std::to_string(board.clock.Now().count()) + " ns";
      if (labels.contains(support::CutEndLabel())) {
        loopsShowingTheEnd.insert(board.clock.Now() / cycle);
        EXPECT_EQ(Row(page, support::kCutEndRows + 1), std::string(40, ' '));
      }
    }
    EXPECT_EQ(firstJoin, "") << "a page made of two transmissions";
    EXPECT_EQ(loopsShowingTheEnd.size(), static_cast<std::size_t>(kLoops));
  }
}

// A break whose packet the lines had no room for (a file claiming more than a signal carries)
// still cuts the page: the next packet received comes after it.
TEST(RecordingLoop, ABreakStillCutsThePageWhenItsPacketFindsNoLine) {
  std::vector<teletext::Packet> packets = {
      teletext::MakeHeader({.magazine = 1, .erase = true}, "CENT"),
      teletext::MakeRow(1, 1, "avant")};
  // Far more at one moment than the lines carry in a second: the last ones are never received.
  packets.resize(3000, teletext::MakeRow(2, 1, "ailleurs"));
  packets.back().afterBreak = true;
  teletext::Packet after = teletext::MakeRow(1, 2, "apres");
  after.at = std::chrono::seconds(2);
  packets.push_back(after);
  Board board(std::make_unique<source::RecordedSource>(std::move(packets), std::chrono::seconds(10),
                                                       "essai"));
  board.decoder.RequestPage(100);
  board.At(std::chrono::seconds(3));
  const chiptest::Page page = board.Capture();
  EXPECT_EQ(Row(page, 0).substr(8, 4), "CENT");
  EXPECT_EQ(Row(page, 1).substr(0, 5), "avant") << "the rows before the break stay";
  EXPECT_EQ(Row(page, 2), std::string(40, ' '));
}

}  // namespace
