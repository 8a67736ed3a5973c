#include "source/streamed_recording.h"

#include <algorithm>

namespace source {
namespace {
// Keeps time moving on a pass with no length, so a reader of the stream never spins in place.
constexpr std::chrono::nanoseconds kShortestCycle = std::chrono::milliseconds(1);
constexpr std::chrono::nanoseconds kSilentPass = std::chrono::seconds(1);
}  // namespace

StreamedRecording::StreamedRecording(std::unique_ptr<RecordingPass> pass,
                                     std::optional<std::chrono::nanoseconds> cycleLength,
                                     std::chrono::nanoseconds gap, std::string description)
    : pass_(std::move(pass)),
      cycleLength_(cycleLength),
      gap_(gap),
      description_(std::move(description)) {
  if (cycleLength_) cycleLength_ = std::max(*cycleLength_, kShortestCycle);
}

std::chrono::nanoseconds StreamedRecording::CycleLength() const {
  return cycleLength_.value_or(kCycleNotYetKnown);
}

teletext::Packet StreamedRecording::Next() {
  while (position_ == piece_.size()) {
    piece_.clear();
    position_ = 0;
    if (reading_) {
      reading_ = pass_->Read(piece_);
    } else if (!EndPass()) {
      teletext::Packet blank;
      blank.at = passStart_;
      passStart_ += std::max(cycleLength_.value_or(kSilentPass), kSilentPass);
      return blank;
    }
  }
  teletext::Packet packet = piece_[position_++];
  if (!passFirst_) {
    passFirst_ = packet.at;
    // Starting over from the top of the file is a break in reception, not a seam: the page the
    // file ends in is not completed by the rows its start holds.
    packet.afterBreak = restarted_;
  }
  passLast_ = std::max(passLast_, packet.at - *passFirst_);
  packet.at = passStart_ + passLast_;
  return packet;
}

bool StreamedRecording::EndPass() {
  const bool heldPackets = passFirst_.has_value();
  if (heldPackets) {
    cycleLength_ = std::max(passLast_ + gap_, kShortestCycle);
    passStart_ += *cycleLength_;
  }
  passFirst_.reset();
  passLast_ = {};
  pass_->Restart();
  restarted_ = true;
  reading_ = true;
  return heldPackets;
}

}  // namespace source
