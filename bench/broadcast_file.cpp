#include "broadcast_file.h"

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "support/ts_builder.h"
#include "teletext/t42_packet.h"

namespace bench {
namespace {

constexpr int kTeletextPid = 0x42C;
constexpr int kVideoPid = 0x200, kAudioPid = 0x201;
constexpr int kVideoPackets = 90, kAudioPackets = 8, kTeletextPerFrame = 7;
constexpr int kFramesPerTable = 10;
constexpr long long kFrameTicks = 3600;  // 40 ms at 90 kHz

// Filler packets of a PID, continuity counted, a payload of varied bytes.
void Filler(support::Bytes& out, int pid, int count, std::uint8_t& continuity) {
  for (int i = 0; i < count; ++i) {
    const std::size_t at = out.size();
    out.resize(at + 188);
    out[at] = 0x47;
    out[at + 1] = static_cast<std::uint8_t>(pid >> 8);
    out[at + 2] = static_cast<std::uint8_t>(pid & 0xFF);
    out[at + 3] = static_cast<std::uint8_t>(0x10 | continuity);
    continuity = static_cast<std::uint8_t>((continuity + 1) & 0x0F);
    for (std::size_t b = 4; b < 188; ++b) out[at + b] = static_cast<std::uint8_t>(b * 31 + i);
  }
}

// A page's worth of packets to draw from: a header then rows.
std::vector<teletext::Packet> Page(int page) {
  std::vector<teletext::Packet> packets = {
      teletext::MakeHeader({.magazine = page >> 8, .page = page & 0xFF}, "BANC")};
  for (int row = 1; row < 24; ++row)
    packets.push_back(teletext::MakeRow(page >> 8, row, "ligne " + std::to_string(row)));
  return packets;
}

}  // namespace

bool WriteBroadcastFile(const std::filesystem::path& path, std::uintmax_t bytes) {
  std::ofstream file(path, std::ios::binary);
  std::vector<teletext::Packet> carousel;
  for (int page = 0x100; page < 0x120; ++page) {
    const auto packets = Page(page);
    carousel.insert(carousel.end(), packets.begin(), packets.end());
  }
  tstest::TsBuilder ts;
  std::uint8_t video = 0, audio = 0;
  std::size_t next = 0;
  std::uintmax_t written = 0;
  for (long long frame = 0; written < bytes && file; ++frame) {
    if (frame % kFramesPerTable == 0) {
      ts.Pat();
      ts.Pmt({kTeletextPid});
    }
    Filler(ts.bytes, kVideoPid, kVideoPackets, video);
    Filler(ts.bytes, kAudioPid, kAudioPackets, audio);
    std::vector<teletext::Packet> packets;
    packets.reserve(kTeletextPerFrame);
    for (int i = 0; i < kTeletextPerFrame; ++i)
      packets.push_back(carousel[next++ % carousel.size()]);
    ts.Pes(kTeletextPid, (frame * kFrameTicks) & ((1LL << 33) - 1), packets);
    if (ts.bytes.size() >= (1 << 20)) {
      file.write(reinterpret_cast<const char*>(ts.bytes.data()),
                 static_cast<std::streamsize>(ts.bytes.size()));
      written += ts.bytes.size();
      ts.bytes.clear();
    }
  }
  file.write(reinterpret_cast<const char*>(ts.bytes.data()),
             static_cast<std::streamsize>(ts.bytes.size()));
  file.close();
  return !file.fail();
}

std::uintmax_t RecordingBytes() {
  const char* gib = std::getenv("TELETEXTE_BENCH_GIB");
  const double size = gib != nullptr ? std::atof(gib) : 4.0;
  return static_cast<std::uintmax_t>((size > 0 ? size : 4.0) * kGiB);
}

TemporaryBroadcastFile::TemporaryBroadcastFile()
    : path_(std::filesystem::temp_directory_path() /
            ("teletexte-bench-" + std::to_string(::getpid()) + ".ts")),
      written_(WriteBroadcastFile(path_, RecordingBytes())) {}

TemporaryBroadcastFile::~TemporaryBroadcastFile() {
  std::error_code ignored;
  std::filesystem::remove(path_, ignored);
}

}  // namespace bench
