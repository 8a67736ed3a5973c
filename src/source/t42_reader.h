#pragma once

#include <chrono>
#include <cstdint>
#include <span>
#include <vector>

#include "source/packet_source.h"

namespace source {

// A T42 recording holds no timing: its packets are spaced evenly at this rate unless told
// otherwise (the rate measured on a French DVB-T service).
inline constexpr int kDefaultPacketsPerSecond = 175;

std::chrono::nanoseconds PacketSpacing(int packetsPerSecond);

// The packets of a T42 recording (bytes.size() a multiple of 42), one every spacing from 0 on.
std::vector<teletext::Packet> ReadT42(std::span<const std::uint8_t> bytes,
                                      std::chrono::nanoseconds spacing);

// How many packets have an address that decodes and how many of those are page headers: enough
// to tell teletext from other data.
struct T42Census {
  std::size_t packets = 0;
  std::size_t readableAddresses = 0;
  std::size_t headers = 0;
};
T42Census CountT42(const std::vector<teletext::Packet>& packets);

}  // namespace source
