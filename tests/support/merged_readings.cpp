#include "support/merged_readings.h"

#include "cache/harvest_engine.h"
#include "chip/faulty_bus.h"
#include "support/board.h"

namespace support {
namespace {

constexpr std::chrono::milliseconds kStep{20};

double Ratio(long long part, long long whole) {
  return whole == 0 ? 0 : static_cast<double>(part) / static_cast<double>(whole);
}

}  // namespace

MergedReadings& MergedReadings::operator+=(const MergedReadings& other) {
  mergedWrong += other.mergedWrong;
  readWrong += other.readWrong;
  pages += other.pages;
  thriceMergedWrong += other.thriceMergedWrong;
  thriceReadWrong += other.thriceReadWrong;
  thricePages += other.thricePages;
  misnumbered += other.misnumbered;
  corrected += other.corrected;
  versions += other.versions;
  return *this;
}

double MergedReadings::Share() const {
  return Ratio(mergedWrong, readWrong);
}

double MergedReadings::ThriceShare() const {
  return Ratio(thriceMergedWrong, thriceReadWrong);
}

MergedReadings MeasureMerging(const MergeTrial& trial, std::uint32_t seed) {
  chiptest::Board board(trial.open());
  chip::BusFaults faults;
  faults.corrupt = trial.corrupt;
  chip::FaultyBus faulty(
      board.driver, faults, board.clock, [](std::chrono::nanoseconds) {}, seed);
  cache::HarvestEngine engine(faulty, [&] { return board.clock.Now(); });
  MergedReadings figures;
  for (int cycle = 1; cycle <= trial.cycles; ++cycle) {
    while (board.clock.Now() < cycle * trial.cycle) {
      engine.Step();
      board.clock.Advance(kStep);
    }
    if (cycle < trial.firstCounted) continue;
    for (const auto& [key, cached] : engine.Cache().Pages()) {
      const auto texts = trial.texts->find({key.page, key.subcode});
      if (texts == trial.texts->end()) {
        ++figures.misnumbered;
        continue;
      }
      const long long merged = WrongBytes(texts->second, cached.image.rows.data());
      const long long read =
          WrongBytes(texts->second, engine.Cache().LatestReception(key)->rows.data());
      figures.mergedWrong += merged;
      figures.readWrong += read;
      ++figures.pages;
      // A reading this far from every text the page had is another text (a page sent without
      // erase, read without the rows an earlier transmission left), not noise.
      constexpr long long kAnotherText = 96;  // a tenth of the page
      if (cached.version == 1 && cached.receptions >= 3 && read < kAnotherText) {
        figures.thriceMergedWrong += merged;
        figures.thriceReadWrong += read;
        ++figures.thricePages;
      }
    }
  }
  for (const auto& [key, cached] : engine.Cache().Pages()) figures.versions += cached.version;
  figures.corrected = engine.Cache().CorrectedBytes();
  return figures;
}

}  // namespace support
