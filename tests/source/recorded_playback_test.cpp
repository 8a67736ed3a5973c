#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <string>

#include "source/open_source.h"
#include "support/files.h"
#include "support/recorded_data_test.h"
#include "support/scratch_folder.h"

// What the chip is fed from the shared recordings, pinned down as it was when the sources kept
// every packet in memory: a digest of each packet's time and bytes over several passes, so a
// source that reads its file as it plays must give exactly the same.
namespace {

// How the recording is laid out on disk for the test.
enum class Layout {
  kAsShared,
  kM2ts,   // a 4-byte time stamp before each 188-byte packet
  kTwice,  // the file twice over: its time stamps go back once, in the middle
};

struct Playback {
  const char* file;
  Layout layout;
  int packets;  // one pass
  std::uint64_t digest;
};

void PrintTo(const Playback& playback, std::ostream* os) {
  *os << playback.file;
}

// FNV-1a over each packet's time (little-endian nanoseconds) then its 42 bytes.
std::uint64_t Digest(source::PacketSource& source, long long count) {
  std::uint64_t hash = 14695981039346656037ull;
  auto add = [&](std::uint8_t byte) { hash = (hash ^ byte) * 1099511628211ull; };
  for (long long i = 0; i < count; ++i) {
    const teletext::Packet packet = source.Next();
    const auto at = static_cast<std::uint64_t>(packet.at.count());
    for (int b = 0; b < 8; ++b) add(static_cast<std::uint8_t>(at >> (8 * b)));
    for (const std::uint8_t byte : packet.bytes) add(byte);
  }
  return hash;
}

support::Bytes Laid(const support::Bytes& bytes, Layout layout) {
  support::Bytes laid;
  switch (layout) {
    case Layout::kAsShared:
      return bytes;
    case Layout::kM2ts:
      for (std::size_t at = 0; at + 188 <= bytes.size(); at += 188) {
        laid.insert(laid.end(), {0x00, 0x12, 0x34, static_cast<std::uint8_t>(at)});
        laid.insert(laid.end(), bytes.begin() + static_cast<std::ptrdiff_t>(at),
                    bytes.begin() + static_cast<std::ptrdiff_t>(at + 188));
      }
      return laid;
    case Layout::kTwice:
      laid = bytes;
      laid.insert(laid.end(), bytes.begin(), bytes.end());
      return laid;
  }
  return laid;
}

class RecordedPlayback : public support::RecordedDataTest,
                         public testing::WithParamInterface<Playback> {};

TEST_P(RecordedPlayback, GivesTheSamePacketsAtTheSameTimesOverThreePasses) {
  const support::ScratchFolder folder;
  const std::filesystem::path path =
      folder.Path() / std::filesystem::path(GetParam().file).filename();
  support::WriteAll(path, Laid(support::ReadAll(DataDir() / GetParam().file), GetParam().layout));
  auto opened = source::OpenSource(path);
  ASSERT_TRUE(opened.source) << opened.error;
  EXPECT_EQ(Digest(*opened.source, 3LL * GetParam().packets + 5), GetParam().digest);
}

INSTANTIATE_TEST_SUITE_P(
    Recordings, RecordedPlayback,
    testing::Values(
        Playback{"ts/tsduck-test-012-arte-fr.ts", Layout::kAsShared, 6412, 14707069009199857369ull},
        Playback{"ts/tsduck-test-012-arte-fr.ts", Layout::kM2ts, 6412, 14707069009199857369ull},
        Playback{"ts/tsduck-test-012-arte-fr.ts", Layout::kTwice, 2 * 6412, 9550478446907864812ull},
        Playback{"t42/arte-tnt-fr.t42", Layout::kAsShared, 6412, 17922529904432199215ull},
        Playback{"t42/arte-tnt-fr.t42", Layout::kTwice, 2 * 6412, 5226290182750302323ull}));

}  // namespace
