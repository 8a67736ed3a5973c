#include <gtest/gtest.h>

#include <QImage>
#include <filesystem>
#include <set>
#include <string>

#include "source/t42_reader.h"
#include "support/fake_driver.h"
#include "support/file_size_limit.h"
#include "support/files.h"
#include "support/scratch_folder.h"
#include "teletext/t42_packet.h"
#include "window_fixture.h"

namespace {

namespace fs = std::filesystem;
using support::Bytes;
using support::ReadAll;

// Page 100 with its header and a French letter (0x7B: â).
Bytes ShownPage() {
  Bytes page(960, ' ');
  const std::string header = "\x07P100   TELETEXTE 100 Lun 15/12";
  std::copy(header.begin(), header.end(), page.begin());
  const std::string row =
      "\x01"
      "Caf\x7B au lait";
  std::copy(row.begin(), row.end(), page.begin() + 40);
  return page;
}

class Export : public testing::Test {
 protected:
  void SetUp() override {
    uitest::Queue(driver, ShownPage());
    window.Start(driver);
  }

  // "Exporter…" answered with the type at `index` of the list and that name.
  void ExportAs(int type, const fs::path& path) {
    window.dialogs.exportChoice = ui::ExportChoice{uitest::NameOf(path), type};
    uitest::Trigger(*window.form, "Exporter1");
  }

  int TypeOf(const char* suffix) const {
    const QStringList& suffixes = window.dialogs.exportDialogs.at(0).second;
    return static_cast<int>(suffixes.indexOf(QString::fromLatin1(suffix)));
  }

  std::set<std::string> Names() const { return support::NamesIn(folder.Path()); }

  support::ScratchFolder folder;
  support::FakeDriver driver;
  uitest::Window window;
};

TEST_F(Export, TheDialogOffersEveryFormatAndCancelWritesNothing) {
  uitest::Trigger(*window.form, "Exporter1");
  ASSERT_EQ(window.dialogs.exportDialogs.size(), 1u);
  const auto& [types, suffixes] = window.dialogs.exportDialogs[0];
  EXPECT_EQ(suffixes, (QStringList{"png", "html", "txt", "t42", "tti", "json", "btx"}));
  ASSERT_EQ(types.size(), suffixes.size());
  for (qsizetype i = 0; i < types.size(); ++i)
    EXPECT_TRUE(types[i].endsWith("(*." + suffixes[i] + ")")) << types[i].toStdString();
  EXPECT_TRUE(window.dialogs.errors.empty());
  EXPECT_TRUE(Names().empty());
  EXPECT_TRUE(window.dialogs.saveDialogs.empty()) << "Sauver's dialog is not used";
}

TEST_F(Export, EachFormatWritesThePageShownUnderTheNameGiven) {
  uitest::Trigger(*window.form, "Exporter1");
  for (const char* suffix : {"png", "html", "txt", "t42", "tti", "json", "btx"}) {
    SCOPED_TRACE(suffix);
    ExportAs(TypeOf(suffix), folder / "page");
    const fs::path written = folder / (std::string("page.") + suffix);
    ASSERT_TRUE(fs::is_regular_file(written));
    EXPECT_GT(fs::file_size(written), 0u);
  }
  EXPECT_TRUE(window.dialogs.errors.empty());
  EXPECT_EQ(Names().size(), 7u);

  EXPECT_EQ(ReadAll(folder / "page.btx"), ShownPage()) << "the bytes Sauver writes";
  const Bytes text = ReadAll(folder / "page.txt");
  EXPECT_NE(std::string(text.begin(), text.end()).find(" Cafâ au lait\n"), std::string::npos)
      << "the page's letters, the window's French set";
  const QImage png(uitest::NameOf(folder / "page.png"), "PNG");
  EXPECT_EQ(png.size(), QSize(480, 250));
  const auto packets = source::ReadT42(ReadAll(folder / "page.t42"), std::chrono::milliseconds(5));
  ASSERT_EQ(packets.size(), 24u);
  const teletext::HeaderFields header = teletext::DecodeHeader(packets[0]).fields;
  EXPECT_EQ(header.magazine, 1);
  EXPECT_EQ(header.page, 0x00) << "the page in the page box";
}

TEST_F(Export, TheTypeChosenDecidesAndANameWithAnExtensionKeepsIt) {
  uitest::Trigger(*window.form, "Exporter1");
  ExportAs(TypeOf("png"), folder / "picture.image");
  EXPECT_TRUE(QImage(uitest::NameOf(folder / "picture.image"), "PNG").size().isValid());
  EXPECT_EQ(Names(), std::set<std::string>{"picture.image"});
}

TEST_F(Export, AMissingFolderIsReportedAndLeavesNothing) {
  uitest::Trigger(*window.form, "Exporter1");
  ExportAs(TypeOf("html"), folder / "missing/page.html");
  ASSERT_EQ(window.dialogs.errors.size(), 1u);
  EXPECT_EQ(window.dialogs.errors[0], "Impossible d'écrire le fichier \"" +
                                          uitest::NameOf(folder / "missing/page.html") +
                                          "\" : le dossier n'existe pas.");
  EXPECT_TRUE(Names().empty());
}

// The kernel refusing the write halfway (a file-size limit on this process, as a full disk
// would) leaves the old file and nothing beside it.
TEST_F(Export, AWriteRefusedHalfwayLeavesTheOldFile) {
  const Bytes old = {'o', 'l', 'd'};
  support::WriteAll(folder / "page.json", old);
  uitest::Trigger(*window.form, "Exporter1");
  {
    const support::FileSizeLimit limit(1000);
    ASSERT_TRUE(limit.Active());
    ExportAs(TypeOf("json"), folder / "page.json");
  }
  ASSERT_EQ(window.dialogs.errors.size(), 1u);
  EXPECT_TRUE(window.dialogs.errors[0].contains("fichier trop grand pour ce support"));
  EXPECT_EQ(ReadAll(folder / "page.json"), old);
  EXPECT_EQ(Names(), std::set<std::string>{"page.json"});
}

}  // namespace
