#pragma once

#include <array>
#include <chrono>
#include <cstdint>

namespace teletext {

inline constexpr int kPacketBytes = 42;

// One 42-byte T42 packet (MRAG + 40 data bytes, as broadcast: Hamming and parity intact) and its
// arrival time, counted from the start of the source.
struct Packet {
  std::array<std::uint8_t, kPacketBytes> bytes{};
  std::chrono::nanoseconds at{};
  // Reception broke off just before this packet (a recording starting again from its start, a
  // stream that stalled): what was being received before it is cut, never to be completed by
  // what follows.
  bool afterBreak = false;
};

}  // namespace teletext
