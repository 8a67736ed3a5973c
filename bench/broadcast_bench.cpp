// The full page decoder: on a long DVB recording as the program plays it, against the extraction
// of its teletext alone, both measured in the same run; and on T42 packets already in memory.
// The recording is written to a temporary file first (TELETEXTE_BENCH_GIB gibibytes, 4 unless
// set), and removed at the end. Prints the ratios with their goals at the end.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "broadcast/page_decoder.h"
#include "broadcast_file.h"
#include "source/open_source.h"
#include "teletext/t42_packet.h"

namespace {

namespace fs = std::filesystem;
using bench::kGiB;
using bench::PlayOnePass;
using bench::SecondsOf;

struct Figures {
  double fullGiBPerSecond = 0;
  double fullOverExtraction = 0;
  double memoryMBPerSecond = 0;
};
Figures figures;

void BM_FullDecoderOnABroadcastRecording(benchmark::State& state) {
  const bench::TemporaryBroadcastFile recording;
  if (!recording.Written()) {
    state.SkipWithError("the temporary recording could not be written");
    return;
  }
  const fs::path& path = recording.Path();
  const double bytes = static_cast<double>(fs::file_size(path));
  double extraction = 0, full = 0;
  std::int64_t packets = 0, transmissions = 0;
  for (auto _ : state) {
    extraction = SecondsOf([&] {
      packets = PlayOnePass(path, [](const teletext::Packet& p) { benchmark::DoNotOptimize(p); });
    });
    full = SecondsOf([&] {
      broadcast::PageDecoder decoder([&](const broadcast::Transmission&) { ++transmissions; });
      PlayOnePass(path, [&](const teletext::Packet& p) { decoder.Feed(p); });
      decoder.Finish();
    });
    state.SetIterationTime(full);
  }
  if (packets <= 0) {
    state.SkipWithError("the recording did not open");
    return;
  }
  figures.fullGiBPerSecond = bytes / kGiB / full;
  figures.fullOverExtraction = full / extraction;
  state.SetBytesProcessed(static_cast<std::int64_t>(bytes) * state.iterations());
  state.counters["GiB"] = bytes / kGiB;
  state.counters["teletext_packets"] = static_cast<double>(packets);
  state.counters["transmissions"] = static_cast<double>(transmissions);
  state.counters["extraction_GiB_per_s"] = bytes / kGiB / extraction;
  state.counters["full_GiB_per_s"] = figures.fullGiBPerSecond;
}
BENCHMARK(BM_FullDecoderOnABroadcastRecording)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// A dense service in memory: every page of every magazine with all its rows, looping.
std::vector<teletext::Packet> DenseService() {
  std::vector<teletext::Packet> packets;
  for (int magazine = 1; magazine <= 8; ++magazine)
    for (int page = 0; page < 0x20; ++page) {
      packets.push_back(teletext::MakeHeader({.magazine = magazine, .page = page}, "BANC"));
      for (int row = 1; row <= 25; ++row)
        packets.push_back(teletext::MakeRow(magazine, row, "ligne " + std::to_string(row)));
    }
  return packets;
}

void BM_FullDecoderOnT42InMemory(benchmark::State& state) {
  const auto packets = DenseService();
  broadcast::PageDecoder decoder;
  for (const auto& packet : packets) decoder.Feed(packet);  // every page cached once
  for (auto _ : state)
    for (const auto& packet : packets) decoder.Feed(packet);
  const double bytes =
      static_cast<double>(state.iterations() * packets.size()) * teletext::kPacketBytes;
  state.SetBytesProcessed(static_cast<std::int64_t>(bytes));
  state.counters["T42_MB_per_s"] = benchmark::Counter(bytes / 1e6, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_FullDecoderOnT42InMemory)->Unit(benchmark::kMillisecond);

// Keeps the in-memory rate for the goals printed at the end.
class Reporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs)
      if (run.benchmark_name().find("T42InMemory") != std::string::npos &&
          run.counters.count("T42_MB_per_s") != 0)
        figures.memoryMBPerSecond = run.counters.at("T42_MB_per_s");
    ConsoleReporter::ReportRuns(runs);
  }
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  Reporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  std::cout << "Full decoder with the extraction, GiB/s: " << figures.fullGiBPerSecond
            << " (goal: at least 1)\n"
            << "Full decoder over the extraction alone / 1.5: " << figures.fullOverExtraction / 1.5
            << " (goal: within 1)\n"
            << "Full decoder on T42 in memory, MB/s / 300: " << figures.memoryMBPerSecond / 300
            << " (goal: at least 1)\n";
  benchmark::Shutdown();
  return 0;
}
