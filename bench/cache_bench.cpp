// The page harvest on the emulated chip, on a manual clock stepped every 20 ms as the window's
// timer would: how soon the service map is complete and every page and subpage cached, in cycles
// of the service; the bus bytes per page cached against one page capture (965 bytes); the bus
// load while harvesting against a 100 kHz bus; the engine's memory once everything is cached. Its
// peer runs on circuit 0 of the same chip in the same run: the classic range capture's way, one
// page at a time (request, poll until arrived, read once the page is whole, next page), over the
// pages it can ask for. "Time" is emulated time; the figures go out as counters and as ratios
// against the goals at the end.

#include <benchmark/benchmark.h>
#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdlib>
#include <functional>
#include <iostream>
#include <map>
#include <memory>
#include <new>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "bus/i2c_driver.h"
#include "cache/harvest_engine.h"
#include "source/demo_pages.h"
#include "source/demo_service.h"
#include "source/open_source.h"
#include "source/t42_reader.h"
#include "support/board.h"
#include "support/broadcast_pages.h"
#include "support/built_service.h"
#include "support/bus_bit_counter.h"
#include "support/files.h"
#include "support/held_texts.h"
#include "support/merged_readings.h"
#include "support/test_data.h"
#include "teletext/page_number.h"

namespace {

using namespace std::chrono_literals;
using cache::PageKey;
using std::chrono::nanoseconds;

// Live heap bytes, blocks as the allocator sized them, for the engine's memory.
long long liveHeapBytes = 0;

}  // namespace

// Not inlined: GCC would take the free of a new-ed block for a mismatched one.
[[gnu::noinline]] void* operator new(std::size_t size) {
  void* block = std::malloc(size);
  if (!block) throw std::bad_alloc();
  liveHeapBytes += static_cast<long long>(malloc_usable_size(block));
  return block;
}

[[gnu::noinline]] void operator delete(void* pointer) noexcept {
  if (!pointer) return;
  liveHeapBytes -= static_cast<long long>(malloc_usable_size(pointer));
  std::free(pointer);
}

void operator delete(void* pointer, std::size_t) noexcept {
  operator delete(pointer);
}

namespace {

constexpr nanoseconds kStep = 20ms;
constexpr double kBusBitsPerSecond = 100'000;
constexpr double kCaptureBytes = 965;

// One page at a time on circuit 0, as the range capture does it, polling every step: a page is
// read once a quarter of a second has gone by since it arrived (its rows follow its header), then
// the next one is asked for.
class OnePageAtATime {
 public:
  OnePageAtATime(decoder::Decoder& decoder, std::vector<PageKey> pages)
      : decoder_(decoder), pages_(std::move(pages)) {}

  void Step(nanoseconds now) {
    if (Done()) return;
    if (!asked_) {
      const PageKey& key = pages_[next_];
      decoder_.RequestSubpage(teletext::DecimalPage(key.page).value_or(page::kFirstPage),
                              key.subcode);
      asked_ = true;
      arrived_ = false;
      return;
    }
    if (!arrived_) {
      arrived_ = decoder_.PageArrived();
      arrivedAt_ = now;
      return;
    }
    if (now - arrivedAt_ < 250ms) return;
    decoder_.ReadBlockStart(24 * 40);
    asked_ = false;
    if (++next_ == pages_.size()) doneAt_ = now;
  }

  bool Done() const { return next_ == pages_.size(); }
  nanoseconds DoneAt() const { return doneAt_; }

  static bool Askable(int page) { return teletext::HasDecimalDigits(page); }

