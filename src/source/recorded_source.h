#pragma once

#include <chrono>
#include <string>
#include <vector>

#include "source/packet_source.h"

namespace source {

// Packets held in memory, played in a loop: one pass takes cycleLength, and the next pass
// starts with the first packet again, after a break in reception.
class RecordedSource : public PacketSource {
 public:
  // packets: arrival times within one pass, in order, each before cycleLength.
  RecordedSource(std::vector<teletext::Packet> packets, std::chrono::nanoseconds cycleLength,
                 std::string description);

  teletext::Packet Next() override;
  std::chrono::nanoseconds CycleLength() const override { return cycleLength_; }
  std::string Description() const override { return description_; }

 private:
  std::vector<teletext::Packet> packets_;
  std::chrono::nanoseconds cycleLength_;
  std::string description_;
  std::size_t position_ = 0;
  std::chrono::nanoseconds passStart_{};
};

}  // namespace source
