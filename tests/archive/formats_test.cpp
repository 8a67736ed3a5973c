#include <gtest/gtest.h>

#include <stdexcept>

#include "archive/exporters.h"
#include "page/page_files.h"
#include "support/archive_pages.h"
#include "support/files.h"
#include "support/scratch_folder.h"

namespace {

using archive::ExportFormat;

TEST(ExportFormats, NamesReadBackAsTheirFormatAndOthersAreRefused) {
  const std::pair<ExportFormat, const char*> formats[] = {
      {ExportFormat::kBtx, "btx"},  {ExportFormat::kPng, "png"}, {ExportFormat::kHtml, "html"},
      {ExportFormat::kTxt, "txt"},  {ExportFormat::kT42, "t42"}, {ExportFormat::kTti, "tti"},
      {ExportFormat::kJson, "json"}};
  for (const auto& [format, name] : formats) {
    EXPECT_EQ(archive::ExtensionOf(format), name);
    EXPECT_EQ(archive::ParseExportFormat(name), format) << name;
    EXPECT_EQ(archive::HoldsSubpages(format),
              format == ExportFormat::kHtml || format == ExportFormat::kTti)
        << name;
  }
  EXPECT_EQ(archive::ParseExportFormat("PNG"), ExportFormat::kPng);
  for (const char* wrong : {"", "htm", "pngx", "bmp", ".png"})
    EXPECT_EQ(archive::ParseExportFormat(wrong), std::nullopt) << wrong;
}

TEST(ExportFormats, TheTableGivesTheDialogItsTypesAndTheCommandLineItsList) {
  struct Case {
    ExportFormat format;
    const char* label;
  };
  // In the dialog's order.
  const Case dialog[] = {
      {ExportFormat::kPng, "Image PNG"},   {ExportFormat::kHtml, "Page web HTML"},
      {ExportFormat::kTxt, "Texte UTF-8"}, {ExportFormat::kT42, "Paquets T42"},
      {ExportFormat::kTti, "Page TTI"},    {ExportFormat::kJson, "Cellules JSON"},
      {ExportFormat::kBtx, "Binaire btx"}};
  const std::vector<ExportFormat> formats = archive::DialogFormats();
  ASSERT_EQ(formats.size(), std::size(dialog));
  for (std::size_t i = 0; i < formats.size(); ++i) {
    EXPECT_EQ(formats[i], dialog[i].format) << i;
    EXPECT_EQ(archive::RowOf(dialog[i].format).label, dialog[i].label) << i;
    EXPECT_EQ(archive::RowOf(dialog[i].format).format, dialog[i].format) << i;
  }
  EXPECT_EQ(archive::FormatKeywords(), "btx, png, html, txt, t42, tti, json");
  EXPECT_EQ(archive::FormatKeywordsWithNotes(),
            "btx (960 octets, comme « Sauver »), png, html, txt (UTF-8), t42, tti, json");
}

TEST(ExportFormats, NoPageOrSeveralSubpagesInAOneSubpageFormatIsAnError) {
  const std::vector<archive::ArchivedPage> two(2, support::PageOfRows({}));
  EXPECT_THROW(archive::ExportPages(ExportFormat::kPng, {}), std::invalid_argument);
  EXPECT_THROW(archive::ExportPages(ExportFormat::kT42, two), std::invalid_argument);
  EXPECT_NO_THROW(archive::ExportPages(ExportFormat::kTti, two));
}

TEST(ExportFormats, BtxIsTheFileSauverWrites) {
  archive::ArchivedPage page = support::PageOfRows({"\x07P100", "\x01Rouge \x92mosaic"});
  page.rows[959] = 0xFF;
  page::PageState state;
  std::copy(page.rows.begin(), page.rows.end(), state.PageBuffer.begin());
  state.PageBuffer[1000] = 0x55;  // past the page: never written
  const support::ScratchFolder folder;
  ASSERT_TRUE(page::WritePageFile(state, folder / "page.btx").ok);

  const auto exported = archive::ExportPages(ExportFormat::kBtx, std::span(&page, 1));
  EXPECT_EQ(exported.size(), 960u);
  EXPECT_EQ(exported, support::ReadAll(folder / "page.btx"));
}

}  // namespace
