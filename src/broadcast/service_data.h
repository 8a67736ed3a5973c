#pragma once

#include <array>
#include <optional>

#include "broadcast/transmission.h"
#include "teletext/packet.h"

// Packet 8/30: what the service says of itself, once every second or so.
namespace broadcast {

struct ServicePacket {
  Link initialPage;
  std::array<std::uint8_t, 20> statusText{};  // as received, parity bit included
  teletext::Packet packet;                    // the rest (network code, time, programme data)
};

// The latest 8/30 of each format: 1 (network code, time) and 2 (programme delivery data).
struct ServiceData {
  std::optional<ServicePacket> format1;
  std::optional<ServicePacket> format2;
};

// Keeps packet (an 8/30) in service; ignored when its designation code cannot be corrected or
// names no known format.
void KeepServicePacket(const teletext::Packet& packet, ServiceData& service);

}  // namespace broadcast