 private:
  decoder::Decoder& decoder_;
  std::vector<PageKey> pages_;
  std::size_t next_ = 0;
  bool asked_ = false;
  // A plain flag and time: GCC 12 at -O3 takes an optional time here for one read uninitialised.
  bool arrived_ = false;
  nanoseconds arrivedAt_{};
  nanoseconds doneAt_{};
};

struct Service {
  std::string name;
  std::function<std::unique_ptr<source::PacketSource>()> open;
  nanoseconds cycle{};
  std::set<PageKey> pages;
};

struct Figures {
  double mapCycles = 0;
  double cachedCycles = 0;
  double bytesPerPage = 0;
  double busLoad = 0;      // share of a 100 kHz bus while harvesting
  double peakBusLoad = 0;  // the busiest second
  double peerCycles = 0;
  double peerPages = 0;
  double engineCyclesOverPeerPages = 0;
  long long memoryBytes = 0;
  // Under a bus flipping one byte read in a hundred, for 10 cycles: only on a recording, whose
  // packets give each page's texts.
  std::optional<support::MergedReadings> merging;
};

std::map<std::string, Figures>& Results() {
  static std::map<std::string, Figures> results;
  return results;
}

Figures Harvest(const Service& service) {
  Figures figures;
  chiptest::Board board(service.open());
  support::BusBitCounter counting(board.driver);
  const long long heapBefore = liveHeapBytes;
  auto engine = std::make_unique<cache::HarvestEngine>(counting, [&] { return board.clock.Now(); });

  std::vector<PageKey> askable;
  for (const PageKey& key : service.pages)
    if (OnePageAtATime::Askable(key.page)) askable.push_back(key);
  OnePageAtATime peer(board.decoder, askable);

  const auto has = [&](const PageKey& key) { return engine->Cache().Find(key) != nullptr; };
  std::optional<nanoseconds> mapAt, cachedAt, askableCachedAt;
  long long secondStartBits = 0;
  nanoseconds secondStart{};
  const nanoseconds limit = 60 * service.cycle;
  while (board.clock.Now() < limit && !(cachedAt && peer.Done())) {
    const nanoseconds now = board.clock.Now();
    if (!mapAt && engine->Map().Entries().size() >= service.pages.size() &&
        std::all_of(service.pages.begin(), service.pages.end(),
                    [&](const PageKey& key) { return engine->Map().Find(key); }))
      mapAt = now;
    if (!askableCachedAt && std::all_of(askable.begin(), askable.end(), has)) askableCachedAt = now;
    if (!cachedAt && std::all_of(service.pages.begin(), service.pages.end(), has)) {
      cachedAt = now;
      figures.bytesPerPage =
          static_cast<double>(engine->BusBytes()) / static_cast<double>(service.pages.size());
      const double seconds = std::chrono::duration<double>(now).count();
      figures.busLoad = static_cast<double>(counting.Bits()) / seconds / kBusBitsPerSecond;
      figures.memoryBytes = liveHeapBytes - heapBefore + static_cast<long long>(sizeof(*engine));
    }
    if (!cachedAt && now - secondStart >= 1s) {
      figures.peakBusLoad =
          std::max(figures.peakBusLoad,
                   static_cast<double>(counting.Bits() - secondStartBits) / kBusBitsPerSecond);
      secondStart = now;
      secondStartBits = counting.Bits();
    }
    if (!cachedAt) engine->Step();
    peer.Step(now);
    board.clock.Advance(kStep);
  }
  const auto cycles = [&](std::optional<nanoseconds> t) {
    return t ? std::chrono::duration<double>(*t) / service.cycle : -1.0;
  };
  figures.mapCycles = cycles(mapAt);
  figures.cachedCycles = cycles(cachedAt);
  figures.peerCycles = peer.Done() ? cycles(peer.DoneAt()) : -1.0;
  figures.peerPages = static_cast<double>(askable.size());
  figures.engineCyclesOverPeerPages = cycles(askableCachedAt);
  return figures;
}

void Report(benchmark::State& run, const Service& service) {
  Figures figures;
  for (auto _ : run) figures = Harvest(service);
  run.counters["pages"] = static_cast<double>(service.pages.size());
  run.counters["map_cycles"] = figures.mapCycles;
  run.counters["cached_cycles"] = figures.cachedCycles;
  run.counters["bytes_per_page"] = figures.bytesPerPage;
  run.counters["bus_load"] = figures.busLoad;
  run.counters["peak_bus_load"] = figures.peakBusLoad;
  run.counters["peer_cycles"] = figures.peerCycles;
  run.counters["engine_memory"] = static_cast<double>(figures.memoryBytes);
  Results()[service.name] = figures;
}

void FrenchRecording(benchmark::State& run) {
  const auto dir = support::TeletextDataDir();
  if (!dir) {
    run.SkipWithError(support::MissingDataReason());
    return;
  }
  const auto path = *dir / "t42/arte-tnt-fr.t42";
  const auto spacing = source::PacketSpacing(source::kDefaultPacketsPerSecond);
  const auto packets = source::ReadT42(support::ReadAll(path), spacing);
  Service service{"French recording",
                  [path] { return std::move(source::OpenSource(path).source); },
                  spacing * static_cast<std::int64_t>(packets.size()),
                  {}};
  for (const auto& page : support::AssemblePages(packets))
    service.pages.insert({page.number, page.subcode});
  Report(run, service);

  const auto texts = support::HeldTexts(packets);
  support::MergedReadings merging;
  for (const std::uint32_t seed : {1u, 2u, 3u, 4u})
    merging += support::MeasureMerging({service.open, service.cycle, &texts}, seed);
  run.counters["merged_wrong_share"] = merging.Share();
  Results()[service.name].merging = merging;
}
BENCHMARK(FrenchRecording)->Iterations(1)->Unit(benchmark::kMillisecond);

void DemoService(benchmark::State& run) {
  Service service{"Demo service",
                  [] {
                    return source::MakeDemoService(
                        [] { return std::chrono::system_clock::from_time_t(1727119964); });
                  },
                  24s,
                  {}};
  for (const auto& page : source::DemoPages()) {
    const int number = teletext::HeaderPage(page.number);
    const int count = static_cast<int>(page.subpages.size());
    for (int i = 0; i < count; ++i) service.pages.insert({number, count > 1 ? i + 1 : 0});
  }
  Report(run, service);
}
BENCHMARK(DemoService)->Iterations(1)->Unit(benchmark::kMillisecond);

// A fast, dense broadcast as DVB sends it: 33 pages once a loop of 1.3 s, 12 packets a field, in
// serial transmission, and the same in three magazines sent in parallel.
void DenseService(benchmark::State& run, bool parallel) {
  const support::BuiltServiceShape shape{
      .name = parallel ? "Dense service, parallel magazines" : "Dense service, serial",
      .pages = support::PagesOnMagazines(33, 3),
      .parallel = parallel,
      .packetsPerField = 12};
  Service service{shape.name,
                  [shape] { return std::make_unique<support::BuiltService>(shape); },
                  support::BuiltService(shape).CycleLength(),
                  {}};
  for (const int page : shape.pages) service.pages.insert({page, 0});
  Report(run, service);
}
BENCHMARK_CAPTURE(DenseService, serial, false)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(DenseService, parallel, true)->Iterations(1)->Unit(benchmark::kMillisecond);

void PrintGoals() {
  for (const auto& [name, f] : Results()) {
    std::cout << name << " (" << f.mapCycles << " cycles to the map, " << f.cachedCycles
              << " to everything cached):\n"
              << "  map complete / 1.2 cycles: " << f.mapCycles / 1.2 << " (goal: within 1)\n"
              << "  all cached / 2 cycles: " << f.cachedCycles / 2 << " (goal: within 1)\n"
              << "  one page at a time / engine, on the " << f.peerPages
              << " pages it can ask for: " << f.peerCycles / f.engineCyclesOverPeerPages
              << " (goal: at least 3)\n"
              << "  bus bytes per page / one capture: " << f.bytesPerPage / kCaptureBytes
              << " (goal: within 1.25)\n"
              << "  bus load while harvesting: " << f.busLoad << ", busiest second "
              << f.peakBusLoad << " (goal: within 0.5)\n"
              << "  engine memory with everything cached: " << f.memoryBytes << " bytes\n";
    if (f.merging)
      std::cout << "  wrong bytes after merging / one reading, 1 % of bytes read flipped, 10 "
                   "cycles: "
                << f.merging->Share() << " (goal: within 0.01); on the pages read three times "
                << "of one version: " << f.merging->ThriceShare() << "\n";
  }
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  if (!support::TeletextDataDir())
    std::cout << "French recording: skipped, " << support::MissingDataReason() << "\n";
  benchmark::RunSpecifiedBenchmarks();
  PrintGoals();
  benchmark::Shutdown();
  return 0;
}
