#include "broadcast/service_data.h"

#include <algorithm>

#include "broadcast/enhancement_packets.h"

namespace broadcast {
namespace {

constexpr int kInitialPageByte = 3;
constexpr int kStatusTextByte = 22;

}  // namespace

void KeepServicePacket(const teletext::Packet& packet, ServiceData& service) {
  const int designation = DesignationCode(packet);
  if (designation < 0 || designation > 3) return;
  auto& kept = designation < 2 ? service.format1 : service.format2;
  if (!kept) kept.emplace();
  kept->initialPage = DecodeLink(packet, kInitialPageByte, 8);
  std::copy_n(packet.bytes.begin() + kStatusTextByte, kept->statusText.size(),
              kept->statusText.begin());
  kept->packet = packet;
}

}  // namespace broadcast
