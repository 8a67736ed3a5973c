#include <gtest/gtest.h>

#include "archive/exporters.h"
#include "support/archive_pages.h"
#include "support/recorded_data_test.h"

namespace {

using archive::ArchivedPage;
using archive::ExportFormat;
using archive::MosaicText;

std::vector<std::string> Lines(const ArchivedPage& page, MosaicText mosaics = MosaicText::kBlanks,
                               bool reveal = false) {
  archive::ExportOptions options;
  options.reveal = reveal;
  options.mosaics = mosaics;
  const auto bytes = archive::ExportPages(ExportFormat::kTxt, std::span(&page, 1), options);
  std::vector<std::string> lines;
  std::string line;
  for (const auto byte : bytes) {
    if (byte == '\n') {
      lines.push_back(line);
      line.clear();
    } else {
      line += static_cast<char>(byte);
    }
  }
  EXPECT_TRUE(line.empty()) << "the last line is not ended";
  return lines;
}

TEST(TxtExport, MosaicsAreBlanksOrTheirSextantCharacters) {
  // Graphics white (0x17), then: nothing, the left column, the right column, all six, sextant 1
  // alone, all but sextant 1; separated graphics (0x1A) draw with the same characters; a capital
  // shows through.
  const ArchivedPage page = support::PageOfRows({"", "\x17\x20\x35\x6A\x7F\x21\x7E\x1A\x7F\x41"});
  EXPECT_EQ(Lines(page)[1], std::string(9, ' ') + "A");
  EXPECT_EQ(Lines(page, MosaicText::kSextants)[1],
            "  \u258C\u2590\u2588\U0001FB00\U0001FB3B \u2588A");
}

TEST(TxtExport, EveryRowIsALineAndDoubleHeightIsWrittenOnce) {
  const ArchivedPage page = support::PageOfRows({"",
                                                 "\x0D"
                                                 "Grand titre",
                                                 "dessous", "Texte"});
  const auto lines = Lines(page);
  ASSERT_EQ(lines.size(), 24u);
  EXPECT_EQ(lines[1], " Grand titre");
  EXPECT_EQ(lines[2], "");
  EXPECT_EQ(lines[3], "Texte");
}

TEST(TxtExport, ConcealedTextOnlyWhenRevealed) {
  const ArchivedPage page = support::PageOfRows({"", "R\x18secret"});
  EXPECT_EQ(Lines(page)[1], "R");
  EXPECT_EQ(Lines(page, MosaicText::kBlanks, true)[1], "R secret");
}

class RecordedTxtExport : public support::RecordedDataTest {};

TEST_F(RecordedTxtExport, FrenchBroadcastPageGivesItsAccentedLetters) {
  const auto pages = support::RecordedPages(DataDir() / "t42/arte-tnt-fr.t42");
  const auto index = std::find_if(pages.begin(), pages.end(),
                                  [](const ArchivedPage& p) { return p.page == 0x100; });
  ASSERT_NE(index, pages.end());
  std::string text;
  for (const std::string& line : Lines(*index)) text += line + "\n";
  EXPECT_NE(text.find("colère"), std::string::npos) << text;
  EXPECT_NE(text.find("édifiant"), std::string::npos) << text;
  EXPECT_EQ(text.find('`'), std::string::npos);
}

// The Teefax test page shows the thirteen national positions on row 9 for each national option;
// the letters expected are those of the teletext standard's tables.
TEST_F(RecordedTxtExport, NationalPositionsInFrenchAndItalian) {
  const auto pages = support::TtiPages(DataDir() / "tti/teefax/P760-national-option-subsets.tti");
  const std::pair<int, const char*> expected[] = {
      {1, "   é  ï  à  ë  ê  ù  î  #  è  â  ô  û  ç"},
      {6, "   £  $  é  °  ç  →  ↑  #  ù  à  ò  è  ì"},
  };
  for (const auto& [option, letters] : expected) {
    const auto page = std::find_if(
        pages.begin(), pages.end(),
        [option = option](const ArchivedPage& p) { return p.nationalOption == option; });
    ASSERT_NE(page, pages.end()) << "no subpage with national option " << option;
    EXPECT_EQ(Lines(*page)[9], letters) << "national option " << option;
  }
}

}  // namespace
