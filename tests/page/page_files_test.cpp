#include "page/page_files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <limits>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "support/file_size_limit.h"
#include "support/files.h"
#include "support/scratch_folder.h"

namespace {

namespace fs = std::filesystem;
using support::Bytes;
using support::NamesIn;
using support::ReadAll;
using support::WriteAll;

page::PageState NumberedPage() {
  page::PageState state;
  for (std::size_t i = 0; i < state.PageBuffer.size(); ++i) {
    state.PageBuffer[i] = static_cast<std::uint8_t>(i * 7);
  }
  return state;
}

class PageFilesTest : public testing::Test {
 protected:
  support::ScratchFolder folder_;
};

TEST_F(PageFilesTest, PageRoundTripRestoresTheBufferExactly) {
  const page::PageState saved = NumberedPage();
  const fs::path path = folder_ / "page.btx";
  ASSERT_TRUE(page::WritePageFile(saved, path).ok);
  const Bytes bytes = ReadAll(path);
  ASSERT_EQ(bytes.size(), 960u);
  EXPECT_TRUE(std::equal(bytes.begin(), bytes.end(), saved.PageBuffer.begin()));
  // Created under the name as chosen, nothing else left beside it.
  EXPECT_EQ(NamesIn(folder_.Path()), std::set<std::string>{"page.btx"});

  page::PageState opened;
  opened.PageBuffer.fill(0xAA);
  ASSERT_TRUE(page::ReadPageFile(opened, path).ok);
  EXPECT_TRUE(std::equal(saved.PageBuffer.begin(), saved.PageBuffer.begin() + 960,
                         opened.PageBuffer.begin()));
  EXPECT_EQ(opened.PageBuffer[960], 0xAA);
  // Showing the page is the caller's step.
  EXPECT_EQ(opened.DisplayBuffer[0], 0);
}

TEST_F(PageFilesTest, BeforeAnyCaptureZerosAndSpaces) {
  const page::PageState state;
  ASSERT_TRUE(page::WritePageFile(state, folder_ / "page.btx").ok);
  EXPECT_EQ(ReadAll(folder_ / "page.btx"), Bytes(960, 0x00));

  ASSERT_TRUE(page::WriteTextExport(state, folder_ / "page.txt").ok);
  Bytes text;
  for (int row = 0; row < 24; ++row) {
    text.resize(text.size() + 40, 0x20);
    text.push_back(0x0D);
    text.push_back(0x0A);
  }
  EXPECT_EQ(ReadAll(folder_ / "page.txt"), text);
}

TEST_F(PageFilesTest, TextExportMapsBytesOutsidePrintableToSpaces) {
  const std::pair<std::uint8_t, std::uint8_t> mapping[] = {
      {0x00, 0x20}, {0x20, 0x20}, {0x21, 0x21}, {0x7E, 0x7E},
      {0x7F, 0x7F}, {0x80, 0x20}, {0xFF, 0x20},
  };
  page::PageState state;
  // Each value in its own row and column, so a row or column mix-up shows too.
  for (std::size_t i = 0; i < std::size(mapping); ++i) {
    state.PageBuffer[(i * 3 + 1) * 40 + i * 5] = mapping[i].first;
  }
  const fs::path path = folder_ / "page.txt";
  ASSERT_TRUE(page::WriteTextExport(state, path).ok);
  const Bytes text = ReadAll(path);
  ASSERT_EQ(text.size(), 1008u);
  for (std::size_t i = 0; i < std::size(mapping); ++i) {
    EXPECT_EQ(text[(i * 3 + 1) * 42 + i * 5], mapping[i].second) << int(mapping[i].first);
  }
  for (int row = 0; row < 24; ++row) {
    EXPECT_EQ(text[row * 42 + 40], 0x0D) << row;
    EXPECT_EQ(text[row * 42 + 41], 0x0A) << row;
  }
}

TEST_F(PageFilesTest, OpeningReadsAtMost960BytesAndKeepsThePastEnd) {
  const fs::path longFile = folder_ / "long.btx";
  Bytes longBytes(1000);
  for (std::size_t i = 0; i < longBytes.size(); ++i) longBytes[i] = static_cast<std::uint8_t>(i);
  WriteAll(longFile, longBytes);
  page::PageState state;
  state.PageBuffer.fill(0x41);
  const page::FileResult readLong = page::ReadPageFile(state, longFile);
  ASSERT_TRUE(readLong.ok);
  EXPECT_EQ(readLong.notice, "");
  EXPECT_TRUE(std::equal(longBytes.begin(), longBytes.begin() + 960, state.PageBuffer.begin()));
  EXPECT_EQ(state.PageBuffer[960], 0x41);

  const fs::path shortFile = folder_ / "short.btx";
  WriteAll(shortFile, Bytes(100, 0x55));
  state.PageBuffer.fill(0x41);
  const page::FileResult readShort = page::ReadPageFile(state, shortFile);
  ASSERT_TRUE(readShort.ok);
  EXPECT_EQ(readShort.notice,
            "Page incomplète dans le fichier \"" + shortFile.string() +
                "\" : seuls les 100 premiers octets sur 960 ont été lus, le reste "
                "de la page est celui d'avant.");
  EXPECT_EQ(state.PageBuffer[0], 0x55);
  EXPECT_EQ(state.PageBuffer[99], 0x55);
  EXPECT_EQ(state.PageBuffer[100], 0x41);
  EXPECT_EQ(state.PageBuffer[959], 0x41);
}

TEST_F(PageFilesTest, UnreadableFilesAreErrorsThatChangeNothing) {
  WriteAll(folder_ / "empty.btx", {});
  ASSERT_EQ(::mkfifo((folder_ / "pipe.btx").c_str(), 0600), 0);
  struct Case {
    fs::path path;
    const char* reason;
  };
  const Case cases[] = {
      {folder_ / "empty.btx", "le fichier est vide"},
      {folder_ / "missing.btx", "fichier introuvable"},
      {folder_.Path(), "c'est un dossier"},
      {folder_ / "pipe.btx", "ce n'est pas un fichier ordinaire"},
  };
  for (const Case& c : cases) {
    page::PageState state;
    state.PageBuffer.fill(0x41);
    const page::FileResult result = page::ReadPageFile(state, c.path);
    EXPECT_FALSE(result.ok) << c.path;
    EXPECT_EQ(result.error,
              "Impossible de lire le fichier \"" + c.path.string() + "\" : " + c.reason + ".");
    EXPECT_TRUE(std::all_of(state.PageBuffer.begin(), state.PageBuffer.end(),
                            [](auto b) { return b == 0x41; }));
  }
}

TEST(PageFileKinds, TheFileNameAloneChoosesInTheOrderBmpBtxTxtWithoutRegardToCase) {
  using enum page::PageFileKind;
  struct Case {
    const char* path;
    std::vector<page::PageFileKind> kinds;
  };
  const Case cases[] = {
      {"A.BTX.TXT", {kBtx, kTxt}},
      {"A.TXT.BTX", {kBtx, kTxt}},
      {"shots.bmp/page.btx", {kBtx}},
      {"PAGE.BTX", {kBtx}},
      {"page.btx", {kBtx}},
      {"Page.Bmp", {kBmp}},
      {"page", {}},
      {"pages.btx/page", {}},
      {"/home/u/image.txt.bmp", {kBmp, kTxt}},
      {"capture.btxt", {kBtx}},
  };
  for (const Case& c : cases) EXPECT_EQ(page::KindsOf(c.path), c.kinds) << c.path;
}

TEST_F(PageFilesTest, WithoutALimitAFileIsReadWhole) {
  Bytes content(200000);
  for (std::size_t i = 0; i < content.size(); ++i) content[i] = static_cast<std::uint8_t>(i / 7);
  WriteAll(folder_ / "large.bmp", content);
  Bytes read;
  ASSERT_TRUE(
      page::ReadFileBytes(folder_ / "large.bmp", std::numeric_limits<std::size_t>::max(), read).ok);
  EXPECT_EQ(read, content);
}

TEST_F(PageFilesTest, SavingReplacesTheOldFileWhole) {
  const fs::path path = folder_ / "page.btx";
  WriteAll(path, Bytes(2000, 0x77));
  ASSERT_TRUE(page::WritePageFile(NumberedPage(), path).ok);
  EXPECT_EQ(ReadAll(path).size(), 960u);
  EXPECT_EQ(NamesIn(folder_.Path()), std::set<std::string>{"page.btx"});
}

TEST_F(PageFilesTest, SavingThroughALinkKeepsTheLink) {
  WriteAll(folder_ / "real.btx", Bytes(960, 0x77));
  fs::create_symlink("real.btx", folder_ / "link.btx");
  ASSERT_TRUE(page::WritePageFile(NumberedPage(), folder_ / "link.btx").ok);
  EXPECT_TRUE(fs::is_symlink(folder_ / "link.btx"));
  EXPECT_EQ(ReadAll(folder_ / "real.btx")[1], 7);
  EXPECT_EQ(NamesIn(folder_.Path()), (std::set<std::string>{"link.btx", "real.btx"}));
}

TEST_F(PageFilesTest, SavingIntoAFolderThatDoesNotExist) {
  const fs::path path = folder_ / "nowhere" / "page.btx";
  const page::FileResult result = page::WritePageFile(page::PageState{}, path);
  EXPECT_FALSE(result.ok);
  EXPECT_EQ(result.error,
            "Impossible d'écrire le fichier \"" + path.string() + "\" : le dossier n'existe pas.");
  EXPECT_TRUE(NamesIn(folder_.Path()).empty());
}

TEST_F(PageFilesTest, SavingOntoAFolderOrAPipeLeavesIt) {
  fs::create_directory(folder_ / "folder.btx");
  ASSERT_EQ(::mkfifo((folder_ / "pipe.btx").c_str(), 0600), 0);
  const std::pair<const char*, const char*> cases[] = {
      {"folder.btx", "c'est un dossier"}, {"pipe.btx", "ce n'est pas un fichier ordinaire"}};
  for (const auto& [name, reason] : cases) {
    const page::FileResult result = page::WritePageFile(page::PageState{}, folder_ / name);
    EXPECT_FALSE(result.ok) << name;
    EXPECT_NE(result.error.find(reason), std::string::npos) << result.error;
  }
  EXPECT_TRUE(fs::is_directory(folder_ / "folder.btx"));
  EXPECT_TRUE(fs::is_fifo(folder_ / "pipe.btx"));
  EXPECT_EQ(NamesIn(folder_.Path()), (std::set<std::string>{"folder.btx", "pipe.btx"}));
}

// Saves a page as an ordinary user would. Permissions do not bind root, so as root the save runs
// in a child process that has given up its privileges. Nothing when that cannot be done.
std::optional<std::string> SaveAsOrdinaryUser(const fs::path& path) {
  if (::geteuid() != 0) return page::WritePageFile(NumberedPage(), path).error;
  int channel[2];
  if (::pipe(channel) != 0) return std::nullopt;
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(channel[0]);
    constexpr uid_t kNobody = 65534;
    if (::setgid(kNobody) != 0 || ::setuid(kNobody) != 0) ::_exit(2);
    const std::string error = page::WritePageFile(NumberedPage(), path).error;
    const bool sent =
        ::write(channel[1], error.data(), error.size()) == static_cast<ssize_t>(error.size());
    ::_exit(sent ? 0 : 3);
  }
  ::close(channel[1]);
  std::string error;
  char buffer[512];
  ssize_t got = 0;
  while (child > 0 && (got = ::read(channel[0], buffer, sizeof buffer)) > 0) {
    error.append(buffer, static_cast<std::size_t>(got));
  }
  ::close(channel[0]);
  int status = 0;
  if (child < 0 || ::waitpid(child, &status, 0) != child) return std::nullopt;
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
  return error;
}

