// The chip fed by the French broadcast recording, driven by the program's decoder commands.
#include <gtest/gtest.h>

#include <optional>

#include "decoder/registers.h"
#include "source/open_source.h"
#include "source/t42_reader.h"
#include "support/board.h"
#include "support/files.h"
#include "support/recorded_data_test.h"
#include "teletext/hamming.h"
#include "teletext/page_number.h"
#include "teletext/t42_packet.h"

namespace {

using chiptest::Board;
using chiptest::Page;
using teletext::Packet;

const std::chrono::nanoseconds kSpacing = source::PacketSpacing(source::kDefaultPacketsPerSecond);

// The recording, read independently of the source under test.
class RecordedServiceTest : public support::RecordedDataTest {
 protected:
  void SetUp() override {
    RecordedDataTest::SetUp();
    if (IsSkipped()) return;
    path_ = DataDir() / "t42/arte-tnt-fr.t42";
    packets_ = source::ReadT42(support::ReadAll(path_), kSpacing);
    ASSERT_EQ(packets_.size(), 6412u);
  }

  std::unique_ptr<Board> NewBoard(chip::BoardStart start = chip::BoardStart::kCold) {
    source::OpenedSource opened = source::OpenSource(path_);
    EXPECT_TRUE(opened.source) << opened.error;
    return std::make_unique<Board>(std::move(opened.source), start);
  }

  bool IsHeader(std::size_t index) const {
    const auto address = teletext::DecodeAddress(packets_[index]);
    return address && address->row == 0;
  }
  // The first header of the page at or after index from, as packet index.
  std::optional<std::size_t> FindHeader(int pageNumber, std::size_t from = 0) const {
    const int digits = teletext::HeaderPage(pageNumber) & 0xFF;
    for (std::size_t i = from; i < packets_.size(); ++i) {
      if (!IsHeader(i)) continue;
      const teletext::DecodedHeader header = teletext::DecodeHeader(packets_[i]);
      if (header.Valid(teletext::kPageTens) && header.Valid(teletext::kPageUnits) &&
          header.fields.magazine == pageNumber / 100 && header.fields.page == digits)
        return i;
    }
    return std::nullopt;
  }
  std::size_t FirstHeader() const { return IsHeader(0) ? 0 : NextHeader(0); }
  std::size_t NextHeader(std::size_t after) const {
    std::size_t i = after + 1;
    while (i < packets_.size() && !IsHeader(i)) ++i;
    return i;
  }
  std::string HeaderText(std::size_t index, int from, int count) const {
    return chiptest::Stripped(packets_[index].bytes.data() + teletext::kHeaderTextOffset + from,
                              count);
  }

  // What the chip must hold once the transmission starting at header index has ended with the
  // next header (every header of this service is serial): the request's header bytes, the
  // arrival mark, the page's header, the time of the last header, its rows with parity removed.
  Page Expected(int pageNumber, std::size_t header) const {
    Page page;
    page.fill(' ');
    const std::string digits = std::to_string(pageNumber);
    const std::string left = std::string("\x03 ") + digits + "  ";
    std::copy(left.begin(), left.end(), page.begin());
    page[decoder::kArrivalColumn] = decoder::kPageFoundMark;
    const std::size_t end = NextHeader(header);
    const std::string text = HeaderText(header, 0, 24) + HeaderText(end, 24, 8);
    std::copy(text.begin(), text.end(), page.begin() + 8);
    const int magazine = teletext::DecodeAddress(packets_[header])->magazine;
    for (std::size_t i = header + 1; i < end; ++i) {
      const auto address = teletext::DecodeAddress(packets_[i]);
      if (!address || address->magazine != magazine || address->row > 23) continue;
      for (int c = 0; c < 40; ++c) {
        const std::uint8_t byte = packets_[i].bytes[teletext::kRowTextOffset + c];
        if (teletext::HasOddParity(byte)) page[address->row * 40 + c] = byte & 0x7F;
      }
    }
    return page;
  }

