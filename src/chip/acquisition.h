#pragma once

#include <array>
#include <cstdint>

#include "chip/page_memory.h"
#include "source/packet_source.h"

namespace chip {

inline constexpr int kCircuits = 4;
inline constexpr int kRequestColumns = 7;

// The registers acquisition reads.
struct AcquisitionSettings {
  std::uint8_t advancedControl = 0;  // R0
  std::uint8_t mode = 0;             // R1
  int displayChapter = 0;            // R4
};

struct AcquisitionCounters {
  long long packets = 0;
  long long droppedPackets = 0;  // address not correctable
  long long parityErrors = 0;
  long long pagesFound = 0;
};

// The four acquisition circuits: circuit n looks for the page requested through R2/R3 and stores
// it in chapter n, from the packets it is given.
class Acquisition {
 public:
  explicit Acquisition(PageMemory& memory) : memory_(memory) {}

  // One R3 byte for a circuit's request; any request write starts a new search.
  void WriteRequest(int circuit, int column, std::uint8_t value);
  // A packet after a break in reception (Packet::afterBreak) first closes the pages being
  // received, as CloseCaptures does.
  void Receive(const teletext::Packet& packet, const AcquisitionSettings& settings);
  // Acquisition switched off: the pages being received are closed, as their remaining rows
  // will be missed.
  void CloseCaptures();
  // Whether a circuit is still at its page: looking for it, or storing the rows that follow its
  // header.
  bool Busy(int circuit) const {
    return circuits_[circuit].searching || circuits_[circuit].capturing;
  }

  const AcquisitionCounters& counters() const { return counters_; }

 private:
  struct Circuit {
    std::array<std::uint8_t, kRequestColumns> request{};  // power-up: all zero
    // Chosen: no search runs until a request is written, so the header row stays still and the
    // arrival mark stays set after power-up.
    bool searching = false;
    bool capturing = false;  // rows of the found page are being stored
    int magazine = 0;        // of the page being stored, 1-8
  };

  void ReceiveHeader(const teletext::Packet& packet, int magazine,
                     const AcquisitionSettings& settings);
  void Capture(int chapter, const teletext::Packet& packet, int magazine,
               const AcquisitionSettings& settings);
  void Store(int chapter, int row, int column, const std::uint8_t* bytes, int count,
             const AcquisitionSettings& settings);

  PageMemory& memory_;
  std::array<Circuit, kCircuits> circuits_{};
  AcquisitionCounters counters_;
};

}  // namespace chip