TEST_F(PageFilesTest, SavingWithoutWriteAccessLeavesTheOldFile) {
  struct Case {
    const char* name;
    fs::perms folder;
    fs::perms file;
  };
  const Case cases[] = {
      {"read-only folder",
       fs::perms::owner_read | fs::perms::owner_exec | fs::perms::others_read |
           fs::perms::others_exec,
       fs::perms::owner_read | fs::perms::owner_write | fs::perms::others_read |
           fs::perms::others_write},
      {"read-only file", fs::perms::owner_all | fs::perms::others_all,
       fs::perms::owner_read | fs::perms::others_read},
  };
  for (const Case& c : cases) {
    const fs::path path = folder_ / "page.btx";
    fs::permissions(folder_.Path(), fs::perms::owner_all);
    WriteAll(path, Bytes(960, 0x77));
    fs::permissions(path, c.file);
    fs::permissions(folder_.Path(), c.folder);
    const std::optional<std::string> error = SaveAsOrdinaryUser(path);
    if (!error) GTEST_SKIP() << "running as root and unable to give up privileges";
    EXPECT_EQ(*error, "Impossible d'écrire le fichier \"" + path.string() + "\" : accès refusé.")
        << c.name;
    EXPECT_EQ(ReadAll(path), Bytes(960, 0x77)) << c.name;
    EXPECT_EQ(NamesIn(folder_.Path()), std::set<std::string>{"page.btx"}) << c.name;
  }
}

