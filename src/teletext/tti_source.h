#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "teletext/packet_source.h"
#include "teletext/t42_reader.h"
#include "teletext/tti_reader.h"

namespace teletext {

// The header when the service gives none: page number, name, date and clock.
inline constexpr std::string_view kDefaultTtiHeader = "%%#\x06TTI\x07   %d/%m/%y    \x03%H:%M:%S";

// The 32 header characters from a service's header template, as inserters of TTI pages write
// it (vbit2's header_template): %%# the page number, %%a and %%b the day and month names,
// %d %e %m %y %H %M %S the date and time; other characters stay as they are.
std::string ExpandHeaderTemplate(std::string_view pattern, int pageNumber,
                                 std::chrono::system_clock::time_point now);

// TTI pages played as a service: every page in turn in magazine-serial order, one packet every
// spacing, a page's subpages taking turns as its cycle time (CT) says, and the header
// from the service's template with the live date and time.
class TtiSource : public PacketSource {
 public:
  using WallClock = std::function<std::chrono::system_clock::time_point()>;
  TtiSource(std::vector<TtiPage> pages, std::string headerTemplate, std::string description,
            WallClock wallClock,
            std::chrono::nanoseconds spacing = PacketSpacing(kDefaultPacketsPerSecond));

  Packet Next() override;
  std::chrono::nanoseconds CycleLength() const override { return cycleLength_; }
  std::string Description() const override { return description_; }

 private:
  void BuildPass();

  std::vector<TtiPage> pages_;
  std::string headerTemplate_;
  std::string description_;
  WallClock wallClock_;
  std::chrono::nanoseconds spacing_;
  std::chrono::nanoseconds cycleLength_{};
  std::vector<Packet> pass_;
  std::vector<int> headerPages_;          // per packet of the pass: its page number, or 0 for a row
  std::vector<long long> transmissions_;  // per page
  std::size_t position_ = 0;
  std::chrono::nanoseconds passStart_{};
};

}  // namespace teletext
