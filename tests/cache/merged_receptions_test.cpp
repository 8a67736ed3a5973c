// The engine on the French recording over a bus that flips bits: the pages it caches, their
// receptions merged, against the latest reading of each alone, in the same runs.
#include <gtest/gtest.h>

#include <cstdint>
#include <iostream>

#include "french_service.h"
#include "source/open_source.h"
#include "support/merged_readings.h"

namespace {

using cachetest::FrenchServiceTest;

TEST_F(FrenchServiceTest, MergingLeavesFewOfTheBytesOneReadingGetsWrongOnPagesReadThrice) {
  const support::MergeTrial trial{[&] { return std::move(source::OpenSource(path_).source); },
                                  cycle_, &texts_};
  support::MergedReadings figures;
  for (const std::uint32_t seed : {11u, 12u, 13u, 14u, 15u, 16u, 17u, 18u})
    figures += support::MeasureMerging(trial, seed);
  std::cout << "French recording, one byte read in a hundred flipped, 10 cycles: "
            << figures.readWrong << " bytes wrong in the latest readings of " << figures.pages
            << " pages, " << figures.mergedWrong << " once merged (" << 100 * figures.Share()
            << " %); of the " << figures.thricePages << " read three times at least, "
            << figures.thriceReadWrong << " and " << figures.thriceMergedWrong << " ("
            << 100 * figures.ThriceShare() << " %); " << figures.misnumbered
            << " pages misnumbered, " << figures.corrected << " bytes corrected, "
            << figures.versions << " versions\n";
  // Some eight wrong bytes a reading: enough for the shares to mean something.
  ASSERT_GT(figures.thriceReadWrong, 5 * figures.thricePages);
  ASSERT_GT(figures.thricePages, 500);
  // The goal is a hundredth (the benchmark says how far it is); a twentieth holds on any seed.
  EXPECT_LE(figures.thriceMergedWrong * 20, figures.thriceReadWrong);
  // A page read once or twice of its version has no majority yet: merging cannot do better than
  // one reading there, and must never do worse.
  EXPECT_LE(figures.mergedWrong, figures.readWrong);
}

}  // namespace
