#include "broadcast/page_decoder.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "grouped_pages.h"
#include "teletext/t42_packet.h"

namespace {

using broadcast::PageKey;
using broadcast::Transmission;
using broadcasttest::Decode;
using broadcasttest::GroupByPage;
using broadcasttest::Text;
using std::chrono::microseconds;
using std::chrono::milliseconds;
using teletext::Packet;

struct SentPage {
  int page = 0x100;  // magazine in the hundreds digit
  int subcode = 0;
  int rows = 23;
  bool erase = true;
};

// A service as a stream of packets: each page's header then its rows, timed field by field
// (20 ms) with 12 to 16 packets a field, each packet at its own time.
class Service {
 public:
  explicit Service(bool serial = true) : serial_(serial) {}

  static std::vector<Packet> PageOf(const SentPage& sent, bool serial) {
    const int magazine = sent.page >> 8;
    std::vector<Packet> packets = {teletext::MakeHeader({.magazine = magazine,
                                                         .page = sent.page & 0xFF,
                                                         .subcode = sent.subcode,
                                                         .erase = sent.erase,
                                                         .serial = serial},
                                                        "HEADER")};
    for (int row = 1; row <= sent.rows; ++row)
      packets.push_back(teletext::MakeRow(magazine, row, TextOf(sent, row)));
    return packets;
  }

  static std::string TextOf(const SentPage& sent, int row) {
    return std::to_string(sent.page) + "/" + std::to_string(sent.subcode) + " r" +
           std::to_string(row);
  }

  void Send(const SentPage& sent) { Add(PageOf(sent, serial_)); }

  // Magazines in parallel: one packet of each in turn.
  void Interleave(const std::vector<std::vector<SentPage>>& perMagazine) {
    std::vector<std::vector<Packet>> queues;
    for (const auto& pages : perMagazine) {
      queues.emplace_back();
      for (const auto& sent : pages) {
        const auto packets = PageOf(sent, serial_);
        queues.back().insert(queues.back().end(), packets.begin(), packets.end());
      }
    }
    for (std::size_t i = 0;; ++i) {
      bool any = false;
      for (const auto& queue : queues)
        if (i < queue.size()) {
          Add({queue[i]});
          any = true;
        }
      if (!any) break;
    }
  }

  void Add(const std::vector<Packet>& packets) {
    for (Packet packet : packets) {
      const int perField = 12 + static_cast<int>(field_ % 5);
      packet.at = milliseconds(20) * field_ + microseconds(50) * slot_;
      if (++slot_ == perField) {
        slot_ = 0;
        ++field_;
      }
      packets_.push_back(packet);
    }
  }

  std::vector<Packet>& Packets() { return packets_; }

