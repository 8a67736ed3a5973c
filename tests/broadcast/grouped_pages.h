#pragma once

#include <chrono>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "broadcast/transmission.h"
#include "teletext/packet.h"

namespace broadcasttest {

// What a transmission should hold, found by looking forward from each header for the packets of
// its magazine up to the header that ends it: rows 1-25 as their 40 bytes.
struct Grouped {
  broadcast::PageKey key;
  std::map<int, std::string> rows;
  std::chrono::nanoseconds first{}, last{};
  bool incomplete = false;

  bool operator==(const Grouped&) const = default;
};

std::vector<Grouped> GroupByPage(const std::vector<teletext::Packet>& packets);

// The decoder's transmissions of packets in the same form, in the order they began; each also
// into reported when given.
std::vector<Grouped> Decode(const std::vector<teletext::Packet>& packets,
                            std::vector<broadcast::Transmission>* reported = nullptr);

// 40 bytes as 7-bit text.
std::string Text(const std::uint8_t* bytes);

}  // namespace broadcasttest
