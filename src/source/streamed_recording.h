#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "source/packet_source.h"

namespace source {

// One pass over a recording file, read in pieces from its start.
class RecordingPass {
 public:
  virtual ~RecordingPass() = default;
  // Appends the next piece's packets to out, with their times from the start of the file's
  // timeline; false once the end of the file has been reached (out may still have gained some).
  virtual bool Read(std::vector<teletext::Packet>& out) = 0;
  // Back to the start of the file for the next pass.
  virtual void Restart() = 0;
};

// A recording played in a loop as it is read from its file, holding only the piece being
// played: one pass lasts from its first packet to its last plus gap, then the next starts over
// from the start of the file, after a break in reception. The file is read afresh on each pass, so
// a file that changes while it plays loops over what it holds then: one that shrinks gives a
// shorter pass, one that grows a longer one, and one left without packets gives a second of silence
// (a blank packet) each time round, so time keeps moving.
class StreamedRecording : public PacketSource {
 public:
  // cycleLength: one pass, when known before reading (CycleLength says kCycleNotYetKnown until
  // the first pass has been read through otherwise).
  StreamedRecording(std::unique_ptr<RecordingPass> pass,
                    std::optional<std::chrono::nanoseconds> cycleLength,
                    std::chrono::nanoseconds gap, std::string description);

  teletext::Packet Next() override;
  std::chrono::nanoseconds CycleLength() const override;
  std::string Description() const override { return description_; }

 private:
  bool EndPass();  // false when the pass just read held nothing

  std::unique_ptr<RecordingPass> pass_;
  std::optional<std::chrono::nanoseconds> cycleLength_;
  std::chrono::nanoseconds gap_;
  std::string description_;
  std::vector<teletext::Packet> piece_;
  std::size_t position_ = 0;
  bool reading_ = true;     // the pass has more to read
  bool restarted_ = false;  // the file has been read from its start again
  std::chrono::nanoseconds passStart_{};
  std::optional<std::chrono::nanoseconds> passFirst_;  // the pass's first packet's time
  std::chrono::nanoseconds passLast_{};                // the latest, from the pass's first
};

}  // namespace source
