#include <gtest/gtest.h>

#include <QImage>
#include <QPushButton>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "support/fake_driver.h"
#include "support/file_size_limit.h"
#include "support/files.h"
#include "support/scratch_folder.h"
#include "view/picture.h"
#include "window_fixture.h"

namespace {

namespace fs = std::filesystem;
using support::Bytes;
using support::NamesIn;
using support::ReadAll;

std::vector<std::uint32_t> Pixels(const view::Picture& picture) {
  return {picture.Data(), picture.Data() + picture.Width() * picture.Height()};
}

// Every byte value in turn, bit 7 included.
Bytes ShownPage() {
  Bytes page(960);
  for (std::size_t i = 0; i < page.size(); ++i) page[i] = static_cast<std::uint8_t>(i * 7);
  return page;
}

class PageFiles : public testing::Test {
 protected:
  void SetUp() override {
    uitest::Queue(driver, ShownPage());
    window.Start(driver);
  }

  fs::path Path(const char* name) const { return folder / name; }

  Bytes PageBuffer() const {
    return Bytes(window.state.PageBuffer.begin(), window.state.PageBuffer.begin() + 960);
  }

  void Open(const fs::path& path) {
    window.dialogs.fileName = uitest::NameOf(path);
    uitest::Trigger(*window.form, "Ouvrirbtx1");
  }

  void Save(const fs::path& path) {
    window.dialogs.fileName = uitest::NameOf(path);
    uitest::Trigger(*window.form, "Sauverbtx1");
  }

  std::set<std::string> Names() const { return NamesIn(folder.Path()); }

