#include "broadcast/enhancement_packets.h"

#include <gtest/gtest.h>

#include <vector>

#include "broadcast/page_decoder.h"
#include "teletext/hamming.h"
#include "teletext/t42_packet.h"

namespace {

using teletext::Packet;
using teletext::Triplet;

Packet Address(int magazine, int row, int designation) {
  Packet packet;
  const int address = (magazine & 7) | row << 3;
  packet.bytes[0] = teletext::Hamming84Encode(address & 0x0F);
  packet.bytes[1] = teletext::Hamming84Encode(address >> 4);
  packet.bytes[2] = teletext::Hamming84Encode(designation);
  return packet;
}

// An enhancement packet whose triplet i carries bits(i); triplets in damaged get two wrong bits.
Packet TripletsPacket(int magazine, int row, int designation, int (*bits)(int, int),
                      const std::vector<int>& damaged = {}) {
  Packet packet = Address(magazine, row, designation);
  for (int i = 0; i < 13; ++i) {
    std::uint32_t word =
        teletext::Hamming2418Encode(static_cast<std::uint32_t>(bits(designation, i)));
    for (int d : damaged)
      if (d == i) word ^= 0x000101;
    for (int b = 0; b < 3; ++b)
      packet.bytes[3 + 3 * i + b] = static_cast<std::uint8_t>(word >> 8 * b);
  }
  return packet;
}

int Numbered(int designation, int i) {
  return designation << 12 | i;  // address = i, mode = designation's low bits spread by the code
}

Triplet TripletOf(int bits) {
  return {bits & 0x3F, bits >> 6 & 0x1F, bits >> 11 & 0x7F};
}

std::vector<broadcast::Transmission> Feed(const std::vector<Packet>& packets) {
  std::vector<broadcast::Transmission> reported;
  broadcast::PageDecoder decoder([&](const auto& t) { reported.push_back(t); });
  for (const auto& packet : packets) decoder.Feed(packet);
  decoder.Finish();
  return reported;
}

TEST(EnhancementPackets, X26TripletsComeInDesignationOrderWithoutTheUncorrectable) {
  const auto reported =
      Feed({teletext::MakeHeader({.magazine = 1, .page = 0x01}, ""),
            TripletsPacket(1, 26, 2, Numbered), TripletsPacket(1, 26, 0, Numbered, {4}),
            teletext::MakeRow(1, 1, "row"), TripletsPacket(1, 26, 15, Numbered)});
  ASSERT_EQ(reported.size(), 1u);
  std::vector<Triplet> expected;
  for (int designation : {0, 2, 15})
    for (int i = 0; i < 13; ++i)
      if (designation != 0 || i != 4) expected.push_back(TripletOf(Numbered(designation, i)));
  EXPECT_EQ(reported[0].enhancements, expected);
}

// Format 1: page function 0, then the default sets' 7-bit code, then the second set's in two parts.
int Designating(int defaultSets, int secondSet, int pageFunction) {
  return pageFunction | defaultSets << 7 | (secondSet & 0x0F) << 14;
}

TEST(EnhancementPackets, CharacterSetsFromX28ElseFromTheMagazine) {
  struct Case {
    const char* name;
    bool m29, x28;
    int pageFunction;
    std::optional<teletext::CharacterDesignation> expected;
  };
  static int defaultSets, secondSet, function;
  const std::vector<Case> cases = {
      {"none", false, false, 0, std::nullopt},
      {"magazine", true, false, 0, teletext::CharacterDesignation{0x22, 0x35}},
      {"page over magazine", true, true, 0, teletext::CharacterDesignation{0x10, 0x57}},
      {"another format", false, true, 3, std::nullopt},
  };
  for (const auto& c : cases) {
    std::vector<Packet> packets;
    auto designation = [](int, int i) {
      if (i == 0) return Designating(defaultSets, secondSet, function);
      return i == 1 ? secondSet >> 4 : 0;
    };
    function = 0, defaultSets = 0x22, secondSet = 0x35;
    if (c.m29) packets.push_back(TripletsPacket(4, 29, 0, designation));
    packets.push_back(teletext::MakeHeader({.magazine = 4, .page = 0x40}, ""));
    function = c.pageFunction, defaultSets = 0x10, secondSet = 0x57;
    if (c.x28) packets.push_back(TripletsPacket(4, 28, 0, designation));
    const auto reported = Feed(packets);
    ASSERT_EQ(reported.size(), 1u);
    EXPECT_EQ(reported[0].designation, c.expected) << c.name;
    EXPECT_EQ(reported[0].x28.received[0], c.x28) << c.name;
  }
}

TEST(EnhancementPackets, LinksWorkOutTheirMagazineFromThePages) {
  // Links to 1A5 sub 3F7F, and to pages of magazines 8 and 3 from magazine 3.
  Packet packet = Address(3, 27, 0);
  struct Sent {
    int units, tens, s1, s2, s3, s4, relative;
  };
  const Sent sent[6] = {{5, 0xA, 0xF, 7, 0xF, 3, 2}, {0, 0, 0, 0, 0, 0, 3},
                        {1, 2, 0, 0, 0, 0, 0},       {0xF, 0xF, 0xF, 7, 0xF, 3, 0},
                        {9, 9, 1, 2, 3, 1, 7},       {0, 1, 0, 0, 0, 0, 1}};
  for (int i = 0; i < 6; ++i) {
    const Sent& s = sent[i];
    const int nibbles[6] = {
        s.units, s.tens, s.s1, s.s2 | (s.relative & 1) << 3, s.s3, s.s4 | (s.relative >> 1) << 2};
    for (int n = 0; n < 6; ++n) packet.bytes[3 + 6 * i + n] = teletext::Hamming84Encode(nibbles[n]);
  }
  packet.bytes[39] = teletext::Hamming84Encode(0xF);
  packet.bytes[40] = 0x12;
  packet.bytes[41] = 0x34;
  const auto links = broadcast::DecodeLinks(packet, 3);
  const std::vector<broadcast::Link> expected = {{0x1A5, 0x3F7F}, {0x800, 0},      {0x321, 0},
                                                 {0x3FF, 0x3F7F}, {0x499, 0x1321}, {0x210, 0}};
  EXPECT_EQ(std::vector<broadcast::Link>(links.links.begin(), links.links.end()), expected);
  EXPECT_EQ(links.linkControl, 0xF);
  EXPECT_EQ(links.pageCheck, 0x1234);
}

TEST(EnhancementPackets, ServiceDataKeepsEachFormat) {
  struct Case {
    int designation;
    bool format1, format2;
  };
  for (const Case c : {Case{0, true, false}, Case{1, true, false}, Case{2, false, true},
                       Case{3, false, true}, Case{4, false, false}}) {
    Packet packet = Address(8, 30, c.designation);
    // Initial page 8F0 (relative magazine 0 from magazine 8), subcode 3F7F; status text "ARTE".
    const int nibbles[6] = {0, 0xF, 0xF, 7, 0xF, 3};
    for (int n = 0; n < 6; ++n) packet.bytes[3 + n] = teletext::Hamming84Encode(nibbles[n]);
    for (int i = 0; i < 4; ++i) packet.bytes[22 + i] = teletext::WithOddParity("ARTE"[i]);
    broadcast::PageDecoder decoder;
    decoder.Feed(packet);
    const auto& service = decoder.Service();
    EXPECT_EQ(service.format1.has_value(), c.format1) << c.designation;
    EXPECT_EQ(service.format2.has_value(), c.format2) << c.designation;
    const auto& kept = c.format1 ? service.format1 : service.format2;
    if (!kept) continue;
    EXPECT_EQ(kept->initialPage, (broadcast::Link{0x8F0, 0x3F7F}));
    EXPECT_EQ(kept->statusText[0] & 0x7F, 'A');
  }
}

}  // namespace
