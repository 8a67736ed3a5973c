#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "source/open_source.h"
#include "source/teletext_streams.h"
#include "source/ts_reader.h"
#include "support/files.h"
#include "support/scratch_folder.h"
#include "support/ts_builder.h"
#include "teletext/t42_packet.h"

// Recordings longer than what the reader keeps in memory, and files that change while they play.
namespace {

namespace fs = std::filesystem;
using std::chrono::nanoseconds;
using support::Bytes;
using teletext::Packet;
using tstest::TsBuilder;

constexpr int kPid = 0x42C;
constexpr nanoseconds kFrame = std::chrono::milliseconds(40);

Packet Numbered(int n) {
  return teletext::MakeRow(1, 1 + n % 23, "paquet " + std::to_string(n));
}

// count PES of two numbered packets each, step ticks (90 kHz) apart, from a PTS near the top of
// the 33-bit range so the count wraps over it.
Bytes Recording(int count, long long step, std::size_t stride = 188) {
  TsBuilder ts(stride);
  for (int k = 0; k < count; ++k) {
    if (k % 50 == 0) {
      ts.Pat();
      ts.Pmt({kPid});
    }
    ts.Pes(kPid, ((1LL << 33) - 90000 + step * k) & ((1LL << 33) - 1),
           {Numbered(2 * k), Numbered(2 * k + 1)});
  }
  return ts.bytes;
}

// What the chip was fed when the whole file was read into memory: the stream's packets from 0,
// looping one frame after the last.
std::vector<Packet> InMemory(const Bytes& bytes, int passes) {
  source::TsTeletextReader reader;
  reader.Feed(bytes);
  reader.Finish();
  std::vector<Packet> packets = reader.Streams().at(0).packets;
  const nanoseconds first = packets.front().at, cycle = packets.back().at - first + kFrame;
  std::vector<Packet> played;
  for (int pass = 0; pass < passes; ++pass)
    for (Packet packet : packets) {
      packet.at += pass * cycle - first;
      played.push_back(packet);
    }
  return played;
}

void ExpectPlayed(source::PacketSource& source, const std::vector<Packet>& expected) {
  for (std::size_t i = 0; i < expected.size(); ++i) {
    const Packet packet = source.Next();
    ASSERT_EQ(packet.bytes, expected[i].bytes) << "packet " << i;
    ASSERT_EQ(packet.at, expected[i].at) << "packet " << i;
  }
}

struct Layout {
  const char* name;
  int pes;
  long long step;  // 90 kHz ticks between PES
  std::size_t stride;
  std::size_t cut;  // bytes taken off the end
};

void PrintTo(const Layout& layout, std::ostream* os) {
  *os << layout.name;
}

class StreamedTs : public testing::TestWithParam<Layout> {};

// Each file is several of the reader's pieces long; the long ones also outlast the scan that
// lists the streams, so their loop length is learnt on the way.
TEST_P(StreamedTs, PlaysAsTheWholeFileInMemoryDid) {
  const Layout& layout = GetParam();
  Bytes bytes = Recording(layout.pes, layout.step, layout.stride);
  ASSERT_GT(bytes.size(), 4 * 256u * 1024);  // the reader's pieces are 256 KiB
  bytes.resize(bytes.size() - layout.cut);
  const support::ScratchFolder folder;
  support::WriteAll(folder / "long.ts", bytes);
  auto opened = source::OpenSource(folder / "long.ts");
  ASSERT_TRUE(opened.source) << opened.error;
  const std::vector<Packet> expected = InMemory(bytes, 3);
  const nanoseconds cycle = expected[expected.size() / 3].at;
  EXPECT_EQ(opened.source->CycleLength(),
            layout.pes * layout.step > 60 * 90000 ? source::kCycleNotYetKnown : cycle);
  ExpectPlayed(*opened.source, expected);
  EXPECT_EQ(opened.source->CycleLength(), cycle);
}

INSTANTIATE_TEST_SUITE_P(Layouts, StreamedTs,
                         testing::Values(Layout{"ShortTimeline", 6000, 800, 188, 0},
                                         Layout{"LongTimeline", 6000, 9000, 188, 0},
                                         Layout{"M2tsLongTimeline", 6000, 9000, 192, 0},
                                         Layout{"CutMidPacket", 6000, 9000, 188, 100},
                                         Layout{"M2tsCutInTimeStamp", 6000, 9000, 192, 190}),
                         [](const testing::TestParamInfo<Layout>& param) {
                           return std::string(param.param.name);
                         });

// The file shrinks to half while it plays, then to nothing, then is written again: each pass
// plays what the file holds when it is read, time only moves on, and an empty file is silence.
TEST(StreamedTsChanging, TruncatedWhilePlayingLoopsOverWhatIsLeft) {
  const Bytes bytes = Recording(6000, 9000);  // 12000 packets
  const support::ScratchFolder folder;
  const fs::path path = folder / "shrinking.ts";
  support::WriteAll(path, bytes);
  auto opened = source::OpenSource(path);
  ASSERT_TRUE(opened.source) << opened.error;
  source::PacketSource& source = *opened.source;
  nanoseconds last{};
  auto next = [&] {
    const Packet packet = source.Next();
    EXPECT_GE(packet.at, last);
    last = packet.at;
    return packet;
  };
  for (int i = 0; i < 100; ++i) next();
  fs::resize_file(path, bytes.size() / 2 + 77);
  // The pass ends early, within what is left, and the next starts from the top.
  int played = 100;
  Packet restart = next();
  for (; restart.bytes != Numbered(0).bytes; restart = next()) ++played;
  EXPECT_GT(played, 5000);
  EXPECT_LT(played, 7000);
  EXPECT_TRUE(restart.afterBreak);
  fs::resize_file(path, 0);
  int blanks = 0;
  for (int i = 0; i < 20000 && blanks < 3; ++i) {
    const Packet blank = next();
    if (blank.bytes != Packet{}.bytes) continue;
    ++blanks;
    EXPECT_FALSE(blank.afterBreak);  // silence stands for no packet at all
  }
  EXPECT_EQ(blanks, 3);
  const nanoseconds silent = last;
  support::WriteAll(path, bytes);
  Packet packet = next();
  while (packet.bytes == Packet{}.bytes) packet = next();
  EXPECT_EQ(packet.bytes, Numbered(0).bytes);
  EXPECT_GT(packet.at, silent);
  EXPECT_TRUE(packet.afterBreak);
}

// Packets of a stream that first appears after the scanned minute are not looked for: the list
// and the choice come from the file's start, whatever follows.
TEST(StreamedTsList, SeveralStreamsAreListedFromTheFileStart) {
  TsBuilder ts;
  for (int k = 0; k < 2000; ++k) {
    if (k % 50 == 0) {
      ts.Pat();
      ts.Pmt({0x500, 0x501});
    }
    ts.Pes(0x500, 9000LL * k, {teletext::MakeHeader({.magazine = 1, .page = 0x00}, "")});
    ts.Pes(0x501, 9000LL * k, {teletext::MakeHeader({.magazine = 2, .page = 0x00}, "")});
    if (k >= 1000) ts.Pes(0x600, 9000LL * k, {Numbered(k)});
  }
  const support::ScratchFolder folder;
  const fs::path path = folder / "streams.ts";
  support::WriteAll(path, ts.bytes);

  const source::TeletextStreamList list = source::ListTeletextStreams(path);
  ASSERT_EQ(list.error, "");
  ASSERT_EQ(list.streams.size(), 2u);
  EXPECT_EQ(list.streams[0].pid, 0x500);
  EXPECT_EQ(list.streams[0].pages, std::vector<int>{100});
  EXPECT_EQ(list.streams[1].pages, std::vector<int>{200});

  auto chosen = source::OpenSource(path);
  ASSERT_TRUE(chosen.source) << chosen.error;
  EXPECT_NE(chosen.notice.find("0x0500"), std::string::npos) << chosen.notice;
  auto named = source::OpenSource(path.string() + ":0x501");
  ASSERT_TRUE(named.source) << named.error;
  EXPECT_EQ(teletext::DecodeAddress(named.source->Next())->magazine, 2);
  const auto late = source::OpenSource(path.string() + ":0x600");
  EXPECT_FALSE(late.source);
  EXPECT_NE(late.error.find("au début du fichier"), std::string::npos) << late.error;
}

// A T42 recording longer than a piece: the packets in order, evenly spaced, looping; a last
// packet cut short while it plays is left out.
TEST(StreamedT42, PlaysEveryPacketInOrderAndLoops) {
  constexpr int kCount = 20000;
  Bytes bytes;
  for (int n = 0; n < kCount; ++n) {
    const Packet packet = n % 100 == 0 ? teletext::MakeHeader({.magazine = 1}, "") : Numbered(n);
    bytes.insert(bytes.end(), packet.bytes.begin(), packet.bytes.end());
  }
  const support::ScratchFolder folder;
  const fs::path path = folder / "long.t42";
  support::WriteAll(path, bytes);
  auto opened = source::OpenSource(path, 100);
  ASSERT_TRUE(opened.source) << opened.error;
  const nanoseconds spacing = std::chrono::milliseconds(10);
  EXPECT_EQ(opened.source->CycleLength(), kCount * spacing);
  for (int pass = 0; pass < 2; ++pass)
    for (int n = 0; n < kCount; ++n) {
      const Packet packet = opened.source->Next();
      ASSERT_TRUE(std::equal(packet.bytes.begin(), packet.bytes.end(),
                             bytes.begin() + static_cast<std::ptrdiff_t>(n * 42)))
          << "packet " << n;
      ASSERT_EQ(packet.at, (pass * kCount + n) * spacing);
    }
  fs::resize_file(path, 1000 * 42 + 20);
  for (int n = 0; n < 1000; ++n) opened.source->Next();
  const Packet again = opened.source->Next();
  EXPECT_EQ(again.bytes, teletext::MakeHeader({.magazine = 1}, "").bytes);
  EXPECT_EQ(again.at, (2 * kCount + 1000) * spacing);
}

}  // namespace
