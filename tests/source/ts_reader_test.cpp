#include "source/ts_reader.h"

#include <gtest/gtest.h>

#include <random>

#include "source/open_source.h"
#include "source/t42_reader.h"
#include "support/files.h"
#include "support/recorded_data_test.h"
#include "support/scratch_folder.h"
#include "support/ts_builder.h"
#include "teletext/t42_packet.h"

namespace {

using support::Bytes;
using teletext::Packet;
using tstest::TsBuilder;

constexpr int kTeletextPid = 0x42C;

// Four packets per PES, numbered so a test can tell which came through.
std::vector<Packet> PesPackets(int pes) {
  std::vector<Packet> packets;
  packets.reserve(4);
  for (int i = 0; i < 4; ++i)
    packets.push_back(
        teletext::MakeRow(1, 1 + i, "PES " + std::to_string(pes) + " ligne " + std::to_string(i)));
  return packets;
}

// A stream of ten PES, 40 ms apart; where[k] is the byte offset at which PES k starts.
struct Built {
  Bytes bytes;
  std::vector<std::size_t> where;
};
Built TenPes(std::size_t stride = 188) {
  TsBuilder ts(stride);
  ts.Pat();
  ts.Pmt({kTeletextPid});
  Built built;
  for (int k = 0; k < 10; ++k) {
    built.where.push_back(ts.bytes.size());
    ts.Pes(kTeletextPid, 900000 + 3600LL * k, PesPackets(k));
  }
  built.bytes = ts.bytes;
  return built;
}

// Which PES came out whole, in order, from the packets' text.
std::vector<int> PesSeen(const Bytes& bytes) {
  source::TsTeletextReader reader;
  // Fed in awkward pieces, as a file read would never be aligned on packets.
  for (std::size_t offset = 0; offset < bytes.size(); offset += 1000)
    reader.Feed(
        std::span(bytes.data() + offset, std::min<std::size_t>(1000, bytes.size() - offset)));
  reader.Finish();
  std::vector<int> seen;
  const auto streams = reader.Streams();
  if (streams.empty()) return seen;
  const auto& packets = streams.front().packets;
  EXPECT_EQ(packets.size() % 4, 0u);
  for (std::size_t i = 0; i < packets.size(); i += 4) {
    std::string text;
    for (int c = 2; c < 12; ++c) text += static_cast<char>(packets[i].bytes[c] & 0x7F);
    int pes = -1;
    std::sscanf(text.c_str(), "PES %d", &pes);
    seen.push_back(pes);
  }
  return seen;
}

std::vector<int> AllBut(std::initializer_list<int> lost) {
  std::vector<int> kept;
  for (int k = 0; k < 10; ++k)
    if (std::find(lost.begin(), lost.end(), k) == lost.end()) kept.push_back(k);
  return kept;
}

TEST(TsReader, TakesTeletextFromTsAndM2tsWithItsTiming) {
  for (const std::size_t stride : {188u, 192u}) {
    SCOPED_TRACE(stride);
    const Built built = TenPes(stride);
    EXPECT_TRUE(source::LooksLikeTransportStream(built.bytes));
    source::TsTeletextReader reader;
    reader.Feed(built.bytes);
    reader.Finish();
    const auto streams = reader.Streams();
    ASSERT_EQ(streams.size(), 1u);
    EXPECT_EQ(streams[0].pid, kTeletextPid);
    EXPECT_EQ(
        streams[0].languages,
        (std::vector<source::TeletextLanguage>{{"fra", source::TeletextType::kInitialPage, 100}}));
    ASSERT_EQ(streams[0].packets.size(), 40u);
    EXPECT_EQ(streams[0].packets[0].bytes, PesPackets(0)[0].bytes);
    EXPECT_EQ(streams[0].packets[39].bytes, PesPackets(9)[3].bytes);
    EXPECT_EQ(streams[0].packets[4].at, std::chrono::milliseconds(40));  // 3600 ticks of 90 kHz
    EXPECT_EQ(reader.continuityErrors() + reader.syncLosses() + reader.damagedPackets(), 0);
  }
}

TEST(TsReader, DamageCostsOnlyThePesItTouches) {
  const Built clean = TenPes();
  struct Case {
    const char* name;
    std::function<Bytes(const Built&)> damage;
    std::vector<int> expected;
  };
  const std::vector<Case> cases = {
      {"cut in the middle of a packet",
       [](const Built& b) { return Bytes(b.bytes.begin(), b.bytes.begin() + b.where[7] + 250); },
       AllBut({7, 8, 9})},
      {"lost sync byte",
       [](const Built& b) {
         Bytes bytes = b.bytes;
         bytes[b.where[3]] = 0x00;
         return bytes;
       },
       AllBut({3})},
      {"lost sync in a continuation packet",
       [](const Built& b) {
         Bytes bytes = b.bytes;
         bytes[b.where[5] + 188] = 0x12;
         return bytes;
       },
       AllBut({5})},
      {"garbage between packets",
       [](const Built& b) {
         Bytes bytes = b.bytes;
         bytes.insert(bytes.begin() + static_cast<std::ptrdiff_t>(b.where[6]), 77, 0x5A);
         return bytes;
       },
       AllBut({})},
      {"packet marked damaged",
       [](const Built& b) {
         Bytes bytes = b.bytes;
         bytes[b.where[2] + 188 + 1] |= 0x80;
         return bytes;
       },
       AllBut({2})},
      {"continuity break",
       [](const Built& b) {
         Bytes bytes = b.bytes;
         bytes.erase(bytes.begin() + static_cast<std::ptrdiff_t>(b.where[4] + 188),
                     bytes.begin() + static_cast<std::ptrdiff_t>(b.where[4] + 376));
         return bytes;
       },
       AllBut({4})},
  };
  for (const Case& c : cases) EXPECT_EQ(PesSeen(c.damage(clean)), c.expected) << c.name;
}

// Everything the reader gives out, to compare two readings of the same bytes.
struct Reading {
  // Stream PID, packet bytes and time, for every packet of every stream.
  std::vector<std::tuple<int, std::array<std::uint8_t, 42>, std::chrono::nanoseconds>> packets;
  std::vector<long long> counters;
  bool operator==(const Reading&) const = default;
};
void PrintTo(const Reading& reading, std::ostream* out) {
  *out << reading.packets.size() << " packets; TS packets, sync losses, damaged, continuity:";
  for (const long long counter : reading.counters) *out << ' ' << counter;
}

Reading ReadInPieces(const Bytes& bytes, const std::vector<std::size_t>& cuts) {
  source::TsTeletextReader reader;
  std::size_t from = 0;
  for (const std::size_t cut : cuts) {
    reader.Feed(std::span(bytes.data() + from, cut - from));
    from = cut;
  }
  reader.Feed(std::span(bytes.data() + from, bytes.size() - from));
  reader.Finish();
  Reading reading;
  for (const auto& stream : reader.Streams())
    for (const Packet& packet : stream.packets)
      reading.packets.emplace_back(stream.pid, packet.bytes, packet.at);
  reading.counters = {reader.transportPackets(), reader.syncLosses(), reader.damagedPackets(),
                      reader.continuityErrors()};
  return reading;
}

// Where a file read happens to cut the stream changes nothing, clean or damaged, TS or M2TS.
TEST(TsReader, ReadsTheSameWhereverThePiecesAreCut) {
  for (const std::size_t stride : {188u, 192u}) {
    const Built clean = TenPes(stride);
    Bytes damaged = clean.bytes;
    damaged[clean.where[3]] = 0x00;
    damaged[clean.where[5] + 1] |= 0x80;
    damaged.insert(damaged.begin() + static_cast<std::ptrdiff_t>(clean.where[7]), 77, 0x47);
    damaged.resize(damaged.size() - 100);
    for (const Bytes& bytes : {clean.bytes, damaged}) {
      SCOPED_TRACE(testing::Message() << "stride " << stride << ", " << bytes.size() << " bytes");
      const Reading whole = ReadInPieces(bytes, {});
      ASSERT_FALSE(whole.packets.empty());
      for (std::size_t cut = 1; cut < bytes.size(); ++cut)
        ASSERT_EQ(ReadInPieces(bytes, {cut}), whole) << "cut at " << cut;
      for (const std::size_t piece : {1u, 3u, 4u, 187u, 188u, 189u, 191u, 192u, 193u, 500u}) {
        std::vector<std::size_t> cuts;
        for (std::size_t cut = piece; cut < bytes.size(); cut += piece) cuts.push_back(cut);
        ASSERT_EQ(ReadInPieces(bytes, cuts), whole) << "pieces of " << piece;
      }
    }
  }
}

// The arrival time of each PES's packets, for PES at these time stamps.
std::vector<std::chrono::nanoseconds> PesTimes(const std::vector<long long>& pts,
                                               const std::vector<Packet>& packets) {
  TsBuilder ts;
  ts.Pat();
  ts.Pmt({kTeletextPid});
  for (const long long stamp : pts) ts.Pes(kTeletextPid, stamp, packets);
  source::TsTeletextReader reader;
  reader.Feed(ts.bytes);
  reader.Finish();
  std::vector<std::chrono::nanoseconds> times;
  const auto streams = reader.Streams();
  if (streams.empty()) return times;
  for (std::size_t i = 0; i < streams[0].packets.size(); i += packets.size())
    times.push_back(streams[0].packets[i].at);
  return times;
}

TEST(TsReader, TimeStampsWrapOnlyWhereTheStreamMovesOn) {
  constexpr long long kTop = 1LL << 33;
  struct Case {
    const char* name;
    std::vector<long long> pts;
    std::vector<int> milliseconds;
  };
  const std::vector<Case> cases = {
      {"steady", {900000, 903600, 907200}, {0, 40, 80}},
      {"wrap", {kTop - 3600, 0, 3600}, {0, 40, 80}},
      {"wrap between two stamps", {kTop - 1800, 1800, 5400}, {0, 40, 80}},
      {"jump back", {900000, 903600, 0, 3600}, {0, 40, 80, 120}},
      {"jump forward by hours", {0, 3600, 324003600, 324007200}, {0, 40, 80, 120}},
      {"reordered a little", {7200, 3600, 10800}, {0, 0, 40}},
      {"falls from the top that are no wraps",
       {kTop - 1, 0, kTop - 1, 0, kTop - 1},
       {0, 0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    std::vector<int> milliseconds;
    for (const auto at : PesTimes(c.pts, PesPackets(0)))
      milliseconds.push_back(
          static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(at).count()));
    EXPECT_EQ(milliseconds, c.milliseconds) << c.name;
  }
}

// Enough falls from the top of the range to overflow the time if each counted as a wrap.
TEST(TsReader, ManyFallsFromTheTopKeepTheTimesInOrderAndNear) {
  std::vector<long long> pts;
  pts.reserve(12000);
  for (int i = 0; i < 12000; ++i) pts.push_back(i % 2 == 0 ? (1LL << 33) - 1 : 0);
  const auto times = PesTimes(pts, {teletext::MakeRow(1, 1, "alternance")});
  ASSERT_EQ(times.size(), pts.size());
  EXPECT_TRUE(std::is_sorted(times.begin(), times.end()));
  EXPECT_LT(times.back(), std::chrono::seconds(1));
}

// Two streams alike (rows, no headers): the lower PID is the default.
TEST(TsReader, PicksTheDefaultStreamOrTheOneNamedAndListsTheChoices) {
  TsBuilder ts;
  ts.Pat();
  ts.Pmt({0x500, 0x501});
  ts.Pes(0x500, 0, PesPackets(1));
  ts.Pes(0x501, 0, PesPackets(2));
  const support::ScratchFolder folder;
  const auto path = folder / "two-streams.ts";
  support::WriteAll(path, ts.bytes);

  auto first = source::OpenSource(path);
  ASSERT_TRUE(first.source) << first.error;
  EXPECT_EQ(first.source->Next().bytes, PesPackets(1)[0].bytes);
  EXPECT_NE(first.source->Description().find("0x0501 (1281)"), std::string::npos)
      << first.source->Description();

  auto second = source::OpenSource(path.string() + ":1281");
  ASSERT_TRUE(second.source) << second.error;
  EXPECT_EQ(second.source->Next().bytes, PesPackets(2)[0].bytes);
  auto hex = source::OpenSource(path.string() + ":0x501");
  ASSERT_TRUE(hex.source) << hex.error;

  const auto wrong = source::OpenSource(path.string() + ":77");
  EXPECT_FALSE(wrong.source);
  EXPECT_NE(wrong.error.find(path.string()), std::string::npos) << wrong.error;
  EXPECT_NE(wrong.error.find("0x0500 (1280)"), std::string::npos) << wrong.error;
}

TEST(TsReader, StreamWithoutTeletextIsRefusedByName) {
  TsBuilder ts;
  ts.Pat();
  ts.Pmt({});
  const support::ScratchFolder folder;
  const auto path = folder / "no-teletext.ts";
  support::WriteAll(path, ts.bytes);
  const auto opened = source::OpenSource(path);
  EXPECT_FALSE(opened.source);
  EXPECT_NE(opened.error.find(path.string()), std::string::npos);
  EXPECT_NE(opened.error.find("pas de télétexte"), std::string::npos) << opened.error;
}

using FrenchRecordingTs = support::RecordedDataTest;

TEST_F(FrenchRecordingTs, GivesTheSamePacketsAsItsT42Extraction) {
  const Bytes t42 = support::ReadAll(DataDir() / "t42/arte-tnt-fr.t42");
  auto opened = source::OpenSource(DataDir() / "ts/tsduck-test-012-arte-fr.ts");
  ASSERT_TRUE(opened.source) << opened.error;
  EXPECT_NE(opened.source->Description().find("0x042C"), std::string::npos);
  std::chrono::nanoseconds last{};
  for (std::size_t i = 0; i < t42.size() / 42; ++i) {
    const Packet packet = opened.source->Next();
    ASSERT_TRUE(std::equal(packet.bytes.begin(), packet.bytes.end(),
                           t42.begin() + static_cast<std::ptrdiff_t>(i * 42)))
        << "packet " << i;
    ASSERT_GE(packet.at, last);
    last = packet.at;
  }
  // The packets span the recording's 37 seconds of airtime, then the loop starts again.
  EXPECT_GT(last, std::chrono::seconds(30));
  EXPECT_LT(last, std::chrono::seconds(40));
  EXPECT_EQ(opened.source->Next().bytes, ([&] {
              Packet first;
              std::copy_n(t42.begin(), 42, first.bytes.begin());
              return first.bytes;
            })());
}

// Cut and scrambled copies of the real stream: whatever survives is read, nothing breaks.
TEST_F(FrenchRecordingTs, DamagedCopiesNeverBreakTheReader) {
  const Bytes original = support::ReadAll(DataDir() / "ts/tsduck-test-012-arte-fr.ts");
  std::mt19937 random(42);
  for (int round = 0; round < 12; ++round) {
    Bytes bytes(original.begin(),
                original.begin() + static_cast<std::ptrdiff_t>(random() % original.size()));
    const int flips = static_cast<int>(random() % 2000);
    for (int i = 0; i < flips && !bytes.empty(); ++i)
      bytes[random() % bytes.size()] ^= static_cast<std::uint8_t>(1 << (random() % 8));
    source::TsTeletextReader reader;
    for (std::size_t offset = 0; offset < bytes.size(); offset += 4093)
      reader.Feed(
          std::span(bytes.data() + offset, std::min<std::size_t>(4093, bytes.size() - offset)));
    reader.Finish();
    for (const auto& stream : reader.Streams()) EXPECT_FALSE(stream.packets.empty());
  }
}

}  // namespace
