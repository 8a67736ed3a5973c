// How fast the emulated chip consumes broadcast packets, as a multiple of the broadcast rate.
#include <benchmark/benchmark.h>

#include <chrono>
#include <iostream>

#include "chip/board_factory.h"
#include "chip/clock.h"
#include "decoder/decoder.h"
#include "source/open_source.h"
#include "source/t42_reader.h"
#include "support/test_data.h"

namespace {

// A board fed by the French recording, a page requested, then left to run for `idle` of
// broadcast time between two bus accesses.
void CatchUp(benchmark::State& state, std::chrono::seconds idle) {
  const auto dir = support::TeletextDataDir();
  if (!dir) {
    state.SkipWithError(support::MissingDataReason());
    return;
  }
  chip::ManualClock clock;
  const chip::BuiltBoard built =
      chip::BuildBoard(chip::RecordingBoard{*dir / "t42/arte-tnt-fr.t42"},
                       chip::StartingAs(chip::BoardStart::kCold), clock, std::cerr);
  if (!built.board) {
    state.SkipWithError(built.error.c_str());
    return;
  }
  bus::I2cDriver& driver = built.board->Driver();
  page::PageState pageState;
  decoder::Decoder program(driver, pageState);
  program.ProbeDecoder();
  program.InitialiseDecoder();
  program.RequestPage(100);
  for (auto _ : state) {
    clock.Advance(idle);
    benchmark::DoNotOptimize(program.PageArrived());
  }
  const double broadcastSeconds = static_cast<double>(state.iterations()) * idle.count();
  state.SetItemsProcessed(
      static_cast<std::int64_t>(broadcastSeconds * source::kDefaultPacketsPerSecond));
  // Seconds of broadcast consumed per second: the multiple of the broadcast rate.
  state.counters["x_broadcast"] = benchmark::Counter(broadcastSeconds, benchmark::Counter::kIsRate);
}

void BM_ChipConsumesAMinuteOfBroadcast(benchmark::State& state) {
  CatchUp(state, std::chrono::seconds(60));
}
BENCHMARK(BM_ChipConsumesAMinuteOfBroadcast)->Unit(benchmark::kMillisecond);

// A chip left idle for an hour: the time one bus access then takes.
void BM_ChipCatchesUpAnIdleHour(benchmark::State& state) {
  CatchUp(state, std::chrono::seconds(3600));
}
BENCHMARK(BM_ChipCatchesUpAnIdleHour)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
