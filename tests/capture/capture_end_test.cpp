// When a capture ends by itself, and with --cycles: on recordings read as they play (longer than
// the scan of their start), on subpages taking turns more slowly than the service's cycle, and on
// pages whose source announces them.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "capture_run.h"
#include "support/files.h"
#include "support/recorded_data_test.h"
#include "support/scratch_folder.h"
#include "support/ts_builder.h"
#include "teletext/t42_packet.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using capturetest::EmulatedSeconds;
using capturetest::FilesEndingWith;
using capturetest::RunFolder;
using capturetest::RunProgramWithin;

// Far beyond any capture below: one still running then never ends by itself.
constexpr std::chrono::seconds kBudget = 2h;

constexpr int kPid = 0x42C;

// A service recorded for 80 s, longer than the scan of a file's start: pages 101-103 every two
// seconds (103 numbered as a subpage, 0001, though alone), and page 100 whose four subpages take
// turns every 15 s, the fourth first sent after 45 s and the first coming round again after 60 s.
support::Bytes SlowTurnsRecording() {
  constexpr auto kLength = 80s;
  constexpr auto kSlot = 500ms;
  constexpr auto kTurn = 15s;
  tstest::TsBuilder ts;
  for (int slot = 0; slot * kSlot < kLength; ++slot) {
    if (slot % 20 == 0) {
      ts.Pat();
      ts.Pmt({kPid});
    }
    const auto at = slot * kSlot;
    teletext::HeaderFields header;
    header.page = slot % 4;
    header.subcode = header.page == 0 ? static_cast<int>(1 + at / kTurn % 4) : header.page / 3;
    const std::string name =
        "Page 10" + std::to_string(header.page) + " sous-page " + std::to_string(header.subcode);
    ts.Pes(kPid, std::chrono::duration_cast<std::chrono::milliseconds>(at).count() * 90,
           {teletext::MakeHeader(header, "ESSAI"), teletext::MakeRow(1, 1, name),
            teletext::MakeRow(1, 2, "Texte")});
    // Null packets standing for the pictures and sound, so that the file is read in several
    // pieces and its end lies beyond its first minute's.
    for (int i = 0; i < 10; ++i) {
      ts.bytes.insert(ts.bytes.end(), {0x47, 0x1F, 0xFF, 0x10});
      ts.bytes.insert(ts.bytes.end(), 184, 0xFF);
    }
  }
  return ts.bytes;
}

class CaptureEndTest : public testing::Test {
 protected:
  // A run of the capture on source, into a folder of its own.
  capturetest::ProgramRun Capture(const fs::path& source, std::vector<std::string> arguments) {
    const fs::path folder = out_ / ("run" + std::to_string(++runs_));
    fs::create_directory(folder);
    // The end of a run is the harvest engine's to find: the chip path.
    arguments.insert(arguments.begin(), {"--source", source.string(), "--puce"});
    arguments.insert(arguments.end(), {"--format", "btx", "--out", folder.string()});
    auto run = RunProgramWithin(arguments, kBudget);
    lastFolder_ = RunFolder(folder);
    return run;
  }

  support::ScratchFolder out_;
  fs::path lastFolder_;
  int runs_ = 0;
};

TEST_F(CaptureEndTest, ARecordingReadAsItPlaysEndsFromItsLengthOnceRead) {
  const fs::path recording = out_ / "long.ts";
  support::WriteAll(recording, SlowTurnsRecording());
  struct Case {
    const char* name;
    std::vector<std::string> arguments;
    long long fewestSeconds;  // of broadcast
    long long mostSeconds;
  };
  const Case cases[] = {
      // Page 100's turn comes round a minute in, before the file has been read through; page
      // 103 has stayed alone as long.
      {"by itself", {"--subpages"}, 60, 90},
      // A cycle: from the first packet to one frame after the last, 79.54 s.
      {"one cycle", {"--cycles", "1"}, 79, 81},
      {"two cycles", {"--cycles", "2"}, 158, 160},
      {"five cycles", {"--cycles", "5"}, 397, 399},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    const auto run = Capture(recording, test.arguments);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_GE(EmulatedSeconds(run), test.fewestSeconds) << run.out;
    EXPECT_LE(EmulatedSeconds(run), test.mostSeconds) << run.out;
  }
}

