#pragma once

#include <memory>
#include <string>
#include <vector>

#include "source/packet_source.h"
#include "source/t42_reader.h"
#include "source/wall_clock.h"

namespace support {

// One page of a small service: its number as the header sends it (0x100-0x8FF, 0x1F0 too) and
// the text of its row 1.
struct SmallPage {
  int number = 0x100;
  std::string text;
};

// A spacing of packets at which a service of a few pages sends each one about once a second, as
// a broadcast would, rather than fifty: the page harvest can then see one transmission end
// before the next one begins.
inline constexpr std::chrono::milliseconds kBroadcastPaceSpacing{100};

// A service of a few pages played as TTI pages are, under the header template given (see
// source::ExpandHeaderTemplate), its date and clock from `wallClock`, one packet every
// `spacing` (by default as a recording plays).
std::unique_ptr<source::PacketSource> SmallService(
    const std::vector<SmallPage>& pages, std::string headerTemplate, source::WallClock wallClock,
    std::chrono::nanoseconds spacing = source::PacketSpacing(source::kDefaultPacketsPerSecond));

}  // namespace support
