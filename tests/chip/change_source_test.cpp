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

TEST(ChangeSource, APageBeingReceivedIsNeverCompletedWithTheNewSourcesRows) {
  // The old service's page 100 has had its header and row 1 when the board is tuned; the new
  // source starts with rows of magazine 1 and no header, as a recording cut mid-page does.
  Board board(chiptest::Loop({teletext::MakeHeader({.magazine = 1}, "PREMIERE CHAINE"),
                              teletext::MakeRow(1, 1, "avant"), teletext::MakeRow(1, 2, "avant")},
                             milliseconds(200)));
  board.decoder.RequestPage(100);
  board.At(milliseconds(250));  // the header and row 1 are in; row 2 is still to come
  ASSERT_EQ(Row(board.Capture(), 1).substr(0, 5), "avant");
  board.driver.ChangeSource(chiptest::Loop(
      {teletext::MakeRow(1, 2, "apres"), teletext::MakeRow(1, 3, "apres")}, milliseconds(20)));
  board.At(board.clock.Now() + seconds(1));
  const chiptest::Page page = board.Capture();
  EXPECT_EQ(Row(page, 1).substr(0, 5), "avant");
  EXPECT_EQ(Row(page, 2).substr(0, 5), "     ") << "no row of the new source";
  EXPECT_EQ(Row(page, 3).substr(0, 5), "     ") << "no row of the new source";
}

}  // namespace
