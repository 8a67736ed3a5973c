#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "broadcast/transmission.h"
#include "teletext/packet.h"

namespace broadcasttest {

// X/27/0 of a page of magazine (1-8): six links to pages in header form (subcode 3F7F, as
// FASTEXT sends them), link control F, and the check word as given.
teletext::Packet LinksPacket(int magazine, const std::array<int, 6>& pages, std::uint16_t check);

// A row of Hamming 8/4 nibbles, one a hexadecimal digit, the rest 0: the rows of TOP's tables.
teletext::Packet TableRow(int magazine, int row, std::string_view nibbles);

// A row of TOP's additional information table: two pages (in header form) and their titles,
// each as its page number, subcode 0 and a last nibble 0, then 12 characters.
struct Title {
  int page = 0;
  std::string_view text;
};
teletext::Packet TitleRow(int magazine, int row, const Title& first, const Title& second);

// Every transmission the packets make, in the order they ended.
std::vector<broadcast::Transmission> Transmissions(const std::vector<teletext::Packet>& packets);

}  // namespace broadcasttest
