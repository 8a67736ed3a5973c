// Archiving the French transport stream with teletexte-capture: every page and subpage in every
// format, the whole program (emulated chip flat out, the engine, the exporters, the files) timed
// against the recording's broadcast duration (goal: at least 1000 times faster). Then each
// format's exporter alone on the pages that capture keeps, in pages per second, and the capture
// alone (the cheapest format, btx) to tell the engine's share from the exporters'. Those go
// through the chip path (--puce). Last, an hour of the French T42 looped, every change kept,
// through the chip path and through the full page decoder, the decoder's speed told as a multiple
// of the chip's (goal: at least 5).

#include <benchmark/benchmark.h>

#include <chrono>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "archive/exporters.h"
#include "capture/archive_folder.h"
#include "capture/capture_program.h"
#include "capture/capture_run.h"
#include "chip/board_factory.h"
#include "chip/clock.h"
#include "decoder/decoder.h"
#include "page/page_state.h"
#include "source/open_source.h"
#include "support/files.h"
#include "support/scratch_folder.h"
#include "support/test_data.h"

namespace {

using archive::ExportFormat;

constexpr ExportFormat kFormats[] = {ExportFormat::kBtx, ExportFormat::kPng, ExportFormat::kHtml,
                                     ExportFormat::kTxt, ExportFormat::kT42, ExportFormat::kTti,
                                     ExportFormat::kJson};

std::string Recording() {
  const auto dir = support::TeletextDataDir();
  return dir ? (*dir / "ts/tsduck-test-012-arte-fr.ts").string() : std::string();
}

double BroadcastSeconds() {
  const source::OpenedSource opened = source::OpenSource(Recording());
  return opened.source ? std::chrono::duration<double>(opened.source->CycleLength()).count() : 0;
}

std::map<std::string, double>& Figures() {
  static std::map<std::string, double> figures;
  return figures;
}

void RunTool(benchmark::State& state, const std::string& formats, const std::string& figure) {
  const std::string recording = Recording();
  if (recording.empty()) {
    state.SkipWithError(support::MissingDataReason());
    return;
  }
  const double broadcast = BroadcastSeconds();
  double seconds = 0;
  long long runs = 0;
  for (auto _ : state) {
    support::ScratchFolder out;
    std::ostringstream sink;
    const auto start = std::chrono::steady_clock::now();
    const int status =
        capture::RunCaptureProgram({"--source", recording, "--puce", "--subpages", "--format",
                                    formats, "--out", out.Path().string()},
                                   {sink, sink, false, [] { return false; }});
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    ++runs;
    if (status == capture::kUsageOrSourceError) state.SkipWithError(sink.str().c_str());
  }
  const double multiple = broadcast / (seconds / static_cast<double>(runs));
  state.counters["times_real_time"] = multiple;
  Figures()[figure] = multiple;
}

void ArchiveEverything(benchmark::State& state) {
  RunTool(state, "btx,png,html,txt,t42,tti,json", "every format");
}
BENCHMARK(ArchiveEverything)->Unit(benchmark::kMillisecond);

void CaptureOnly(benchmark::State& state) {
  RunTool(state, "btx", "btx alone");
}
BENCHMARK(CaptureOnly)->Unit(benchmark::kMillisecond);

// The French T42 a hundred times over, in a file of its own; empty without the recorded data.
const std::string& LoopedT42() {
  static const support::ScratchFolder folder;
  static const std::string path = [] {
    const auto dir = support::TeletextDataDir();
    if (!dir) return std::string();
    const support::Bytes once = support::ReadAll(*dir / "t42/arte-tnt-fr.t42");
    support::Bytes looped;
    looped.reserve(once.size() * 100);
    for (int i = 0; i < 100; ++i) looped.insert(looped.end(), once.begin(), once.end());
    const auto file = folder / "looped.t42";
    support::WriteAll(file, looped);
    return file.string();
  }();
  return path;
}

// Each path's seconds for the hour, and the files it wrote: the decoder sees every transmission,
// so with --changes it keeps many more versions than the chip path.
struct PathRun {
  double seconds = 0;
  std::size_t files = 0;
};

std::map<std::string, PathRun>& PathRuns() {
  static std::map<std::string, PathRun> runs;
  return runs;
}

void ArchiveAnHour(benchmark::State& state, const std::vector<std::string>& path,
                   const std::string& figure) {
  if (LoopedT42().empty()) {
    state.SkipWithError(support::MissingDataReason());
    return;
  }
  double seconds = 0;
  long long runs = 0;
  std::size_t files = 0;
  for (auto _ : state) {
    support::ScratchFolder out;
    std::ostringstream sink;
    std::vector<std::string> command = {
        "--source",   LoopedT42(), "--duration",   "1h",    "--changes",
        "--subpages", "--format",  "png,html,t42", "--out", out.Path().string()};
    command.insert(command.end(), path.begin(), path.end());
    const auto start = std::chrono::steady_clock::now();
    const int status =
        capture::RunCaptureProgram(command, {sink, sink, false, [] { return false; }});
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    ++runs;
    if (status == capture::kUsageOrSourceError) state.SkipWithError(sink.str().c_str());
    files = 0;
    for ([[maybe_unused]] const auto& file :
         std::filesystem::recursive_directory_iterator(out.Path()))
      ++files;
  }
  PathRuns()[figure] = {seconds / static_cast<double>(runs), files};
}

void AnHourThroughTheChip(benchmark::State& state) {
  ArchiveAnHour(state, {"--puce"}, "chip");
}
BENCHMARK(AnHourThroughTheChip)->Unit(benchmark::kMillisecond)->Iterations(1);

void AnHourThroughTheDecoder(benchmark::State& state) {
  ArchiveAnHour(state, {}, "decoder");
}
BENCHMARK(AnHourThroughTheDecoder)->Unit(benchmark::kMillisecond)->Iterations(1);

// The pages and subpages one capture of the recording keeps, as the exporters take them.
const std::vector<archive::ArchivedPage>& CapturedPages() {
  static const std::vector<archive::ArchivedPage> pages = [] {
    std::vector<archive::ArchivedPage> captured;
    chip::ManualClock clock;
    const chip::BuiltBoard built =
        chip::BuildBoard(chip::RecordingBoard{Recording()},
                         chip::StartingAs(chip::BoardStart::kCold), clock, std::cerr);
    if (!built.board) return captured;
    bus::I2cDriver& driver = built.board->Driver();
    page::PageState pageState;
    decoder::Decoder decoder(driver, pageState);
    decoder.ProbeDecoder();
    decoder.InitialiseDecoder();
    capture::CaptureRun run(
        driver, [&clock] { return clock.Now(); },
        [&clock](cache::Time until) { clock.Advance(until - clock.Now()); }, {}, true, false);
    capture::RunLimits limits;
    limits.duration = std::chrono::minutes(4);
    run.Run(
        limits, [] { return false; }, [](const auto&) {});
    for (const cache::PageKey& key : run.Kept())
      captured.push_back(capture::ArchivedPageOf(key, run.Engine().Cache().Find(key)->image, {}));
    return captured;
  }();
  return pages;
}

void Export(benchmark::State& state) {
  const ExportFormat format = kFormats[state.range(0)];
  state.SetLabel(std::string(archive::ExtensionOf(format)));
  const auto& pages = CapturedPages();
  if (pages.empty()) {
    state.SkipWithError("no recording");
    return;
  }
  std::size_t bytes = 0;
  for (auto _ : state)
    for (const archive::ArchivedPage& page : pages)
      bytes += archive::ExportPages(format, std::span(&page, 1)).size();
  benchmark::DoNotOptimize(bytes);
  state.counters["pages_per_second"] = benchmark::Counter(
      static_cast<double>(state.iterations() * pages.size()), benchmark::Counter::kIsRate);
}
BENCHMARK(Export)->DenseRange(0, std::size(kFormats) - 1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  if (!support::TeletextDataDir())
    std::cout << "French recording: skipped, " << support::MissingDataReason() << "\n";
  benchmark::RunSpecifiedBenchmarks();
  for (const auto& [name, multiple] : Figures())
    std::cout << "Archiving the French recording, " << name << ": " << multiple
              << " times faster than its broadcast, / 1000: " << multiple / 1000
              << " (goal: at least 1)\n";
  const auto& paths = PathRuns();
  if (paths.contains("chip") && paths.contains("decoder") && paths.at("decoder").seconds > 0)
    std::cout << "Archiving an hour of the French T42 looped, every change: the full page decoder "
              << paths.at("chip").seconds / paths.at("decoder").seconds
              << " times as fast as the chip path (goal: at least 5), writing "
              << paths.at("decoder").files << " files against " << paths.at("chip").files << "\n";
  benchmark::Shutdown();
  return 0;
}
