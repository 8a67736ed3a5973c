#pragma once

#include <array>
#include <bitset>
#include <chrono>
#include <cstdint>
#include <optional>
#include <vector>

#include "teletext/enhancement.h"
#include "teletext/t42_packet.h"

// One transmission of one page, as a television with a full page memory assembles it.
namespace broadcast {

inline constexpr int kDisplayRows = 26;  // rows 1-25; index 0 stays empty
inline constexpr int kDesignations = 16;
inline constexpr int kTripletsPerPacket = 13;

// A page and one of its subpages. page is 0x100-0x8FF, the magazine in the hundreds digit, page
// digits in hexadecimal as sent (0x1F0 is a page of its own).
struct PageKey {
  int page = 0;
  int subcode = 0;

  auto operator<=>(const PageKey&) const = default;
};

// The 13 triplets of an enhancement packet, empty where one could not be corrected.
using TripletPacket = std::array<std::optional<teletext::Triplet>, kTripletsPerPacket>;

// Enhancement packets of one kind (X/26, X/27, X/28, M/29), by designation code.
struct TripletPackets {
  std::array<TripletPacket, kDesignations> packets{};
  std::bitset<kDesignations> received;
};

struct Link {
  int page = 0;  // 0x100-0x8FF, the magazine already worked out from the page's own
  int subcode = 0;

  bool operator==(const Link&) const = default;
};

// X/27/0: the six links of the coloured keys and the index key.
struct Links {
  std::array<Link, 6> links{};
  int linkControl = -1;         // the nibble after the links, -1 when it cannot be corrected
  std::uint16_t pageCheck = 0;  // the check word of the page, as sent
};

struct Transmission {
  PageKey key;
  teletext::HeaderFields header;
  std::array<std::uint8_t, teletext::kHeaderTextLength> headerText{};
  // Rows 1-25, bytes as received (parity bit included: see ParityFailures).
  std::array<std::array<std::uint8_t, teletext::kRowTextLength>, kDisplayRows> rows{};
  std::bitset<kDisplayRows> rowsReceived;
  // Rows not sent this time that are those of the page's previous transmission (no erase bit).
  std::bitset<kDisplayRows> rowsFromEarlier;
  teletext::EnhancementTriplets enhancements;  // X/26 in the order they apply
  std::optional<Links> links;
  TripletPackets x27;  // /4 and /5
  TripletPackets x28;  // every designation, /0 included
  // X/28/0 format 1, else the magazine's M/29/0 when the page sent none.
  std::optional<teletext::CharacterDesignation> designation;
  std::chrono::nanoseconds first{};
  std::chrono::nanoseconds last{};
  // This transmission's own packets as received: its header, then its rows 1-28 in arrival order
  // (an archive writes the transmission back as it went out).
  std::vector<teletext::Packet> packets;
  // Cut short by a break in reception or the end of the stream: rows may be missing.
  bool incomplete = false;
  // Damaged: the page does not match the check word its X/27/0 sent (PageCheckFails).
  bool checkFailed = false;

  bool HasRowsFromEarlier() const { return rowsFromEarlier.any(); }
};

// The characters of a row whose byte failed the parity check.
std::bitset<teletext::kRowTextLength> ParityFailures(const Transmission& transmission, int row);

}  // namespace broadcast
