#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "teletext/packet_source.h"
#include "teletext/tti_reader.h"

namespace teletext {

// TTI pages played as a service: every page in turn in magazine-serial order at the usual
// broadcast rate, a page's subpages taking turns as its cycle time (CT) says, and a header
// with the page number and the live date and time.
class TtiSource : public PacketSource {
 public:
  using WallClock = std::function<std::chrono::system_clock::time_point()>;
  TtiSource(std::vector<TtiPage> pages, std::string description, WallClock wallClock);

  Packet Next() override;
  std::chrono::nanoseconds CycleLength() const override { return cycleLength_; }
  std::string Description() const override { return description_; }

 private:
  void BuildPass();

  std::vector<TtiPage> pages_;
  std::string description_;
  WallClock wallClock_;
  std::chrono::nanoseconds cycleLength_{};
  std::vector<Packet> pass_;
  std::vector<int> headerPages_;          // per packet of the pass: its page number, or 0 for a row
  std::vector<long long> transmissions_;  // per page
  std::size_t position_ = 0;
  std::chrono::nanoseconds passStart_{};
};

// The 32 header characters for a page at a time: page number, day, date and clock.
std::string TtiHeaderText(int pageNumber, std::chrono::system_clock::time_point now);

}  // namespace teletext