// A full disk cannot be had without privileges (/dev/full cannot be renamed onto, a small tmpfs
// needs a mount): the write step fails as a full disk makes it fail, after half the bytes.
TEST_F(PageFilesTest, FullDiskLeavesTheOldFileAndNoTemporaryFile) {
  const fs::path path = folder_ / "page.btx";
  WriteAll(path, Bytes(960, 0x77));
  const auto fillsUpHalfway = [](int fd, std::span<const std::uint8_t> bytes) {
    const ssize_t written = ::write(fd, bytes.data(), bytes.size() / 2);
    return written < 0 ? errno : ENOSPC;
  };
  const Bytes content(960, 0x11);
  const page::FileResult result = page::WriteFileAtomically(path, content, fillsUpHalfway);
  EXPECT_FALSE(result.ok);
  EXPECT_EQ(result.error,
            "Impossible d'écrire le fichier \"" + path.string() + "\" : disque plein.");
  EXPECT_EQ(ReadAll(path), Bytes(960, 0x77));
  EXPECT_EQ(NamesIn(folder_.Path()), std::set<std::string>{"page.btx"});
}

// The kernel itself refusing the write halfway, with a file-size limit on this process.
TEST_F(PageFilesTest, WriteRefusedByTheSystemLeavesTheOldFile) {
  const fs::path path = folder_ / "page.txt";
  WriteAll(path, Bytes(1008, 0x77));
  page::FileResult result;
  {
    const support::FileSizeLimit limit(500);
    ASSERT_TRUE(limit.Active());
    result = page::WriteTextExport(NumberedPage(), path);
  }
  EXPECT_FALSE(result.ok);
  EXPECT_EQ(result.error, "Impossible d'écrire le fichier \"" + path.string() +
                              "\" : fichier trop grand pour ce support.");
  EXPECT_EQ(ReadAll(path), Bytes(1008, 0x77));
  EXPECT_EQ(NamesIn(folder_.Path()), std::set<std::string>{"page.txt"});
}

}  // namespace