TEST_F(CaptureEndTest, SubpagesTakingTurnsMoreSlowlyThanTheCycleAreAllWaitedFor) {
  const fs::path recording = out_ / "long.ts";
  support::WriteAll(recording, SlowTurnsRecording());
  const auto run = Capture(recording, {"--subpages"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(
      FilesEndingWith(lastFolder_, ".btx"),
      (std::vector<std::string>{"P100-0001.btx", "P100-0002.btx", "P100-0003.btx", "P100-0004.btx",
                                "P101-0000.btx", "P102-0000.btx", "P103-0001.btx"}));
  EXPECT_LE(EmulatedSeconds(run), 10 * 60) << run.out;
}

// A TTI page: its number, its cycle line, and one subcode per subpage.
struct TtiPageFile {
  int number;
  const char* cycle;
  std::vector<int> subcodes;
};

void WriteTti(const fs::path& folder, const TtiPageFile& page) {
  fs::path name = folder / "P";
  name += std::to_string(page.number) + ".tti";
  std::ofstream file(name, std::ios::binary);
  file << "DE,Essai\r\n" << page.cycle << "\r\n";
  for (const int subcode : page.subcodes) {
    file << "PN," << page.number << (subcode < 10 ? "0" : "") << subcode << "\r\nSC,000" << subcode
         << "\r\nPS,8000\r\n";
    for (int row = 1; row <= 3; ++row)
      file << "OL," << row << ",Page " << page.number << " sous-page " << subcode << "\r\n";
  }
}

TEST_F(CaptureEndTest, EverySubpageATtiSourceAnnouncesIsWaitedFor) {
  // A pass takes well under a second; page 100 shows its four subpages 8 s each, page 200 its
  // three for four transmissions each.
  const fs::path folder = out_ / "tti";
  fs::create_directory(folder);
  for (const TtiPageFile& page :
       {TtiPageFile{100, "CT,8,T", {1, 2, 3, 4}}, TtiPageFile{101, "CT,8,T", {0}},
        TtiPageFile{102, "CT,8,T", {0}}, TtiPageFile{200, "CT,4,C", {1, 2, 3}}})
    WriteTti(folder, page);
  const auto run = Capture(folder, {"--subpages"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(FilesEndingWith(lastFolder_, ".btx"),
            (std::vector<std::string>{"P100-0001.btx", "P100-0002.btx", "P100-0003.btx",
                                      "P100-0004.btx", "P101-0000.btx", "P102-0000.btx",
                                      "P200-0001.btx", "P200-0002.btx", "P200-0003.btx"}));
  EXPECT_LE(EmulatedSeconds(run), 5 * 60) << run.out;
}

class RecordedCaptureEndTest : public support::RecordedDataTest {
 protected:
  support::ScratchFolder out_;
};

TEST_F(RecordedCaptureEndTest, TheFrenchTransportStreamTwiceOverEnds) {
  // 73 s: longer than the scan of the file's start.
  const support::Bytes once = support::ReadAll(DataDir() / "ts/tsduck-test-012-arte-fr.ts");
  support::Bytes twice = once;
  twice.insert(twice.end(), once.begin(), once.end());
  const fs::path recording = out_ / "two.ts";
  support::WriteAll(recording, twice);
  const std::pair<std::vector<std::string>, std::pair<long long, long long>> cases[] = {
      {{}, {60, 10 * 60}},
      {{"--cycles", "2"}, {145, 148}},
  };
  for (const auto& [arguments, seconds] : cases) {
    std::vector<std::string> command = {"--source", recording.string(), "--puce", "--format",
                                        "btx"};
    command.insert(command.end(), arguments.begin(), arguments.end());
    const fs::path folder = out_ / ("run" + std::to_string(command.size()));
    fs::create_directory(folder);
    command.insert(command.end(), {"--out", folder.string()});
    const auto run = RunProgramWithin(command, kBudget);
    SCOPED_TRACE(command.size());
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_GE(EmulatedSeconds(run), seconds.first) << run.out;
    EXPECT_LE(EmulatedSeconds(run), seconds.second) << run.out;
  }
}

TEST_F(RecordedCaptureEndTest, TheToolsOwnTtiExportOfTheFrenchRecordingIsCapturedWhole) {
  fs::create_directory(out_ / "export");
  fs::create_directory(out_ / "replay");
  const auto exported =
      RunProgramWithin({"--source", (DataDir() / "t42/arte-tnt-fr.t42").string(), "--puce",
                        "--subpages", "--format", "tti", "--out", (out_ / "export").string()},
                       kBudget);
  ASSERT_EQ(exported.status, 0) << exported.err;
  const fs::path pages = RunFolder(out_ / "export");
  for (const char* subpages : {"", "--subpages"}) {
    std::vector<std::string> command = {"--source",
                                        pages.string(),
                                        "--puce",
                                        "--format",
                                        "btx",
                                        "--out",
                                        (out_ / "replay").string()};
    if (*subpages) command.emplace_back(subpages);
    const auto run = RunProgramWithin(command, kBudget);
    EXPECT_EQ(run.status, 0) << subpages << ": " << run.err;
    EXPECT_EQ(run.err.find("Jamais"), std::string::npos) << subpages << ": " << run.err;
  }
}

}  // namespace
