#include "source/recorded_source.h"

#include <algorithm>

namespace source {
namespace {
// Keeps time moving on a source with no length, so a reader of the stream never spins in place.
constexpr std::chrono::nanoseconds kShortestCycle = std::chrono::milliseconds(1);
}  // namespace

RecordedSource::RecordedSource(std::vector<teletext::Packet> packets,
                               std::chrono::nanoseconds cycleLength, std::string description)
    : packets_(std::move(packets)),
      cycleLength_(std::max(cycleLength, kShortestCycle)),
      description_(std::move(description)) {}

teletext::Packet RecordedSource::Next() {
  // An empty recording yields blank packets, whose address no receiver can decode.
  teletext::Packet packet = packets_.empty() ? teletext::Packet{} : packets_[position_];
  // Going round from the last packet to the first is a break in reception, not a seam: the page
  // the recording ends in is not completed by the rows its start holds.
  if (!packets_.empty() && position_ == 0 && passStart_ > std::chrono::nanoseconds::zero())
    packet.afterBreak = true;
  packet.at += passStart_;
  if (packets_.empty() || ++position_ == packets_.size()) {
    position_ = 0;
    passStart_ += cycleLength_;
  }
  return packet;
}

}  // namespace source
