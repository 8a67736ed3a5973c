// The page the chip holds, found among the transmissions of the full page decoder beside it.
#include "ui/broadcast_match.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "broadcast/page_decoder.h"
#include "teletext/t42_packet.h"

namespace {

using Bytes = std::array<std::uint8_t, page::kPageBytes>;

// Page 406 with two subpages, each row 1 its own, and page 407 after them to end the last.
broadcast::PageDecoder TwoSubpages() {
  broadcast::PageDecoder decoder;
  std::chrono::milliseconds at{};
  const auto feed = [&](teletext::Packet packet) {
    packet.at = at += std::chrono::milliseconds(20);
    decoder.Feed(packet);
  };
  for (const auto& [subcode, row] : {std::pair{1, "UN"}, std::pair{2, "DEUX"}}) {
    feed(teletext::MakeHeader({.magazine = 4, .page = 0x06, .subcode = subcode}, "ARTE"));
    feed(teletext::MakeRow(4, 1, row));
  }
  feed(teletext::MakeHeader({.magazine = 4, .page = 0x07}, "ARTE"));
  return decoder;
}

// A page memory: rows blank but row 1, `mark` added to each of its bytes.
Bytes Memory(const std::string& row1, std::uint8_t mark = 0) {
  Bytes bytes;
  bytes.fill(' ');
  std::string row = row1;
  row.resize(page::kColumns, ' ');
  for (int column = 0; column < page::kColumns; ++column)
    bytes[page::kColumns + column] = static_cast<std::uint8_t>(row[column]) | mark;
  return bytes;
}

TEST(MatchingTransmission, FindsTheSubpageWhoseRowsTheChipHolds) {
  const broadcast::PageDecoder decoder = TwoSubpages();
  struct Case {
    const char* what;
    int page;
    Bytes bytes;
    int subcode;  // -1: none matches
  };
  const Case cases[] = {
      {"the first subpage", 0x406, Memory("UN"), 1},
      {"the second subpage", 0x406, Memory("DEUX"), 2},
      {"parity bits set", 0x406, Memory("DEUX", 0x80), 2},
      {"rows of no transmission", 0x406, Memory("TROIS"), -1},
      {"another page number", 0x407, Memory("UN"), -1},
  };
  for (const Case& c : cases) {
    const broadcast::Transmission* found =
        ui::MatchingTransmission(decoder.Cache(), c.page, c.bytes);
    if (c.subcode < 0) {
      EXPECT_EQ(found, nullptr) << c.what;
    } else {
      ASSERT_NE(found, nullptr) << c.what;
      EXPECT_EQ(found->key.subcode, c.subcode) << c.what;
    }
  }
  EXPECT_EQ(ui::LatestTransmission(decoder.Cache(), 0x406, std::nullopt)->key.subcode, 2);
  EXPECT_EQ(ui::LatestTransmission(decoder.Cache(), 0x406, 1)->key.subcode, 1);
  EXPECT_EQ(ui::LatestTransmission(decoder.Cache(), 0x408, std::nullopt), nullptr);
}

}  // namespace