  std::filesystem::path path_;
  std::vector<Packet> packets_;
};

TEST_F(RecordedServiceTest, RequestedPagesArriveAfterTheirHeaderWithTheRecordedRows) {
  for (const int pageNumber : {100, 888, 484}) {
    SCOPED_TRACE(pageNumber);
    auto board = NewBoard();
    board->decoder.RequestPage(pageNumber);
    const auto header = FindHeader(pageNumber);
    ASSERT_TRUE(header);
    // Until the first header after the request has passed, column 7 still holds the power-up
    // mark; from then on the page is looked for until its own header arrives.
    for (std::size_t i = FirstHeader(); i < *header; i = NextHeader(i)) {
      board->AfterPacket(i, kSpacing);
      ASSERT_FALSE(board->decoder.PageArrived()) << "after packet " << i;
    }
    board->AfterPacket(*header, kSpacing);
    EXPECT_TRUE(board->decoder.PageArrived());
    board->AfterPacket(NextHeader(*header), kSpacing);
    const Page page = board->Capture();
    const Page expected = Expected(pageNumber, *header);
    for (int row = 0; row < 24; ++row)
      EXPECT_EQ(chiptest::Row(page, row), chiptest::Row(expected, row)) << "row " << row;
  }
}

TEST_F(RecordedServiceTest, PageTheRecordingLacksNeverArrives) {
  auto board = NewBoard();
  board->decoder.RequestPage(103);
  for (std::size_t i = 100; i < 2 * packets_.size(); i += 250) {
    board->AfterPacket(i, kSpacing);
    EXPECT_FALSE(board->decoder.PageArrived()) << i;
  }
}

TEST_F(RecordedServiceTest, NewRequestKeepsTheOldRowsUnderARollingHeaderUntilItsPageComes) {
  auto board = NewBoard();
  board->decoder.RequestPage(100);
  const std::size_t first = *FindHeader(100);
  std::size_t end = NextHeader(first);
  board->AfterPacket(end, kSpacing);
  const Page old = board->Capture();

  const auto next = FindHeader(101, end);
  ASSERT_TRUE(next);
  board->decoder.RequestPage(101);
  Page now = board->Capture();
  EXPECT_EQ(chiptest::Row(now, 0).substr(0, 8), std::string("\x03 101  \x07"));
  for (int row = 1; row < 24; ++row) EXPECT_EQ(chiptest::Row(now, row), chiptest::Row(old, row));

  board->AfterPacket(NextHeader(end), kSpacing);
  EXPECT_EQ(board->Capture()[decoder::kArrivalColumn], decoder::kPageSearchMark);
  // The header row rolls with the headers that are not flagged as out of sequence (C9).
  std::size_t passing = NextHeader(end);
  while (teletext::DecodeHeader(packets_[passing]).fields.interrupted)
    passing = NextHeader(passing);
  ASSERT_LT(passing, *next) << "the recording sends 101 right after 100";
  board->AfterPacket(passing, kSpacing);
  now = board->Capture();
  EXPECT_EQ(now[decoder::kArrivalColumn], decoder::kPageSearchMark);
  EXPECT_EQ(chiptest::Row(now, 0).substr(8), HeaderText(passing, 0, 32));
  for (int row = 1; row < 24; ++row) EXPECT_EQ(chiptest::Row(now, row), chiptest::Row(old, row));

  for (std::size_t i = NextHeader(passing); i < *next; i = NextHeader(i)) {
    board->AfterPacket(i, kSpacing);
    ASSERT_FALSE(board->decoder.PageArrived()) << i;
  }
  board->AfterPacket(*next, kSpacing);
  EXPECT_TRUE(board->decoder.PageArrived());
  EXPECT_EQ(chiptest::Row(board->Capture(), 0).substr(8, 3), "101");
}

TEST_F(RecordedServiceTest, StoppedDecoderKeepsItsMemoryAndResumes) {
  auto board = NewBoard();
  board->decoder.RequestPage(100);
  board->AfterPacket(NextHeader(*FindHeader(100)), kSpacing);
  board->decoder.SetDecoderStopped(true);
  const Page frozen = board->Capture();
  board->decoder.RequestPage(101);
  board->AfterPacket(packets_.size() + 10, kSpacing);
  Page later = board->Capture();
  EXPECT_TRUE(std::equal(frozen.begin() + 7, frozen.end(), later.begin() + 7));
  EXPECT_EQ(chiptest::Row(later, 0).substr(0, 7),
            std::string("\x03 101  "));  // the bus still works

  board->decoder.SetDecoderStopped(false);
  board->AfterPacket(3 * packets_.size(), kSpacing);
  EXPECT_TRUE(board->decoder.PageArrived());
  EXPECT_EQ(chiptest::Row(board->Capture(), 0).substr(8, 3), "101");
}

// The program's start-up: probe, initialise (done by the board), request page 100, capture at
// once.
TEST_F(RecordedServiceTest, ColdBoardShowsABlankPageAtStartUp) {
  auto board = NewBoard();
  board->decoder.RequestPage(100);
  Page blank;
  blank.fill(' ');
  const std::string left = "\x03 100  \x07";  // the program's bytes, the power-up arrival mark
  std::copy(left.begin(), left.end(), blank.begin());
  EXPECT_EQ(board->Capture(), blank);
  EXPECT_NE(board->driver.I2C_Info().find("Paquets reçus : 0 "), std::string::npos)
      << board->driver.I2C_Info();
}

TEST_F(RecordedServiceTest, WarmBoardShowsPage100AtStartUpThenLooksForItAgain) {
  auto board = NewBoard(chip::BoardStart::kWarm);
  // The warm board received the recording once, then its next pass up to the header that ended
  // page 100's first transmission there: time 0 is when the packet after that header is due.
  const std::size_t sent = *FindHeader(100), ended = NextHeader(sent);
  EXPECT_NE(board->driver.I2C_Info().find(
                "Paquets reçus : " + std::to_string(packets_.size() + ended + 1) + " "),
            std::string::npos)
      << board->driver.I2C_Info();
  const auto afterPacket = [&](std::size_t index) {
    board->At(kSpacing * static_cast<std::int64_t>(index - ended) - kSpacing / 2);
  };

  board->decoder.RequestPage(100);
  Page page = board->Capture();
  const Page stored = Expected(100, sent);
  EXPECT_EQ(page, stored);  // the time is that of the last header, live

  // The program's request starts a new search, as on a real chip: the next header turns the
  // arrival mark green and rolls over the page, until page 100 comes round again.
  const std::size_t passing = NextHeader(ended);
  const auto again = FindHeader(100, ended);
  ASSERT_TRUE(again);
  ASSERT_LT(passing, *again);
  afterPacket(passing);
  page = board->Capture();
  EXPECT_EQ(page[decoder::kArrivalColumn], decoder::kPageSearchMark);
  for (int row = 1; row < 24; ++row)
    EXPECT_EQ(chiptest::Row(page, row), chiptest::Row(stored, row)) << "row " << row;
  afterPacket(NextHeader(*again));
  EXPECT_EQ(board->Capture(), Expected(100, *again));
}

}  // namespace
