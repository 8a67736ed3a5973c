// The engine on a recording played in a loop: going round is a break in reception, so no page it
// caches is the page the recording ends in joined to the rows it starts with.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine_run.h"
#include "source/open_source.h"
#include "support/cut_recording.h"
#include "support/scratch_folder.h"

namespace {

using cachetest::EngineRun;

constexpr int kLoops = 30;

TEST(RecordingLoopHarvest, NoPageCachedIsMadeOfTwoTransmissions) {
  for (const support::CutRecordingPlay& play : support::kCutRecordingPlays) {
    SCOPED_TRACE(play.name);
    const support::ScratchFolder folder;
    auto opened = support::OpenCutRecording(folder.Path(), play);
    ASSERT_TRUE(opened.source) << opened.error;
    const auto end = kLoops * opened.source->CycleLength();
    EngineRun run(std::move(opened.source));
    std::string firstJoin;
    // Each reception replaces the version kept before it: every version is looked at.
    while (run.board.clock.Now() < end) {
      run.Step();
      for (const auto& [key, cached] : run.engine.Cache().Pages()) {
        const std::set<std::string> labels = support::TransmissionsIn(cached.image.rows);
        if (labels.size() > 1 && firstJoin.empty())
          firstJoin = std::to_string(run.board.clock.Now().count()) + " ns: " + *labels.begin() +
                      " + " + *labels.rbegin();
      }
    }
    EXPECT_EQ(firstJoin, "") << "a page made of two transmissions";
    // The page the recording ends in was harvested from its whole transmission. Played dense, the
    // recording goes round four times a second, each page coming back before the engine could
    // see the header that ends it: no page is proven whole, and none is kept.
    if (play.packetsPerField <= 2) {
      EXPECT_TRUE(run.engine.Cache().Latest(0x100));
    }
  }
}

}  // namespace
