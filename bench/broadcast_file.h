#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>

#include "source/open_source.h"

namespace bench {

inline constexpr double kGiB = 1024.0 * 1024 * 1024;

// A DVB-T service as a recording holds it, written to path: per 40 ms frame, 90 video and 8
// audio packets of filler and one teletext PES of 7 packets (175 a second, in two TS packets),
// so teletext is about 2 % of the stream; PAT and PMT every 10 frames; time stamps move on by a
// frame each. Stops at the first frame past bytes; false when the file cannot be written.
bool WriteBroadcastFile(const std::filesystem::path& path, std::uintmax_t bytes);

// The size the benchmarks' recording is written at: TELETEXTE_BENCH_GIB gibibytes, 4 unless set.
std::uintmax_t RecordingBytes();

// That recording, written to a temporary file of this process for the object's life and removed
// with it; not Written() when the disk refused it.
class TemporaryBroadcastFile {
 public:
  TemporaryBroadcastFile();
  ~TemporaryBroadcastFile();
  TemporaryBroadcastFile(const TemporaryBroadcastFile&) = delete;
  TemporaryBroadcastFile& operator=(const TemporaryBroadcastFile&) = delete;

  const std::filesystem::path& Path() const { return path_; }
  bool Written() const { return written_; }

 private:
  std::filesystem::path path_;
  bool written_ = false;
};

template <typename Work>
double SecondsOf(Work work) {
  const auto start = std::chrono::steady_clock::now();
  work();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// What the program does with a recording it is given: open it, then play it through once, each
// packet handed to use. The packets played, or -1 when it does not open.
template <typename Use>
std::int64_t PlayOnePass(const std::filesystem::path& path, Use use) {
  source::OpenedSource opened = source::OpenSource(path);
  if (!opened.source) return -1;
  std::int64_t packets = 0;
  while (opened.source->CycleLength() == source::kCycleNotYetKnown) {
    use(opened.source->Next());
    ++packets;
  }
  return packets;
}

}  // namespace bench
