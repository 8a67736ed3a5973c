// The program as the user runs it, on the demo service and on recordings built here: what it
// writes, what it keeps with --changes, its exit statuses, and what a full disk or a missing
// folder leaves.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "capture_run.h"
#include "source/demo_pages.h"
#include "support/file_size_limit.h"
#include "support/files.h"
#include "support/scratch_folder.h"
#include "teletext/t42_packet.h"

namespace {

using capturetest::FilesEndingWith;
using capturetest::ProgramRun;
using capturetest::RunFolder;
using capturetest::RunProgram;
using capturetest::RunProgramWithWriters;

std::string Row(const support::Bytes& page, int row) {
  return std::string(page.begin() + row * 40, page.begin() + row * 40 + 40);
}

std::string Padded(std::string text) {
  text.resize(40, ' ');
  return text;
}

TEST(CaptureProgramTest, TheDemosPage102ComesWithEverySubpage) {
  support::ScratchFolder out;
  const auto run =
      RunProgram({"--pages", "102", "--subpages", "--format", "btx", "--out", out.Path().string()});
  ASSERT_EQ(run.status, 0) << run.err;
  const auto folder = RunFolder(out.Path());
  ASSERT_FALSE(folder.empty());

  const auto pages = source::DemoPages();
  const auto page102 = std::find_if(
      pages.begin(), pages.end(), [](const source::DemoPage& page) { return page.number == 102; });
  ASSERT_NE(page102, pages.end());
  ASSERT_GT(page102->subpages.size(), 1u);
  std::vector<std::string> expected;
  for (std::size_t i = 1; i <= page102->subpages.size(); ++i)
    expected.push_back("P102-000" + std::to_string(i) + ".btx");
  ASSERT_EQ(FilesEndingWith(folder, ".btx"), expected);
  for (std::size_t i = 0; i < page102->subpages.size(); ++i) {
    const support::Bytes bytes = support::ReadAll(folder / expected[i]);
    ASSERT_EQ(bytes.size(), 960u);
    for (int row = 1; row <= 23; ++row)
      EXPECT_EQ(Row(bytes, row), Padded(page102->subpages[i][row]))
          << expected[i] << " row " << row;
  }
  EXPECT_TRUE(std::filesystem::exists(folder / "index.html"));
  EXPECT_TRUE(std::filesystem::exists(folder / "service.json"));
}

// The engine's capture says how many bytes merging the receptions set right: none on a bus that
// flips no bits.
TEST(CaptureProgramTest, ServiceJsonCountsTheBytesMergingCorrected) {
  support::ScratchFolder out;
  const auto run = RunProgram({"--cycles", "4", "--format", "btx", "--out", out.Path().string()});
  ASSERT_EQ(run.status, 0) << run.err;
  const auto service =
      nlohmann::json::parse(support::ReadAll(RunFolder(out.Path()) / "service.json"));
  ASSERT_TRUE(service.contains("correctedBytes"));
  EXPECT_EQ(service.at("correctedBytes").get<long long>(), 0);
}

TEST(CaptureProgramTest, EveryLinkOfTheArchiveLeadsToOneOfItsFiles) {
  support::ScratchFolder out;
  const auto run = RunProgram(
      {"--subpages", "--changes", "--format", "html,png,txt", "--out", out.Path().string()});
  ASSERT_EQ(run.status, 0) << run.err;
  const auto folder = RunFolder(out.Path());
  constexpr std::string_view kHref = "href=\"";
  int links = 0;
  for (const std::string& name : FilesEndingWith(folder, ".html")) {
    const support::Bytes bytes = support::ReadAll(folder / name);
    const std::string html(bytes.begin(), bytes.end());
    for (std::size_t at = html.find(kHref); at != std::string::npos;
         at = html.find(kHref, at + 1)) {
      ++links;
      // A file of the folder, or a place in one: "P102.html", "#s0002", "P102.html#s0002".
      const std::size_t start = at + kHref.size();
      const std::string target = html.substr(start, html.find('"', start) - start);
      const std::size_t hash = target.find('#');
      const std::string file = hash == 0 ? name : target.substr(0, hash);
      ASSERT_TRUE(std::filesystem::is_regular_file(folder / file))
          << name << " links to " << target;
      if (hash == std::string::npos) continue;
      const support::Bytes linked = support::ReadAll(folder / file);
      EXPECT_NE(
          std::string(linked.begin(), linked.end()).find("id=\"" + target.substr(hash + 1) + "\""),
          std::string::npos)
          << name << " links to " << target;
    }
  }
  // The index links every file, the demo's pages link one another.
  EXPECT_GT(links, 30);
  const support::Bytes index = support::ReadAll(folder / "P100.html");
  EXPECT_NE(std::string(index.begin(), index.end()).find("href=\"P101.html\""), std::string::npos);
}

TEST(CaptureProgramTest, ExitStatusSaysWhatWasCaptured) {
  support::ScratchFolder out;
  const std::string folder = out.Path().string();
  struct Case {
    std::vector<std::string> arguments;
    int status;
    const char* told;  // in the error output
  };
  const Case cases[] = {
      {{"--pages", "100,101", "--format", "btx", "--out", folder}, 0, ""},
      {{"--pages", "100,777", "--format", "btx", "--out", folder}, 1, "777"},
      {{"--pages", "700-799", "--format", "btx", "--out", folder}, 1, "Aucune page"},
      {{"--pages", "100", "--cycles", "1", "--format", "btx", "--out", folder}, 0, ""},
      {{"--out", folder, "--pages", "abc"}, 2, "--pages"},
      {{"--pages", "100"}, 2, "--out"},
      {{"--source", folder + "/absent.t42", "--out", folder}, 2, "absent.t42"},
      {{"--out", folder + "/absent"}, 2, "n'existe pas"},
  };
  for (const Case& test : cases) {
    const auto run = RunProgram(test.arguments);
    SCOPED_TRACE(testing::Message() << test.arguments[1] << " " << test.arguments.back());
    EXPECT_EQ(run.status, test.status) << run.err;
    EXPECT_NE(run.err.find(test.told), std::string::npos) << run.err;
  }
}

TEST(CaptureProgramTest, TheSummaryCountsInGoodFrench) {
  support::ScratchFolder out;
  const std::pair<std::string, const char*> cases[] = {
      {"100", "1 page (1 page ou sous-page) capturée en "},
      {"100,101", "2 pages (2 pages et sous-pages) capturées en "},
  };
  for (const auto& [pages, told] : cases) {
    const auto run =
        RunProgram({"--pages", pages, "--format", "btx", "--out", out.Path().string()});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out.rfind(told, 0), 0u) << run.out;
  }
}

