#include <gtest/gtest.h>

#include "archive/exporters.h"
#include "support/archive_pages.h"
#include "support/recorded_data_test.h"

namespace {

using archive::ArchivedPage;
using archive::ExportFormat;

std::string ExportTti(const std::vector<ArchivedPage>& pages) {
  const auto bytes = archive::ExportPages(ExportFormat::kTti, pages);
  return {bytes.begin(), bytes.end()};
}

// Read back by our TTI reader: one page, the same subpages with the same bytes, control bits and
// national option.
void ExpectReadBack(const std::vector<ArchivedPage>& pages) {
  const source::TtiParse parsed = source::ParseTti(ExportTti(pages));
  ASSERT_EQ(parsed.pages.size(), 1u) << parsed.error;
  const auto read = support::TtiPages(parsed.pages[0]);
  ASSERT_EQ(read.size(), pages.size());
  for (std::size_t i = 0; i < pages.size(); ++i) {
    EXPECT_EQ(read[i].page, pages[i].page);
    EXPECT_EQ(read[i].subcode, pages[i].subcode);
    EXPECT_EQ(read[i].controlBits & 0x7FF0, pages[i].controlBits & 0x7FF0) << "subpage " << i;
    EXPECT_EQ(read[i].nationalOption, pages[i].nationalOption);
    EXPECT_EQ(support::SevenBit(read[i]), support::SevenBit(pages[i])) << "subpage " << i;
  }
}

TEST(TtiExport, EveryCodeIncludingLineEndsAndEscapeComesBack) {
  ArchivedPage page = support::PageOfRows({});
  for (std::size_t i = 0; i < page.rows.size(); ++i)
    page.rows[i] = static_cast<std::uint8_t>((i * 7) % 128 | (i % 5 == 0 ? 0x80 : 0));
  const std::string text = ExportTti({page});
  for (const char c : text) EXPECT_TRUE(c == '\r' || c == '\n' || c == 0x1B || c >= 0x20) << int(c);
  ExpectReadBack({page});
}

TEST(TtiExport, ControlBitsAndNationalOptionComeBackThroughPageStatus) {
  for (const std::uint16_t bits : {0x0000, 0x0010, 0x0020, 0x0040, 0x0080, 0x0100, 0x0200, 0x0400,
                                   0x0800, 0x1000, 0x2000, 0x4000, 0x7FF0}) {
    ArchivedPage page = support::PageOfRows({"", "Texte"});
    page.controlBits = bits;
    page.nationalOption = bits >> 12 & 7;
    page.subcode = 0x3F7F;
    ExpectReadBack({page});
  }
}

TEST(TtiExport, SubpagesGoInOneFileInTheirOrder) {
  std::vector<ArchivedPage> pages;
  for (int subcode : {1, 2, 0x10, 0x3F7F}) {
    ArchivedPage page = support::PageOfRows({"", "Sous-page", "", "\x01rouge"});
    page.page = 0x1F0;
    page.subcode = subcode;
    page.rows[45] = static_cast<std::uint8_t>('0' + subcode % 10);
    pages.push_back(page);
  }
  ExpectReadBack(pages);
}

class RecordedTtiExport : public support::RecordedDataTest {};

TEST_F(RecordedTtiExport, TeefaxPagesReadBackTheSame) {
  for (const char* name :
       {"teefax/P100-Index.tti", "teefax/P702-control-codes.tti",
        "teefax/P760-national-option-subsets.tti", "qteletextmaker/Level1p5-Defcon.tti"}) {
    SCOPED_TRACE(name);
    const auto pages = support::TtiPages(DataDir() / "tti" / name);
    ASSERT_FALSE(pages.empty());
    ExpectReadBack(pages);
  }
}

}  // namespace
