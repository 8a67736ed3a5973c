#include "source/t42_reader.h"

#include <algorithm>

#include "teletext/t42_packet.h"

namespace source {

std::chrono::nanoseconds PacketSpacing(int packetsPerSecond) {
  return std::chrono::nanoseconds(std::chrono::seconds(1)) / std::max(packetsPerSecond, 1);
}

std::vector<teletext::Packet> ReadT42(std::span<const std::uint8_t> bytes,
                                      std::chrono::nanoseconds spacing) {
  std::vector<teletext::Packet> packets(bytes.size() / teletext::kPacketBytes);
  for (std::size_t i = 0; i < packets.size(); ++i) {
    std::copy_n(bytes.begin() + static_cast<std::ptrdiff_t>(i * teletext::kPacketBytes),
                teletext::kPacketBytes, packets[i].bytes.begin());
    packets[i].at = spacing * static_cast<std::int64_t>(i);
  }
  return packets;
}

T42Census CountT42(const std::vector<teletext::Packet>& packets) {
  T42Census census;
  census.packets = packets.size();
  for (const teletext::Packet& packet : packets) {
    const auto address = teletext::DecodeAddress(packet);
    if (!address) continue;
    ++census.readableAddresses;
    if (address->row == 0) ++census.headers;
  }
  return census;
}

}  // namespace source