TEST(CaptureProgramTest, HelpAndVersionGoToTheOutputWithStatusZero) {
  const auto help = RunProgram({"--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.out.find("--pages"), std::string::npos);
  const auto version = RunProgram({"--version"});
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out.rfind("teletexte-capture ", 0), 0u);
}

// Page 100 sent six times a cycle, its text changing once (and back at the start of the next
// pass), its header clock changing every time; page 200 fills the time between.
support::Bytes ChangingPage100() {
  std::vector<teletext::Packet> packets;
  for (int sending = 0; sending < 6; ++sending) {
    teletext::HeaderFields header;
    header.page = 0x00;
    const std::string clock = "12:00:0" + std::to_string(sending);
    packets.push_back(teletext::MakeHeader(header, "ESSAI    " + clock));
    packets.push_back(teletext::MakeRow(1, 1, sending < 3 ? "Premier texte" : "Second texte"));
    packets.push_back(teletext::MakeRow(1, 2, "Ligne fixe"));
    teletext::HeaderFields filler;
    filler.magazine = 2;
    packets.push_back(teletext::MakeHeader(filler, "ESSAI    " + clock));
    for (int i = 0; i < 300; ++i)
      packets.push_back(teletext::MakeRow(2, 1 + i % 23, "Remplissage"));
  }
  support::Bytes bytes;
  for (const auto& packet : packets)
    bytes.insert(bytes.end(), packet.bytes.begin(), packet.bytes.end());
  return bytes;
}

TEST(CaptureProgramTest, ChangesKeepsAVersionOnlyWhenTheTextChanged) {
  support::ScratchFolder out;
  const auto recording = out / "changing.t42";
  support::WriteAll(recording, ChangingPage100());
  // Both paths: the packets read one by one, and the chip with its harvest engine.
  for (const std::vector<std::string>& path : {std::vector<std::string>{}, {"--puce"}}) {
    SCOPED_TRACE(path.empty() ? "decoder" : "chip");
    const auto runFolder = out / (path.empty() ? "decoder" : "chip");
    std::filesystem::create_directory(runFolder);
    // Two passes: the text changes three times (first, second, first, second).
    std::vector<std::string> command = {
        "--source",  recording.string(), "--pages", "100",   "--cycles",        "2",
        "--changes", "--format",         "btx",     "--out", runFolder.string()};
    command.insert(command.end(), path.begin(), path.end());
    const auto run = RunProgram(command);
    ASSERT_EQ(run.status, 0) << run.err;
    const auto folder = RunFolder(runFolder);
    std::vector<std::string> versions;
    for (const std::string& name : FilesEndingWith(folder, ".btx"))
      if (name != "P100-0000.btx") versions.push_back(name);
    // Every version a change, in order of arrival (names by time sort in that order).
    ASSERT_GE(versions.size(), 2u);
    ASSERT_LE(versions.size(), 4u);
    std::string previous;
    for (const std::string& name : versions) {
      EXPECT_EQ(name.rfind("P100-0000-", 0), 0u) << name;
      const std::string text = Row(support::ReadAll(folder / name), 1);
      EXPECT_TRUE(text == Padded("Premier texte") || text == Padded("Second texte")) << text;
      EXPECT_NE(text, previous) << name;
      previous = text;
    }
    EXPECT_EQ(Row(support::ReadAll(folder / "P100-0000.btx"), 1), previous);
  }
}

TEST(CaptureProgramTest, AFullDiskStopsWithAMessageAndLeavesOnlyWholeFiles) {
  support::ScratchFolder out;
  // Room for a page file (960 bytes), not for the index of ten pages and subpages.
  const support::FileSizeLimit limit(1000);
  ASSERT_TRUE(limit.Active());
  const auto run = RunProgram({"--subpages", "--format", "btx", "--out", out.Path().string()});
  EXPECT_EQ(run.status, 2);
  EXPECT_NE(run.err.find("index.html"), std::string::npos) << run.err;
  const auto folder = RunFolder(out.Path());
  ASSERT_FALSE(folder.empty());
  EXPECT_FALSE(std::filesystem::exists(folder / "index.html"));
  EXPECT_FALSE(std::filesystem::exists(folder / "service.json"));
  for (const std::string& name : support::NamesIn(folder)) {
    EXPECT_TRUE(name.ends_with(".btx")) << name;
    EXPECT_EQ(std::filesystem::file_size(folder / name), 960u) << name;
  }
}

// Every file of a folder by name, with its bytes.
std::map<std::string, support::Bytes> FilesIn(const std::filesystem::path& folder) {
  std::map<std::string, support::Bytes> files;
  for (const std::string& name : support::NamesIn(folder))
    files[name] = support::ReadAll(folder / name);
  return files;
}

TEST(CaptureProgramTest, SeveralWritersWriteTheSameFilesAsOne) {
  support::ScratchFolder out;
  const auto recording = out / "changing.t42";
  support::WriteAll(recording, ChangingPage100());
  const std::string everyFormat = "btx,png,html,txt,t42,tti,json";
  const std::vector<std::vector<std::string>> captures = {
      {"--subpages", "--format", everyFormat},
      {"--source", recording.string(), "--cycles", "2", "--changes", "--format", everyFormat},
      // Versions written while the recording is read.
      {"--source", recording.string(), "--cycles", "2", "--changes", "--subpages", "--format",
       everyFormat},
  };
  int run = 0;
  for (const auto& arguments : captures) {
    std::map<unsigned, std::map<std::string, support::Bytes>> files;
    for (const unsigned writers : {1u, 4u}) {
      const auto folder = out / ("run" + std::to_string(++run));
      std::filesystem::create_directory(folder);
      std::vector<std::string> command = arguments;
      command.insert(command.end(), {"--out", folder.string()});
      const auto result = RunProgramWithWriters(command, writers);
      ASSERT_EQ(result.status, 0) << result.err;
      files[writers] = FilesIn(RunFolder(folder));
    }
    SCOPED_TRACE(arguments.front());
    ASSERT_GT(files[1].size(), 20u);
    ASSERT_EQ(files[1].size(), files[4].size());
    for (const auto& [name, bytes] : files[1]) {
      ASSERT_TRUE(files[4].contains(name)) << name;
      EXPECT_TRUE(files[4][name] == bytes) << name;
    }
  }
}

TEST(CaptureProgramTest, AFullDiskUnderSeveralWritersLeavesOnlyWholeFiles) {
  support::ScratchFolder out;
  const auto recording = out / "changing.t42";
  support::WriteAll(recording, ChangingPage100());
  const std::vector<std::vector<std::string>> captures = {
      {"--subpages", "--format", "btx,png,html,txt,json"},
      // Versions written while the recording is read: the reading stops at the first failure.
      {"--source", recording.string(), "--cycles", "3", "--changes", "--subpages", "--format",
       "btx,png,html,txt,json"},
  };
  int run = 0;
  for (const auto& arguments : captures) {
    SCOPED_TRACE(arguments.front());
    auto to = [&](const std::filesystem::path& folder) {
      std::filesystem::create_directories(folder);
      std::vector<std::string> command = arguments;
      command.insert(command.end(), {"--out", folder.string()});
      return command;
    };
    const auto wholeFolder = out / ("whole" + std::to_string(++run));
    ASSERT_EQ(RunProgramWithWriters(to(wholeFolder), 1).status, 0);
    const auto whole = FilesIn(RunFolder(wholeFolder));

    const auto fullFolder = out / ("full" + std::to_string(run));
    ProgramRun full;
    {
      // Room for a page file (960 bytes), not for an HTML or JSON page.
      const support::FileSizeLimit limit(1000);
      ASSERT_TRUE(limit.Active());
      full = RunProgramWithWriters(to(fullFolder), 4);
    }
    EXPECT_EQ(full.status, 2);
    EXPECT_NE(full.err.find("Impossible d'écrire"), std::string::npos) << full.err;
    // One message: the first failure, not one per writer.
    EXPECT_EQ(full.err.find("Impossible d'écrire"), full.err.rfind("Impossible d'écrire"))
        << full.err;
    const auto folder = RunFolder(fullFolder);
    ASSERT_FALSE(folder.empty());
    const auto left = FilesIn(folder);
    EXPECT_FALSE(left.contains("index.html"));
    EXPECT_FALSE(left.contains("service.json"));
    // Every file left is whole (no temporary file either: its name starts with a dot).
    for (const auto& [name, bytes] : left) {
      ASSERT_TRUE(whole.contains(name)) << name;
      EXPECT_TRUE(whole.at(name) == bytes) << name;
    }
  }
}

TEST(CaptureProgramTest, AMissingOutputFolderIsToldBeforeCapturing) {
  support::ScratchFolder out;
  const auto run = RunProgram({"--format", "btx", "--out", (out / "absent").string()});
  EXPECT_EQ(run.status, 2);
  EXPECT_NE(run.err.find("absent"), std::string::npos);
  EXPECT_TRUE(support::NamesIn(out.Path()).empty());
}

}  // namespace
