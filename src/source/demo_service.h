#pragma once

#include <memory>

#include "source/packet_source.h"
#include "source/wall_clock.h"

namespace source {

// The built-in service: our own French pages in a carousel of about 24 seconds, sent in
// magazine-serial order with the service's name and the live date and time in every header.
std::unique_ptr<PacketSource> MakeDemoService(WallClock wallClock = SystemTime);

}  // namespace source