  support::ScratchFolder folder;
  support::FakeDriver driver;
  uitest::Window window;
};

TEST_F(PageFiles, DialogsOfferTheirFormatsWithBtxAsDefault) {
  window.dialogs.fileName.reset();
  uitest::Trigger(*window.form, "Ouvrirbtx1");
  uitest::Trigger(*window.form, "Sauverbtx1");
  ASSERT_EQ(window.dialogs.openDialogs.size(), 1u);
  ASSERT_EQ(window.dialogs.saveDialogs.size(), 1u);
  EXPECT_EQ(window.dialogs.openDialogs[0].filter, "Binaire btx (*.BTX);;Bitmap (*.BMP)");
  EXPECT_EQ(window.dialogs.saveDialogs[0].filter,
            "Binaire btx (*.BTX);;Bitmap (*.BMP);;Texte (*.TXT)");
  EXPECT_EQ(window.dialogs.openDialogs[0].defaultSuffix, "btx");
  EXPECT_EQ(window.dialogs.saveDialogs[0].defaultSuffix, "btx");
}

TEST_F(PageFiles, CancelDoesNothing) {
  const view::Picture before = window.form->ShownPicture();
  window.dialogs.fileName.reset();
  uitest::Trigger(*window.form, "Ouvrirbtx1");
  uitest::Trigger(*window.form, "Sauverbtx1");
  EXPECT_TRUE(window.dialogs.errors.empty());
  EXPECT_EQ(PageBuffer(), ShownPage());
  EXPECT_EQ(Pixels(window.form->ShownPicture()), Pixels(before));
  EXPECT_TRUE(Names().empty());
}

TEST_F(PageFiles, ANameWithoutExtensionIsSavedAsARawPage) {
  Save(Path("page"));
  EXPECT_TRUE(window.dialogs.errors.empty());
  EXPECT_FALSE(fs::exists(Path("page")));
  EXPECT_EQ(ReadAll(Path("page.btx")), ShownPage());
}

TEST_F(PageFiles, RawPageRoundTripRestoresThePageAndRedraws) {
  const std::vector<std::uint32_t> shown = Pixels(window.form->ShownPicture());
  Save(Path("page.btx"));
  uitest::Queue(driver, uitest::PageBytes(555, true, 0x41));
  uitest::Find<QPushButton>(*window.form, "Button2")->click();
  ASSERT_NE(PageBuffer(), ShownPage());

  Open(Path("page.btx"));
  EXPECT_TRUE(window.dialogs.errors.empty());
  EXPECT_EQ(PageBuffer(), ShownPage());
  EXPECT_EQ(Pixels(window.form->ShownPicture()), shown);
}

TEST_F(PageFiles, TextAfterRawPageInOneNameEndsAsTheTextExport) {
  Save(Path("A.BTX.TXT"));
  EXPECT_EQ(ReadAll(Path("A.BTX.TXT")).size(), 1008u);
}

TEST_F(PageFiles, ANameOfNoKnownFormatIsSaidAndNothingIsDone) {
  Save(Path("notes.dat"));
  Open(Path("notes.dat"));
  EXPECT_EQ(
      window.dialogs.errors,
      (std::vector<QString>{"Rien n'a été enregistré : \"" + uitest::NameOf(Path("notes.dat")) +
                                "\" ne se termine ni par .btx, ni par .bmp, ni par .txt.",
                            "Rien n'a été ouvert : \"" + uitest::NameOf(Path("notes.dat")) +
                                "\" ne se termine ni par .btx, ni par .bmp, ni par .txt."}));
  EXPECT_TRUE(Names().empty());
}

TEST_F(PageFiles, OpeningATextExportOrAShortPageSaysWhatHappened) {
  Save(Path("page.txt"));
  const Bytes before = PageBuffer();
  Open(Path("page.txt"));
  ASSERT_EQ(window.dialogs.errors.size(), 1u);
  EXPECT_TRUE(window.dialogs.errors[0].contains("export texte"))
      << window.dialogs.errors[0].toStdString();
  EXPECT_EQ(PageBuffer(), before);

  support::WriteAll(Path("short.btx"), Bytes(100, 0x41));
  Open(Path("short.btx"));
  ASSERT_EQ(window.dialogs.warnings.size(), 1u);
  EXPECT_TRUE(window.dialogs.warnings[0].contains("100 premiers octets sur 960"));
  Bytes expected = before;
  std::fill_n(expected.begin(), 100, 0x41);
  EXPECT_EQ(PageBuffer(), expected) << "the bytes as before: the rest is the previous page";
}

TEST_F(PageFiles, BitmapRoundTripGivesTheSamePixels) {
  const std::vector<std::uint32_t> shown = Pixels(window.form->ShownPicture());
  Save(Path("shot.bmp"));
  Open(Path("shot.bmp"));
  Save(Path("again.BMP"));
  EXPECT_TRUE(window.dialogs.errors.empty());
  EXPECT_EQ(Pixels(window.form->ShownPicture()), shown);
  const QImage first(uitest::NameOf(Path("shot.bmp")), "BMP");
  const QImage second(uitest::NameOf(Path("again.BMP")), "BMP");
  ASSERT_EQ(first.size(), QSize(480, 250));
  EXPECT_EQ(first.convertToFormat(QImage::Format_RGB32),
            second.convertToFormat(QImage::Format_RGB32));
}

TEST_F(PageFiles, AnOpenedBitmapReplacesThePictureAndLeavesThePage) {
  QImage other(100, 60, QImage::Format_RGB32);
  other.fill(QColor(255, 0, 0));
  ASSERT_TRUE(other.save(uitest::NameOf(Path("other.bmp")), "BMP"));

  Open(Path("other.bmp"));
  const view::Picture& picture = window.form->ShownPicture();
  ASSERT_EQ(picture.Width(), 100);
  ASSERT_EQ(picture.Height(), 60);
  EXPECT_EQ(picture.Pixel(50, 30), view::Rgb(255, 0, 0));
  EXPECT_EQ(PageBuffer(), ShownPage());

  // Saving as a raw page writes the last page, not the picture.
  Save(Path("after.btx"));
  EXPECT_EQ(ReadAll(Path("after.btx")), ShownPage());
}

TEST_F(PageFiles, AnUnreadableBitmapIsReportedAndThePictureStays) {
  const std::string text = "not a bitmap at all";
  support::WriteAll(Path("bad.bmp"), Bytes(text.begin(), text.end()));
  const std::vector<std::uint32_t> shown = Pixels(window.form->ShownPicture());
  Open(Path("bad.bmp"));
  ASSERT_EQ(window.dialogs.errors.size(), 1u);
  EXPECT_EQ(window.dialogs.errors[0], "Impossible de lire le fichier \"" +
                                          uitest::NameOf(Path("bad.bmp")) +
                                          "\" : ce n'est pas une image BMP lisible.");
  EXPECT_EQ(Pixels(window.form->ShownPicture()), shown);
}

TEST_F(PageFiles, AMissingFileIsReportedAndNothingChanges) {
  const std::vector<std::uint32_t> shown = Pixels(window.form->ShownPicture());
  for (const char* name : {"gone.btx", "gone.bmp"}) {
    SCOPED_TRACE(name);
    window.dialogs.errors.clear();
    Open(Path(name));
    ASSERT_EQ(window.dialogs.errors.size(), 1u);
    EXPECT_TRUE(window.dialogs.errors[0].contains(name));
    EXPECT_EQ(PageBuffer(), ShownPage());
    EXPECT_EQ(Pixels(window.form->ShownPicture()), shown);
  }
}

TEST_F(PageFiles, ASaveIntoAMissingFolderIsReportedAndLeavesNothing) {
  for (const char* name : {"missing/page.btx", "missing/page.bmp", "missing/page.txt"}) {
    SCOPED_TRACE(name);
    window.dialogs.errors.clear();
    Save(Path(name));
    ASSERT_EQ(window.dialogs.errors.size(), 1u);
    EXPECT_TRUE(window.dialogs.errors[0].contains("page."));
  }
  EXPECT_TRUE(Names().empty());
}

// The bitmap goes through the page files' replace: the kernel refusing the write halfway (a
// file-size limit on this process, as a full disk would) leaves the old file and nothing beside.
TEST_F(PageFiles, ABitmapWriteRefusedHalfwayLeavesTheOldFile) {
  const Bytes old = {'o', 'l', 'd', ' ', 'c', 'o', 'n', 't', 'e', 'n', 't'};
  support::WriteAll(Path("old.bmp"), old);
  {
    const support::FileSizeLimit limit(1000);
    ASSERT_TRUE(limit.Active());
    Save(Path("old.bmp"));
  }
  ASSERT_EQ(window.dialogs.errors.size(), 1u);
  EXPECT_EQ(window.dialogs.errors[0], "Impossible d'écrire le fichier \"" +
                                          uitest::NameOf(Path("old.bmp")) +
                                          "\" : fichier trop grand pour ce support.");
  EXPECT_EQ(ReadAll(Path("old.bmp")), old);
  EXPECT_EQ(Names(), std::set<std::string>{"old.bmp"});
}

TEST_F(PageFiles, OnlyTheFilesOwnNameChoosesTheFormat) {
  fs::create_directory(Path("shots.bmp"));
  Save(Path("shots.bmp/page.btx"));
  EXPECT_TRUE(window.dialogs.errors.empty());
  EXPECT_EQ(ReadAll(Path("shots.bmp/page.btx")), ShownPage());
}

}  // namespace
