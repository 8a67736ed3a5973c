#include "decoder/status_row.h"

#include <gtest/gtest.h>

#include <optional>

#include "decoder/registers.h"

namespace {

using decoder::StatusRow;

TEST(StatusRow, ReadsEachFieldOfACleanRow) {
  struct Case {
    const char* what;
    StatusRow row;
    int page, subcode;
    std::uint16_t controlBits;
    int nationalOption;
  };
  // Columns: units, tens, S1, S2 + C4, S3, S4 + C5 C6, C7-C10, C11-C14, magazine, search.
  const Case cases[] = {
      {"all zero, magazine 8", {}, 0x800, 0x0000, 0, 0},
      {"page 123, second subpage, French",
       {0x03, 0x02, 0x02, 0x00, 0x00, 0x00, 0x00, 0x02, 0x01, 0x00},
       0x123,
       0x0002,
       1 << 12,
       1},
      {"hexadecimal page 1F0", {0x00, 0x0F, 0, 0, 0, 0, 0, 0, 0x01, 0}, 0x1F0, 0, 0, 0},
      {"every subcode bit with C4, C5, C6",
       {0x09, 0x08, 0x0F, 0x0F, 0x0F, 0x0F, 0x00, 0x00, 0x07, 0x00},
       0x789,
       0x3F7F,
       1 << 4 | 1 << 5 | 1 << 6,
       0},
      {"C7-C10 and C11-C14, option 7",
       {0, 0, 0, 0, 0, 0, 0x0F, 0x0F, 0x02, 0},
       0x200,
       0,
       0x7F80,
       7},
      {"C11 alone is the serial mode, option 0",
       {0, 0, 0, 0, 0, 0, 0, 0x01, 3, 0},
       0x300,
       0,
       1 << 11,
       0},
      {"bits above each nibble are not the page's",
       {0xE5, 0xE4, 0, 0, 0, 0, 0, 0, 0xF8, 0},
       0x845,
       0,
       0,
       0},
  };
  for (const Case& c : cases) {
    EXPECT_TRUE(decoder::Clean(c.row, 0, decoder::kStatusControlColumn)) << c.what;
    EXPECT_EQ(decoder::PageOf(c.row), c.page) << c.what;
    EXPECT_EQ(decoder::SubcodeOf(c.row), c.subcode) << c.what;
    EXPECT_EQ(decoder::CleanSubcodeOf(c.row), c.subcode) << c.what;
    EXPECT_EQ(decoder::ControlBitsOf(c.row), c.controlBits) << c.what;
    EXPECT_EQ(decoder::NationalOptionOf(c.row), c.nationalOption) << c.what;
  }
}

TEST(StatusRow, AByteTheChipCouldNotCorrectLeavesItsFieldUnknown) {
  struct Case {
    int column;
    bool subcodeKnown, optionKnown;
  };
  for (const Case c :
       {Case{0, true, true}, Case{1, true, true}, Case{2, false, true}, Case{3, false, true},
        Case{4, false, true}, Case{5, false, true}, Case{6, true, true}, Case{7, true, false}}) {
    StatusRow row{0x01, 0x02, 0x03, 0x04, 0x05, 0x02, 0x00, 0x06, 0x01, 0x00};
    row[c.column] |= decoder::kStatusHammingError;
    EXPECT_FALSE(decoder::Clean(row, 0, decoder::kStatusControlColumn)) << c.column;
    EXPECT_TRUE(decoder::Clean(row, c.column + 1, decoder::kStatusMagazineColumn)) << c.column;
    EXPECT_EQ(decoder::CleanSubcodeOf(row).has_value(), c.subcodeKnown) << c.column;
    EXPECT_EQ(decoder::NationalOptionOf(row).has_value(), c.optionKnown) << c.column;
  }
  EXPECT_EQ(decoder::NationalOptionOf(std::uint8_t{0x16}), std::nullopt);
  EXPECT_EQ(decoder::NationalOptionOf(std::uint8_t{0xEF}), 7) << "only bit 4 marks an error";
}

TEST(StatusRow, SearchingUntilTheChipTakesAHeader) {
  StatusRow row{};
  EXPECT_FALSE(decoder::Searching(row));
  row[decoder::kStatusSearchColumn] = decoder::kStatusSearching;
  EXPECT_TRUE(decoder::Searching(row));
  row[decoder::kStatusSearchColumn] = static_cast<std::uint8_t>(~decoder::kStatusSearching);
  EXPECT_FALSE(decoder::Searching(row));
}

}  // namespace
