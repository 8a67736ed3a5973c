#include <gtest/gtest.h>

#include "archive/exporters.h"
#include "source/t42_reader.h"
#include "support/archive_pages.h"
#include "support/recorded_data_test.h"
#include "teletext/hamming.h"
#include "teletext/t42_packet.h"

#ifdef TELETEXTE_HAVE_ZVBI
#include "support/zvbi_decoder.h"
#endif

namespace {

using archive::ArchivedPage;
using archive::ExportFormat;

std::vector<teletext::Packet> Packets(const std::vector<std::uint8_t>& bytes) {
  return source::ReadT42(bytes, std::chrono::milliseconds(5));
}

// Our reader takes a page as whole once the next header ends it: a time-filling header does.
std::vector<teletext::Packet> Ended(std::vector<teletext::Packet> packets) {
  packets.push_back(teletext::MakeHeader({.magazine = 1, .page = 0xFF}, ""));
  return packets;
}

std::vector<std::uint8_t> ExportT42(const ArchivedPage& page) {
  return archive::ExportPages(ExportFormat::kT42, std::span(&page, 1));
}

// What a receiver rebuilds: rows 1-23 whole, and the header text in row 0's columns 8-39.
void ExpectSamePage(const support::BroadcastPage& read, const ArchivedPage& page) {
  EXPECT_EQ(read.number, page.page);
  EXPECT_EQ(read.subcode, page.subcode);
  EXPECT_EQ(read.nationalOption, page.nationalOption);
  const auto expected = support::SevenBit(page);
  EXPECT_TRUE(std::equal(expected.begin() + 8, expected.end(), read.bytes.begin() + 8))
      << "page " << std::hex << page.page << " subcode " << page.subcode;
}

TEST(T42Export, APageWithItsOwnPacketsIsWrittenAsReceived) {
  ArchivedPage page = support::PageOfRows({"        Not this", "Nor this"});
  teletext::Packet damaged = teletext::MakeRow(2, 5, "parity");
  damaged.bytes[teletext::kRowTextOffset] ^= 0x80;
  page.packets = {teletext::MakeHeader({.magazine = 2, .page = 0x31, .serial = false}, "Hi"),
                  teletext::MakeRow(2, 26, ""), damaged, teletext::MakeRow(2, 1, "one")};
  std::vector<std::uint8_t> expected;
  for (const teletext::Packet& packet : page.packets)
    expected.insert(expected.end(), packet.bytes.begin(), packet.bytes.end());
  EXPECT_EQ(ExportT42(page), expected);
}

TEST(T42Export, ControlBitsAndSubcodeReadBackFromTheHeader) {
  // Each control bit alone, then mixtures, with subcodes that fill every subcode bit.
  const std::pair<std::uint16_t, int> cases[] = {
      {1 << 4, 0x0000}, {1 << 5, 0x3F7F}, {1 << 6, 0x0001},  {1 << 7, 0x0070},
      {1 << 8, 0x0F00}, {1 << 9, 0x3000}, {1 << 10, 0x1234}, {1 << 11, 0x0002},
      {0x7FF0, 0x3F7F}, {0x0000, 0x0000}, {0x0A50, 0x2A5A}};
  for (const auto& [bits, subcode] : cases) {
    ArchivedPage page = support::PageOfRows({"        Header text", "Row one", "", "Row three"});
    page.page = 0x8A5;
    page.subcode = subcode;
    page.nationalOption = bits >> 12 & 7;
    page.controlBits = bits;
    const auto packets = Packets(ExportT42(page));
    ASSERT_EQ(packets.size(), 24u);
    const teletext::HeaderFields fields = teletext::DecodeHeader(packets[0]).fields;
    EXPECT_EQ(fields.magazine, 8);
    EXPECT_EQ(fields.page, 0xA5);
    EXPECT_EQ(fields.subcode, subcode);
    const bool expected[] = {fields.erase,          fields.newsflash, fields.subtitle,
                             fields.suppressHeader, fields.update,    fields.interrupted,
                             fields.inhibitDisplay, fields.serial};
    for (int n = 4; n <= 11; ++n)
      EXPECT_EQ(expected[n - 4], (bits >> n & 1) != 0) << "C" << n << " of " << std::hex << bits;
    EXPECT_EQ(fields.nationalOption, bits >> 12 & 7);

    const auto read = support::AssemblePages(Ended(packets));
    ASSERT_EQ(read.size(), 1u);
    ExpectSamePage(read[0], page);
  }
}

TEST(T42Export, RowsCarryOddParityAndEveryCodeComesBack) {
  ArchivedPage page = support::PageOfRows({});
  for (std::size_t i = 0; i < page.rows.size(); ++i)
    page.rows[i] = static_cast<std::uint8_t>(i % 128 | (i % 3 == 0 ? 0x80 : 0));
  const auto packets = Packets(ExportT42(page));
  for (const teletext::Packet& packet : packets) {
    const int first = teletext::DecodeAddress(packet)->row == 0 ? teletext::kHeaderTextOffset
                                                                : teletext::kRowTextOffset;
    for (std::size_t i = static_cast<std::size_t>(first); i < packet.bytes.size(); ++i)
      EXPECT_TRUE(teletext::HasOddParity(packet.bytes[i])) << "byte " << i;
  }
  const auto read = support::AssemblePages(Ended(packets));
  ASSERT_EQ(read.size(), 1u);
  ExpectSamePage(read[0], page);
}

class RecordedT42Export : public support::RecordedDataTest {};

TEST_F(RecordedT42Export, EveryPageOfTheFrenchRecordingReadsBackTheSame) {
  const auto pages = support::RecordedPages(DataDir() / "t42/arte-tnt-fr.t42");
  ASSERT_GT(pages.size(), 90u);
  std::vector<teletext::Packet> all;
  for (const ArchivedPage& page : pages) {
    const auto packets = Packets(ExportT42(page));
    all.insert(all.end(), packets.begin(), packets.end());
  }
  const auto read = support::AssemblePages(Ended(all));
  ASSERT_EQ(read.size(), pages.size());
  for (std::size_t i = 0; i < pages.size(); ++i) ExpectSamePage(read[i], pages[i]);

#ifdef TELETEXTE_HAVE_ZVBI
  // An independent decoder finds every page in the exported stream too; it keeps only pages with
  // decimal numbers, those a viewer can ask for.
  support::ZvbiDecoder zvbi;
  zvbi.Feed(Ended(all));
  const auto decimal = [](int page) { return (page & 0x0F) <= 9 && (page >> 4 & 0x0F) <= 9; };
  for (const ArchivedPage& page : pages) {
    if (!decimal(page.page)) continue;
    const bool found =
        std::any_of(zvbi.StoredPages().begin(), zvbi.StoredPages().end(),
                    [&](const std::pair<int, int>& stored) { return stored.first == page.page; });
    EXPECT_TRUE(found) << "libzvbi did not store page " << std::hex << page.page;
  }
#else
  GTEST_SKIP() << "libzvbi is not installed: the check by an independent decoder is skipped";
#endif
}

}  // namespace