 private:
  bool serial_;
  std::vector<Packet> packets_;
  long long field_ = 0;
  int slot_ = 0;
};

std::vector<SentPage> Loop(int magazine, int count, int rows) {
  std::vector<SentPage> pages;
  pages.reserve(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) pages.push_back({.page = magazine << 8 | i, .rows = rows});
  return pages;
}

struct ServiceCase {
  const char* name;
  std::function<void(Service&)> build;
  bool serial = true;
};

void PrintTo(const ServiceCase& service, std::ostream* out) {
  *out << service.name;
}

class DecodedAsGrouped : public testing::TestWithParam<ServiceCase> {};

TEST_P(DecodedAsGrouped, EveryTransmissionHoldsTheRowsOfItsPage) {
  Service service(GetParam().serial);
  GetParam().build(service);
  const auto expected = GroupByPage(service.Packets());
  ASSERT_FALSE(expected.empty());
  EXPECT_EQ(Decode(service.Packets()), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Services, DecodedAsGrouped,
    testing::Values(ServiceCase{"FastAndDense",
                                [](Service& s) {
                                  for (int loop = 0; loop < 3; ++loop)
                                    for (int magazine = 1; magazine <= 8; ++magazine)
                                      for (const auto& page : Loop(magazine, 6, 24)) s.Send(page);
                                }},
                    ServiceCase{"ParallelMagazinesInterleaved",
                                [](Service& s) {
                                  s.Interleave({Loop(1, 5, 23), Loop(2, 3, 10), Loop(5, 8, 4)});
                                },
                                false},
                    ServiceCase{"CutMidPageAtBothEnds",
                                [](Service& s) {
                                  for (int loop = 0; loop < 2; ++loop)
                                    for (const auto& page : Loop(3, 4, 20)) s.Send(page);
                                  auto& packets = s.Packets();
                                  packets.erase(packets.begin(), packets.begin() + 7);
                                  packets.erase(packets.end() - 5, packets.end());
                                }},
                    ServiceCase{"BreakMidPage",
                                [](Service& s) {
                                  for (const auto& page : Loop(4, 4, 20)) s.Send(page);
                                  s.Packets()[30].afterBreak = true;
                                  s.Packets()[70].afterBreak = true;
                                }},
                    ServiceCase{"Subpages",
                                [](Service& s) {
                                  for (int subcode = 1; subcode <= 4; ++subcode) {
                                    s.Send(
                                        {.page = 0x150, .subcode = subcode, .rows = 8 + subcode});
                                    s.Send({.page = 0x1F0, .rows = 2});
                                  }
                                }},
                    ServiceCase{"DamagedHeader",
                                [](Service& s) {
                                  for (const auto& page : Loop(6, 4, 12)) s.Send(page);
                                  // Two wrong bits in the page units of the third header.
                                  s.Packets()[2 * 13].bytes[2] ^= 0x03;
                                }},
                    ServiceCase{"TimeFillerEndsThePage",
                                [](Service& s) {
                                  s.Send({.page = 0x200, .rows = 10});
                                  s.Send({.page = 0x2FF, .rows = 0});
                                  s.Add({teletext::MakeRow(2, 11, "stray")});
                                  s.Send({.page = 0x201, .rows = 3});
                                }}),
    [](const testing::TestParamInfo<ServiceCase>& service) {
      return std::string(service.param.name);
    });

TEST(PageDecoder, EachTransmissionKeepsItsOwnPacketsAsReceived) {
  Service service(false);
  service.Interleave({Loop(1, 3, 20), Loop(2, 2, 6)});
  // An enhancement packet amid the rows of a page is one of its packets too.
  service.Packets().insert(service.Packets().begin() + 30, teletext::MakeRow(1, 26, ""));
  std::vector<Transmission> reported;
  Decode(service.Packets(), &reported);
  std::vector<Packet> all;
  for (const Transmission& transmission : reported) {
    ASSERT_FALSE(transmission.packets.empty());
    EXPECT_EQ(transmission.packets.front().bytes,
              teletext::MakeHeader({.magazine = transmission.header.magazine,
                                    .page = transmission.key.page & 0xFF,
                                    .erase = true,
                                    .serial = false},
                                   "HEADER")
                  .bytes);
    for (const Packet& packet : transmission.packets)
      EXPECT_EQ(teletext::DecodeAddress(packet)->magazine, transmission.header.magazine);
    all.insert(all.end(), transmission.packets.begin(), transmission.packets.end());
  }
  // Every packet sent belongs to exactly one transmission.
  EXPECT_EQ(all.size(), service.Packets().size());
}

TEST(PageDecoder, RowsNotSentAgainComeFromTheEarlierTransmissionWithoutErase) {
  struct Case {
    bool erase;
    bool fromEarlier;
  };
  for (const Case c : {Case{true, false}, Case{false, true}}) {
    Service service;
    service.Send({.page = 0x300, .rows = 20});
    service.Send({.page = 0x300, .rows = 5, .erase = c.erase});
    std::vector<Transmission> reported;
    Decode(service.Packets(), &reported);
    ASSERT_EQ(reported.size(), 2u);
    const Transmission& second = reported[1];
    EXPECT_EQ(second.HasRowsFromEarlier(), c.fromEarlier);
    EXPECT_EQ(second.rowsFromEarlier.count(), c.fromEarlier ? 15u : 0u);
    const std::string row12 = c.fromEarlier ? Service::TextOf({.page = 0x300}, 12) : "";
    EXPECT_EQ(Text(second.rows[12].data()), row12 + std::string(40 - row12.size(), ' '));
  }
}

TEST(PageDecoder, KeepsTheControlBitsAndTheLatestOfEachSubpage) {
  const teletext::HeaderFields flagged{.magazine = 1,
                                       .page = 0x23,
                                       .subcode = 2,
                                       .newsflash = true,
                                       .subtitle = true,
                                       .suppressHeader = true,
                                       .update = true,
                                       .interrupted = true,
                                       .inhibitDisplay = true,
                                       .nationalOption = 5};
  std::vector<Packet> packets = {
      teletext::MakeHeader(flagged, "A"),
      teletext::MakeHeader({.magazine = 1, .page = 0x23, .subcode = 1}, "B"),
      teletext::MakeHeader({.magazine = 1, .page = 0x23, .subcode = 2}, "C"),
      teletext::MakeHeader({.magazine = 2, .page = 0x00}, "D")};
  for (std::size_t i = 0; i < packets.size(); ++i) packets[i].at = milliseconds(20 * i);
  std::vector<Transmission> reported;
  broadcast::PageDecoder decoder([&](const Transmission& t) { reported.push_back(t); });
  for (const auto& packet : packets) decoder.Feed(packet);
  decoder.Finish();
  ASSERT_EQ(reported.size(), 4u);
  EXPECT_EQ(reported[0].header, flagged);
  const auto& pages = decoder.Cache().Pages();
  ASSERT_EQ(pages.size(), 3u);
  const auto& two = pages.at({0x123, 2});
  EXPECT_EQ(two.seen.transmissions, 2);
  EXPECT_EQ(two.seen.first, milliseconds(0));
  EXPECT_EQ(two.seen.last, milliseconds(40));
  EXPECT_EQ(two.latest.headerText[0], 'C');
  EXPECT_FALSE(two.latest.header.newsflash);
  EXPECT_FALSE(two.latest.incomplete);
  EXPECT_TRUE(pages.at({0x200, 0}).latest.incomplete);
}

TEST(PageDecoder, RowsKeepTheirBytesAndSayWhichFailedParity) {
  Packet row = teletext::MakeRow(1, 3, "abc");
  row.bytes[teletext::kRowTextOffset + 1] ^= 0x80;
  std::vector<Transmission> reported;
  broadcast::PageDecoder decoder([&](const Transmission& t) { reported.push_back(t); });
  decoder.Feed(teletext::MakeHeader({.magazine = 1, .page = 0x01}, ""));
  decoder.Feed(row);
  decoder.Finish();
  ASSERT_EQ(reported.size(), 1u);
  EXPECT_EQ(reported[0].rows[3][1], row.bytes[teletext::kRowTextOffset + 1]);
  EXPECT_EQ(broadcast::ParityFailures(reported[0], 3), std::bitset<40>(0b10));
  EXPECT_TRUE(broadcast::ParityFailures(reported[0], 4).none());
}

}  // namespace
