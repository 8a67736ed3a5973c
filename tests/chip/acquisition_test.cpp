// Acquisition rules on small streams built in code, seen through the bus.
#include <gtest/gtest.h>

#include "decoder/registers.h"
#include "support/board.h"
#include "teletext/hamming.h"
#include "teletext/t42_packet.h"

namespace {

using chiptest::Board;
using chiptest::Row;
using std::chrono::milliseconds;
using teletext::MakeHeader;
using teletext::MakeRow;
using teletext::Packet;

constexpr milliseconds kSpacing{10};

Packet Header(int magazine, int page, bool serial = true, bool erase = false,
              const std::string& text = "") {
  return MakeHeader({.magazine = magazine, .page = page, .erase = erase, .serial = serial},
                    text.empty() ? "HEADER " + std::to_string(magazine) : text);
}

std::string Padded(const std::string& text) {
  std::string row = text;
  row.resize(40, ' ');
  return row;
}

// Each test's stream is looped on a board switched on at its start; indexes below count from
// there.
struct Stream {
  explicit Stream(std::vector<Packet> packets)
      : board(chiptest::Loop(std::move(packets), kSpacing)) {}
  void After(std::size_t index) { board.AfterPacket(index, kSpacing); }
  Board board;
};

TEST(Acquisition, SerialPageEndsAtAnyHeaderAndParallelAtItsMagazinesNext) {
  for (const bool serial : {true, false}) {
    SCOPED_TRACE(serial ? "serial" : "parallel");
    Stream s({Header(1, 0x00, serial), MakeRow(1, 1, "premier"), Header(2, 0x00, serial),
              MakeRow(1, 2, "deuxieme"), MakeRow(2, 3, "autre magazine"), Header(1, 0x01, serial),
              MakeRow(1, 4, "page suivante")});
    s.board.decoder.RequestPage(100);
    s.After(6);
    const chiptest::Page page = s.board.Capture();
    EXPECT_EQ(Row(page, 1), Padded("premier"));
    EXPECT_EQ(Row(page, 2), Padded(serial ? "" : "deuxieme"));
    EXPECT_EQ(Row(page, 3), Padded(""));
    EXPECT_EQ(Row(page, 4), Padded(""));
  }
}

TEST(Acquisition, ParallelHeadersOfOtherMagazinesNeitherRollNorGiveTheTime) {
  Stream s({Header(2, 0x00, false, false, std::string(24, 'a') + "11:11:11"),
            Header(1, 0x50, false, false, std::string(24, 'b') + "22:22:22"),
            Header(2, 0x01, false, false, std::string(24, 'c') + "33:33:33")});
  s.board.decoder.RequestPage(123);
  s.After(2);
  const std::string row0 = Row(s.board.Capture(), 0);
  EXPECT_EQ(row0[decoder::kArrivalColumn], decoder::kPageSearchMark);
  EXPECT_EQ(row0.substr(8), std::string(24, 'b') + "22:22:22");
}

TEST(Acquisition, RetransmissionClearsOldRowsOnlyWhenItsHeaderSaysErase) {
  for (const bool erase : {false, true}) {
    SCOPED_TRACE(erase ? "erase" : "no erase");
    Stream s({Header(1, 0x00), MakeRow(1, 1, "un"), MakeRow(1, 2, "deux"), Header(1, 0x99),
              Header(1, 0x00, true, erase), MakeRow(1, 1, "UN"), Header(1, 0x99)});
    s.board.decoder.RequestPage(100);
    s.After(6);
    const chiptest::Page page = s.board.Capture();
    EXPECT_EQ(Row(page, 1), Padded("UN"));
    EXPECT_EQ(Row(page, 2), Padded(erase ? "" : "deux"));
  }
}

TEST(Acquisition, CharacterWithAParityErrorLeavesTheCellAsItWas) {
  Packet first = MakeRow(1, 1, "abc");
  Packet second = MakeRow(1, 1, "xyz");
  second.bytes[teletext::kRowTextOffset + 1] ^= 0x80;  // 'y' with even parity
  Stream s({Header(1, 0x00), first, Header(1, 0x99), Header(1, 0x00), second, Header(1, 0x99)});
  s.board.decoder.RequestPage(100);
  s.After(5);
  EXPECT_EQ(Row(s.board.Capture(), 1), Padded("xbz"));
}

TEST(Acquisition, EightBitModeStoresBytesAsReceived) {
  Stream s({Header(1, 0x00), MakeRow(1, 1, "abc"), Header(1, 0x99)});
  s.board.WriteRegisters({decoder::reg::kMode, decoder::kModeEightBit});
  s.board.decoder.RequestPage(100);
  s.After(2);
  const chiptest::Page page = s.board.Capture();
  EXPECT_EQ(page[40], teletext::WithOddParity('a'));
  EXPECT_EQ(page[40 + 39], teletext::WithOddParity(' '));
}

TEST(Acquisition, PacketsWithUncorrectableAddressesAreDropped) {
  Packet oneBitWrong = MakeRow(1, 1, "corrige");
  oneBitWrong.bytes[0] ^= 0x10;
  Packet twoBitsWrong = MakeRow(1, 2, "perdu");
  twoBitsWrong.bytes[1] ^= 0x11;
  Stream s({Header(1, 0x00), oneBitWrong, twoBitsWrong, Header(1, 0x99)});
  s.board.decoder.RequestPage(100);
  s.After(3);
  const chiptest::Page page = s.board.Capture();
  EXPECT_EQ(Row(page, 1), Padded("corrige"));
  EXPECT_EQ(Row(page, 2), Padded(""));
  EXPECT_NE(s.board.driver.I2C_Info().find("adresse illisible : 1,"), std::string::npos)
      << s.board.driver.I2C_Info();
}

TEST(Acquisition, RowsBeyondTwentyThreeAreIgnoredByALevelOneChip) {
  Stream s({Header(1, 0x00), MakeRow(1, 24, "fastext"), MakeRow(1, 26, "enhancement"),
            MakeRow(1, 27, "links"), Header(1, 0x99)});
  s.board.decoder.RequestPage(100);
  s.After(4);
  const chiptest::Page page = s.board.Capture();
  for (int row = 1; row < 24; ++row) EXPECT_EQ(Row(page, row), Padded("")) << row;
}

TEST(Acquisition, StatusRowHoldsTheHeadersControlDataAndTheSearchState) {
  Stream s(
      {MakeHeader(
           {.magazine = 8, .page = 0x42, .subcode = 0x0305, .erase = true, .nationalOption = 1},
           "STATUS"),
       Header(1, 0x99)});
  s.board.decoder.RequestPage(842);
  EXPECT_EQ(s.board.StatusRow()[decoder::kStatusSearchColumn] & decoder::kStatusSearching,
            decoder::kStatusSearching);
  s.After(0);
  const auto status = s.board.StatusRow();
  // Units, tens, S1, S2 + C4, S3, S4, C7-C10, C11 + French option, magazine 8 as 0 and FOUND.
  const std::uint8_t expected[9] = {2, 4, 5, 8, 3, 0, 0, 3, 0};
  for (int column = 0; column < 9; ++column) EXPECT_EQ(status[column], expected[column]) << column;
  EXPECT_EQ(status[decoder::kStatusSearchColumn] & decoder::kStatusSearching, 0);
}

TEST(Acquisition, UncorrectableDigitThatMustMatchPreventsCapture) {
  Packet damaged = Header(1, 0x00);
  damaged.bytes[2] ^= 0x03;  // page units
  Stream s({damaged, MakeRow(1, 1, "jamais"), Header(1, 0x99)});
  s.board.decoder.RequestPage(100);
  s.After(2);
  EXPECT_FALSE(s.board.decoder.PageArrived());
}

TEST(Acquisition, HeldRequestIsNotAcquired) {
  Stream s({Header(1, 0x00), MakeRow(1, 1, "tenue"), Header(1, 0x99)});
  // Page 100 requested with HOLD low, as a driver does before releasing it.
  s.board.WriteRegisters({decoder::reg::kPageRequestAddress, 0x00, decoder::kRequestDoCare | 1,
                          decoder::kRequestDoCare, decoder::kRequestDoCare});
  s.After(2);
  EXPECT_FALSE(s.board.decoder.PageArrived());
  EXPECT_EQ(Row(s.board.Capture(), 1), Padded(""));
}

TEST(Acquisition, DisabledHeaderRollLeavesRowZeroToTheProgram) {
  Stream s({Header(1, 0x50, true, false, std::string(32, 'r')),
            Header(1, 0x51, true, false, std::string(32, 's'))});
  s.board.WriteRegisters({decoder::reg::kAdvancedControl, decoder::kAdvancedNoHeaderRoll});
  const std::string before = Row(s.board.Capture(), 0);
  s.board.decoder.RequestPage(100);
  s.After(1);
  EXPECT_EQ(Row(s.board.Capture(), 0).substr(7), before.substr(7));
}

}  // namespace
