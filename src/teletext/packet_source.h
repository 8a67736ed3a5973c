#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <string>

namespace teletext {

inline constexpr int kPacketBytes = 42;

// One 42-byte T42 packet (MRAG + 40 data bytes, as broadcast: Hamming and parity intact) and its
// arrival time, counted from the start of the source.
struct Packet {
  std::array<std::uint8_t, kPacketBytes> bytes{};
  std::chrono::nanoseconds at{};
};

// What CycleLength says of a recording read as it plays before it has been read through once.
inline constexpr std::chrono::nanoseconds kCycleNotYetKnown = std::chrono::nanoseconds::max();

// An endless stream of packets in arrival order. A recording starts again after its last packet,
// so arrival times keep growing.
class PacketSource {
 public:
  virtual ~PacketSource() = default;

  virtual Packet Next() = 0;
  // Time from one pass over the source to the next: a recording's length, a service's page cycle;
  // kCycleNotYetKnown for a long recording until its first pass has been read.
  virtual std::chrono::nanoseconds CycleLength() const = 0;
  // What the source is (format, file, packets, rate), for the driver's information text.
  virtual std::string Description() const = 0;
};

}  // namespace teletext
