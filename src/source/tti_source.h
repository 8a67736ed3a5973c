#pragma once

#include <chrono>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "source/packet_source.h"
#include "source/t42_reader.h"
#include "source/tti_reader.h"
#include "source/wall_clock.h"

namespace source {

// The header when the service gives none: page number, name, date and clock.
inline constexpr std::string_view kDefaultTtiHeader = "%%#\x06TTI\x07   %d/%m/%y    \x03%H:%M:%S";

// TTI pages played as a service: every page in turn in magazine-serial order, one packet every
// spacing, a page's subpages taking turns as its cycle time (CT) says, and the header
// from the service's template (ExpandHeaderTemplate) with the live date and time.
std::unique_ptr<PacketSource> MakeTtiSource(
    std::vector<TtiPage> pages, std::string headerTemplate, std::string description,
    WallClock wallClock,
    std::chrono::nanoseconds spacing = PacketSpacing(kDefaultPacketsPerSecond));

}  // namespace source
