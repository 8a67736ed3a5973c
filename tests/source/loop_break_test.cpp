// A recording going round again is a break in reception; a generated service going round is not.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <vector>

#include "source/demo_service.h"
#include "source/open_source.h"
#include "source/recorded_source.h"
#include "support/cut_recording.h"
#include "support/scratch_folder.h"
#include "support/small_service.h"

namespace {

namespace fs = std::filesystem;
using support::RecordingFormat;

constexpr int kPacketsPerField = 14;

// Longer than one piece of the file readers, so that a new piece is not taken for a new pass.
std::vector<teletext::Packet> LongRecording() {
  std::vector<teletext::Packet> packets;
  for (int repeat = 0; repeat < 60; ++repeat) {
    const auto cut = support::CutRecording();
    packets.insert(packets.end(), cut.begin(), cut.end());
  }
  return packets;
}

std::unique_ptr<source::PacketSource> OpenFile(const fs::path& folder, RecordingFormat format) {
  auto opened =
      source::OpenSource(support::WriteRecording(folder, format, LongRecording(), kPacketsPerField),
                         support::PacketsPerSecond(kPacketsPerField));
  EXPECT_TRUE(opened.source) << opened.error;
  return std::move(opened.source);
}

source::WallClock FixedTime() {
  return [] { return std::chrono::system_clock::time_point(std::chrono::hours(480000)); };
}

// The indexes of the packets marked afterBreak among the first three passes' (a recording's
// count of them, or a generated service's three cycles).
std::vector<std::size_t> Breaks(source::PacketSource& source, std::size_t passPackets) {
  std::vector<std::size_t> breaks;
  const auto threeCycles = 3 * source.CycleLength();
  for (std::size_t index = 0;; ++index) {
    const teletext::Packet packet = source.Next();
    if (passPackets > 0 ? index == 3 * passPackets : packet.at >= threeCycles) return breaks;
    if (packet.afterBreak) breaks.push_back(index);
  }
}

TEST(LoopBreak, EachRecordingMarksTheFirstPacketOfEveryPassAfterTheFirstAndAServiceNone) {
  const std::size_t recorded = LongRecording().size();
  struct Kind {
    const char* name;
    std::function<std::unique_ptr<source::PacketSource>(const fs::path& folder)> open;
    std::size_t passPackets;  // 0 for a generated service
  };
  const Kind kinds[] = {
      {"recording in memory",
       [](const fs::path&) {
         std::vector<teletext::Packet> packets = LongRecording();
         for (std::size_t i = 0; i < packets.size(); ++i)
           packets[i].at = std::chrono::milliseconds(static_cast<long long>(i));
         const std::chrono::milliseconds cycle(static_cast<long long>(packets.size()));
         return std::make_unique<source::RecordedSource>(std::move(packets), cycle, "essai");
       },
       recorded},
      {"T42 file", [](const fs::path& folder) { return OpenFile(folder, RecordingFormat::kT42); },
       recorded},
      {"transport stream",
       [](const fs::path& folder) { return OpenFile(folder, RecordingFormat::kTransportStream); },
       recorded},
      {"demo service", [](const fs::path&) { return source::MakeDemoService(FixedTime()); }, 0},
      {"TTI pages",
       [](const fs::path&) {
         return support::SmallService({{0x100, "INDEX"}, {0x101, "SUITE"}}, "TTI %H:%M:%S",
                                      FixedTime());
       },
       0},
  };
  for (const Kind& kind : kinds) {
    SCOPED_TRACE(kind.name);
    const support::ScratchFolder folder;
    const auto source = kind.open(folder.Path());
    ASSERT_TRUE(source);
    const std::vector<std::size_t> expected =
        kind.passPackets > 0 ? std::vector<std::size_t>{kind.passPackets, 2 * kind.passPackets}
                             : std::vector<std::size_t>{};
    EXPECT_EQ(Breaks(*source, kind.passPackets), expected);
  }
}

}  // namespace
