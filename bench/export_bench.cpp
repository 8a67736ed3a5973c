// The exporters on every page and subpage of the French recording: pages per second for each
// format, each as a ratio to drawing the same pages' television pictures in the same run, and all
// formats together against the recording's airtime (the archiving goal: at least 1,000 times
// real time). Prints the figures at the end.

#include <benchmark/benchmark.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <string>
#include <vector>

#include "archive/exporters.h"
#include "support/archive_pages.h"
#include "support/test_data.h"
#include "view/tv_renderer.h"

namespace {

using archive::ExportFormat;

// The recording's airtime: 6,412 packets at 175 a second.
constexpr double kAirtimeSeconds = 6412.0 / 175.0;

const std::vector<archive::ArchivedPage>& Pages() {
  static const std::vector<archive::ArchivedPage> pages = [] {
    const auto dir = support::TeletextDataDir();
    return dir ? support::RecordedPages(*dir / "t42/arte-tnt-fr.t42")
               : std::vector<archive::ArchivedPage>{};
  }();
  return pages;
}

void Record(benchmark::State& state) {
  const double pages = static_cast<double>(state.iterations() * Pages().size());
  state.counters["pages/s"] = benchmark::Counter(pages, benchmark::Counter::kIsRate);
}

void Renderer(benchmark::State& state) {
  if (Pages().empty()) return state.SkipWithError(support::MissingDataReason());
  view::Picture picture;
  for (auto _ : state)
    for (const archive::ArchivedPage& page : Pages()) {
      view::DrawTvPage(page.rows, picture,
                       {.flashShown = true, .reveal = false, .subset = page.subset});
      benchmark::DoNotOptimize(picture.Data());
    }
  Record(state);
}
BENCHMARK(Renderer)->Unit(benchmark::kMillisecond);

void Export(benchmark::State& state) {
  if (Pages().empty()) return state.SkipWithError(support::MissingDataReason());
  const auto format = static_cast<ExportFormat>(state.range(0));
  state.SetLabel(std::string(archive::ExtensionOf(format)));
  archive::ExportOptions options;
  options.mosaics = archive::MosaicText::kSextants;
  options.linkFor = [](int page) {
    return std::string("P").append(std::to_string(page)).append(".html");
  };
  for (auto _ : state)
    for (const archive::ArchivedPage& page : Pages())
      benchmark::DoNotOptimize(archive::ExportPages(format, std::span(&page, 1), options));
  Record(state);
}
BENCHMARK(Export)->DenseRange(0, 6)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  if (Pages().empty()) return 0;
  // The summary: one pass over every page per format, repeated to steady the figures, in the
  // process's CPU time so that other work on a shared machine does not count.
  const auto timed = [](auto&& work) {
    constexpr int kRounds = 20;
    const auto now = [] {
      timespec t{};
      clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
      return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
    };
    const double start = now();
    for (int i = 0; i < kRounds; ++i) work();
    return (now() - start) / kRounds;
  };
  view::Picture picture;
  const double drawing = timed([&] {
    for (const auto& page : Pages()) view::DrawTvPage(page.rows, picture, {.subset = page.subset});
  });
  const double count = static_cast<double>(Pages().size());
  std::printf("\n%zu pages and subpages, CPU time; television picture: %.0f pages/s\n",
              Pages().size(), count / drawing);
  double all = 0;
  archive::ExportOptions options;
  options.mosaics = archive::MosaicText::kSextants;
  for (int f = 0; f <= 6; ++f) {
    const auto format = static_cast<ExportFormat>(f);
    const double seconds = timed([&] {
      for (const auto& page : Pages())
        benchmark::DoNotOptimize(archive::ExportPages(format, std::span(&page, 1), options));
    });
    all += seconds;
    std::size_t bytes = 0;
    for (const auto& page : Pages())
      bytes += archive::ExportPages(format, std::span(&page, 1), options).size();
    std::printf("%-5s %8.0f pages/s, %5.2f x the picture's drawing time, %8zu bytes in all\n",
                std::string(archive::ExtensionOf(format)).c_str(), count / seconds,
                seconds / drawing, bytes);
  }
  std::printf(
      "all seven formats: %.1f ms for %.1f s of airtime = %.0f x real time (goal >= 1000)\n",
      all * 1000, kAirtimeSeconds, kAirtimeSeconds / all);
  return 0;
}
