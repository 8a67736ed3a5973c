#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPushButton>
#include <QTemporaryDir>
#include <vector>

#include "support/fake_driver.h"
#include "view/picture.h"
#include "window_fixture.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes ReadAll(const QString& fileName) {
  QFile file(fileName);
  if (!file.open(QIODevice::ReadOnly)) return {};
  const QByteArray content = file.readAll();
  return Bytes(content.begin(), content.end());
}

void WriteAll(const QString& fileName, const QByteArray& content) {
  QFile file(fileName);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(content);
}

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
    ASSERT_TRUE(folder.isValid());
    uitest::Queue(driver, ShownPage());
    window.Start(driver);
  }

  QString Path(const char* name) const { return folder.filePath(QString::fromUtf8(name)); }

  Bytes PageBuffer() const {
    return Bytes(window.state.PageBuffer.begin(), window.state.PageBuffer.begin() + 960);
  }

  void Open(const QString& fileName) {
    window.dialogs.fileName = fileName;
    uitest::Trigger(*window.form, "Ouvrirbtx1");
  }

  void Save(const QString& fileName) {
    window.dialogs.fileName = fileName;
    uitest::Trigger(*window.form, "Sauverbtx1");
  }

  QTemporaryDir folder;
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
  EXPECT_TRUE(QDir(folder.path()).isEmpty());
}

TEST_F(PageFiles, ANameWithoutExtensionIsSavedAsARawPage) {
  Save(Path("page"));
  EXPECT_TRUE(window.dialogs.errors.empty());
  EXPECT_FALSE(QFile::exists(Path("page")));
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

TEST_F(PageFiles, ANameOfNoKnownFormatDoesNothing) {
  Save(Path("notes.dat"));
  Open(Path("notes.dat"));
  EXPECT_TRUE(window.dialogs.errors.empty());
  EXPECT_TRUE(QDir(folder.path()).isEmpty());
}

TEST_F(PageFiles, BitmapRoundTripGivesTheSamePixels) {
  const std::vector<std::uint32_t> shown = Pixels(window.form->ShownPicture());
  Save(Path("shot.bmp"));
  Open(Path("shot.bmp"));
  Save(Path("again.BMP"));
  EXPECT_TRUE(window.dialogs.errors.empty());
  EXPECT_EQ(Pixels(window.form->ShownPicture()), shown);
  const QImage first(Path("shot.bmp"), "BMP");
  const QImage second(Path("again.BMP"), "BMP");
  ASSERT_EQ(first.size(), QSize(480, 250));
  EXPECT_EQ(first.convertToFormat(QImage::Format_RGB32),
            second.convertToFormat(QImage::Format_RGB32));
}

TEST_F(PageFiles, AnOpenedBitmapReplacesThePictureAndLeavesThePage) {
  QImage other(100, 60, QImage::Format_RGB32);
  other.fill(QColor(255, 0, 0));
  ASSERT_TRUE(other.save(Path("other.bmp"), "BMP"));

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
  WriteAll(Path("bad.bmp"), "not a bitmap at all");
  const std::vector<std::uint32_t> shown = Pixels(window.form->ShownPicture());
  Open(Path("bad.bmp"));
  ASSERT_EQ(window.dialogs.errors.size(), 1u);
  EXPECT_TRUE(window.dialogs.errors[0].contains("bad.bmp"));
  EXPECT_EQ(Pixels(window.form->ShownPicture()), shown);
}

TEST_F(PageFiles, AMissingFileIsReportedAndNothingChanges) {
  for (const char* name : {"gone.btx", "gone.bmp"}) {
    SCOPED_TRACE(name);
    window.dialogs.errors.clear();
    Open(Path(name));
    ASSERT_EQ(window.dialogs.errors.size(), 1u);
    EXPECT_TRUE(window.dialogs.errors[0].contains(name));
    EXPECT_EQ(PageBuffer(), ShownPage());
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
  EXPECT_TRUE(QDir(folder.path()).isEmpty());
}

TEST_F(PageFiles, AFailedBitmapSaveLeavesTheOldFile) {
  if (geteuid() == 0) GTEST_SKIP() << "an administrator may write into a read-only folder";
  WriteAll(Path("old.bmp"), "old content");
  ASSERT_TRUE(QFile::setPermissions(folder.path(), QFile::ReadOwner | QFile::ExeOwner));
  Save(Path("old.bmp"));
  QFile::setPermissions(folder.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  ASSERT_EQ(window.dialogs.errors.size(), 1u);
  EXPECT_EQ(ReadAll(Path("old.bmp")),
            Bytes({'o', 'l', 'd', ' ', 'c', 'o', 'n', 't', 'e', 'n', 't'}));
  EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList{"old.bmp"});
}

// The kernel refusing the write halfway (a file-size limit on this process), as a full disk
// would; this also runs for an administrator.
TEST_F(PageFiles, ABitmapWriteRefusedHalfwayLeavesTheOldFile) {
  WriteAll(Path("old.bmp"), "old content");
  rlimit previous{};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &previous), 0);
  const auto previousHandler = ::signal(SIGXFSZ, SIG_IGN);
  rlimit small = previous;
  small.rlim_cur = 1000;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  Save(Path("old.bmp"));
  ::setrlimit(RLIMIT_FSIZE, &previous);
  ::signal(SIGXFSZ, previousHandler);

  ASSERT_EQ(window.dialogs.errors.size(), 1u);
  EXPECT_TRUE(window.dialogs.errors[0].contains("old.bmp"));
  EXPECT_EQ(ReadAll(Path("old.bmp")),
            Bytes({'o', 'l', 'd', ' ', 'c', 'o', 'n', 't', 'e', 'n', 't'}));
  EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"old.bmp"});
}

TEST_F(PageFiles, OnlyTheFilesOwnNameChoosesTheFormat) {
  ASSERT_TRUE(QDir(folder.path()).mkdir("shots.bmp"));
  Save(Path("shots.bmp/page.btx"));
  EXPECT_TRUE(window.dialogs.errors.empty());
  EXPECT_EQ(ReadAll(Path("shots.bmp/page.btx")), ShownPage());

  // The folder itself chosen as a bitmap name: an error, and the folder stays.
  Save(Path("shots.bmp"));
  ASSERT_EQ(window.dialogs.errors.size(), 1u);
  EXPECT_TRUE(window.dialogs.errors[0].contains("shots.bmp"));
  EXPECT_TRUE(QFileInfo(Path("shots.bmp/page.btx")).isFile());
}

TEST_F(PageFiles, APipeIsNeitherReplacedNorReadAsABitmap) {
  const QString pipe = Path("pipe.bmp");
  ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
  Save(pipe);
  Open(pipe);
  ASSERT_EQ(window.dialogs.errors.size(), 2u);
  EXPECT_TRUE(window.dialogs.errors[0].contains("pipe.bmp"));
  struct stat status {};
  ASSERT_EQ(::stat(QFile::encodeName(pipe).constData(), &status), 0);
  EXPECT_TRUE(S_ISFIFO(status.st_mode));
  EXPECT_EQ(QDir(folder.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System),
            QStringList{"pipe.bmp"});
}

}  // namespace
