// The capture on a recording played in a loop: going round is a break in reception, so no page it
// archives, every version kept, is the page the recording ends in joined to the rows it starts
// with.
#include <gtest/gtest.h>

#include <chrono>
#include <set>
#include <string>

#include "capture_run.h"
#include "support/cut_recording.h"
#include "support/files.h"
#include "support/scratch_folder.h"

namespace {

using support::RecordingFormat;
using namespace std::chrono_literals;

TEST(RecordingLoopCapture, NoVersionArchivedIsMadeOfTwoTransmissions) {
  struct Case {
    const char* name;
    RecordingFormat format;
    int packetsPerField;  // a T42 file plays at the program's own rate
  };
  const Case cases[] = {
      {"T42", RecordingFormat::kT42, 0},
      {"transport stream, dense", RecordingFormat::kTransportStream, 16},
      {"transport stream, slow", RecordingFormat::kTransportStream, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const support::ScratchFolder folder;
    const auto recording = support::WriteRecording(folder.Path(), c.format, support::CutRecording(),
                                                   c.packetsPerField);
    const auto out = folder / "archive";
    std::filesystem::create_directory(out);
    const auto run =
        capturetest::RunProgramWithin({"--source", recording.string(), "--puce", "--changes",
                                       "--cycles", "20", "--format", "btx", "--out", out.string()},
                                      1h);
    // Page 200 is alone in its magazine, sent in parallel transmission: only its own next
    // transmission ends it, so the chip never holds it proven whole, and the capture says so.
    EXPECT_EQ(run.status, 1) << run.err;
    EXPECT_NE(run.err.find("Jamais capturées : 200\n"), std::string::npos) << run.err;
    EXPECT_EQ(run.err.find("coupées"), std::string::npos) << run.err;
    const auto archive = capturetest::RunFolder(out);
    const auto pages = capturetest::FilesEndingWith(archive, ".btx");
    EXPECT_FALSE(pages.empty());
    for (const std::string& name : pages) {
      const std::set<std::string> labels =
          support::TransmissionsIn(support::ReadAll(archive / name));
      EXPECT_LE(labels.size(), 1u) << name << ": " << *labels.begin() << " + " << *labels.rbegin();
    }
  }
}

}  // namespace
