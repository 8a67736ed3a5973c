// Tuning the emulated board to another source while it runs.
#include <gtest/gtest.h>

#include "support/board.h"
#include "teletext/t42_packet.h"

namespace {

using chiptest::Board;
using chiptest::Row;
using std::chrono::milliseconds;
using std::chrono::seconds;

std::unique_ptr<source::PacketSource> Service(const char* name, const char* row) {
  return chiptest::Loop({teletext::MakeHeader({.magazine = 1}, name), teletext::MakeRow(1, 1, row)},
                        milliseconds(20));
}

TEST(ChangeSource, TheRequestedPageComesFromTheNewSourceAndTheRegistersStay) {
  Board board(Service("PREMIERE CHAINE", "avant"));
  board.decoder.RequestPage(100);
  ASSERT_TRUE(board.ArrivesWithin(seconds(2)));
  board.At(board.clock.Now() + seconds(1));
  EXPECT_EQ(Row(board.Capture(), 1).substr(0, 5), "avant");

  board.driver.ChangeSource(Service("DEUXIEME CHAINE", "apres"));
  EXPECT_EQ(Row(board.Capture(), 1).substr(0, 5), "avant") << "the memory is kept";
  board.At(board.clock.Now() + seconds(1));
  // Page 100 is still asked for: it comes again, from the new source.
  const chiptest::Page page = board.Capture();
  EXPECT_EQ(Row(page, 0).substr(8, 15), "DEUXIEME CHAINE");
  EXPECT_EQ(Row(page, 1).substr(0, 5), "apres");

  board.driver.ChangeSource(nullptr);
  board.At(board.clock.Now() + seconds(5));
  EXPECT_EQ(Row(board.Capture(), 1).substr(0, 5), "apres") << "silence changes nothing";
}

}  // namespace
