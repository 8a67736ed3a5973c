// Teletext taken out of a long DVB recording as the program plays it: its speed as a share of
// the limit of merely touching every transport packet, and against ffmpeg copying the same
// teletext stream out of the same file. The recording is written to a temporary file first
// (TELETEXTE_BENCH_GIB gibibytes, 4 unless set), and removed at the end.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "broadcast_file.h"
#include "source/open_source.h"

namespace {

namespace fs = std::filesystem;
using bench::kGiB;
using bench::PlayOnePass;
using bench::SecondsOf;

// The least any extraction must do: read the file and look at each packet's sync byte and PID.
std::uint64_t TouchEveryPacket(const fs::path& path) {
  const int file = ::open(path.c_str(), O_RDONLY);
  if (file < 0) return 0;
  std::vector<std::uint8_t> piece(188 * 5577);  // 1 MiB of whole packets
  std::uint64_t sum = 0;
  for (ssize_t got; (got = ::read(file, piece.data(), piece.size())) > 0;)
    for (ssize_t at = 0; at + 188 <= got; at += 188)
      sum += piece[static_cast<std::size_t>(at)] + (piece[static_cast<std::size_t>(at) + 1] & 0x1F);
  ::close(file);
  return sum;
}

void BM_TeletextFromABroadcastRecording(benchmark::State& state) {
  const bench::TemporaryBroadcastFile recording;
  if (!recording.Written()) {
    state.SkipWithError("the temporary recording could not be written");
    return;
  }
  const fs::path& path = recording.Path();
  const double bytes = static_cast<double>(fs::file_size(path));
  const bool haveFfmpeg = std::system("command -v ffmpeg >/dev/null 2>&1") == 0;
  const std::string ffmpeg =
      "ffmpeg -v error -nostdin -y -i " + path.string() + " -map 0:s:0 -c copy -f data /dev/null";
  double touch = 0, ours = 0, theirs = 0;
  std::int64_t packets = 0;
  for (auto _ : state) {
    touch = SecondsOf([&] { benchmark::DoNotOptimize(TouchEveryPacket(path)); });
    ours = SecondsOf([&] {
      packets = PlayOnePass(path, [](const teletext::Packet& p) { benchmark::DoNotOptimize(p); });
    });
    if (haveFfmpeg)
      theirs = SecondsOf([&] { benchmark::DoNotOptimize(std::system(ffmpeg.c_str())); });
    state.SetIterationTime(ours);
  }
  if (packets <= 0) {
    state.SkipWithError("the recording did not open");
    return;
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(bytes) * state.iterations());
  state.counters["GiB"] = bytes / kGiB;
  state.counters["teletext_packets"] = static_cast<double>(packets);
  state.counters["ours_GiB_per_s"] = bytes / kGiB / ours;
  state.counters["touch_GiB_per_s"] = bytes / kGiB / touch;
  // The share of the memory-touch limit: 1 would be as fast as touching each packet.
  state.counters["ours_over_touch"] = touch / ours;
  if (haveFfmpeg) {
    state.counters["ffmpeg_GiB_per_s"] = bytes / kGiB / theirs;
    // How many times faster than ffmpeg's whole process on the same file.
    state.counters["x_ffmpeg"] = theirs / ours;
  } else {
    state.SetLabel("ffmpeg absent: no comparison with it");
  }
}
BENCHMARK(BM_TeletextFromABroadcastRecording)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
