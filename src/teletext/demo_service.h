#pragma once

#include <memory>

#include "teletext/packet_source.h"
#include "teletext/wall_clock.h"

namespace teletext {

// The built-in service: our own French pages in a carousel of about 24 seconds, sent in
// magazine-serial order with the service's name and the live date and time in every header.
std::unique_ptr<PacketSource> MakeDemoService(WallClock wallClock = SystemTime);

}  // namespace teletext
