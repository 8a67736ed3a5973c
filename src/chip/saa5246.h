#pragma once

#include <array>
#include <cstdint>

#include "chip/acquisition.h"
#include "chip/page_memory.h"
#include "decoder/decoder.h"
#include "decoder/registers.h"
#include "source/packet_source.h"

namespace chip {

struct BusCounters {
  long long starts = 0;  // start conditions with an address byte, repeated ones included
  long long refusedAddresses = 0;
  long long bytesWritten = 0;  // acknowledged
  long long bytesRead = 0;
  long long refusedBytes = 0;  // written and not acknowledged
  long long confusions = 0;    // times the chip was used out of order
};

// The SAA5246A as a device on the I2C bus: register file, page memory and acquisition. Every
// sequence of bus events is answered; a device used out of order stays confused (refusing
// writes, reading as an idle bus) until the next start condition.
class Saa5246 {
 public:
  Saa5246();

  // A start condition (first or repeated) and the address byte; true when acknowledged.
  bool Start(std::uint8_t addressByte);
  // One byte written; true when acknowledged.
  bool Write(std::uint8_t byte);
  // One byte read; the device always answers.
  std::uint8_t Read();
  void Stop();

  // A packet from the broadcast.
  void Receive(const teletext::Packet& packet);

  // A page request left from before the program's first command, by an earlier run or by the
  // television the board sits in: the circuit's magazine, tens and units as R2/R3 writes would
  // set them, with no bus traffic to count.
  void RequestPage(int circuit, const decoder::PageRequestBytes& request);
  // Whether the circuit is still looking for its page or storing the page's rows.
  bool Acquiring(int circuit) const { return acquisition_.Busy(circuit); }

  bool AcquisitionRunning() const {
    return (registers_[decoder::reg::kMode] & decoder::kModeAcquisitionOff) == 0;
  }
  const BusCounters& busCounters() const { return bus_; }
  const AcquisitionCounters& acquisitionCounters() const { return acquisition_.counters(); }

 private:
  enum class BusState { kIdle, kConfused, kExpectRegister, kWriting, kReading };

  void WriteRegister(std::uint8_t value);
  void Confuse();

  PageMemory memory_;
  Acquisition acquisition_{memory_};
  std::array<std::uint8_t, decoder::reg::kCount> registers_{};
  BusState state_ = BusState::kIdle;
  int registerPointer_ = 0;
  int requestColumn_ = 0;  // next R3 column
  MemoryPointer pointer_;
  BusCounters bus_;
};

}  // namespace chip
