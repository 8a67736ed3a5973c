#pragma once

#include <memory>

#include "chip/clock.h"
#include "source/packet_source.h"

namespace support {

// The demo service with its headers dated a fixed Monday of September 2024, their clock moving
// with `clock` (one the test moves by hand).
std::unique_ptr<source::PacketSource> DemoServiceOn(const chip::Clock& clock);
// The same with the clock standing still.
std::unique_ptr<source::PacketSource> DemoServiceStill();

}  // namespace support
