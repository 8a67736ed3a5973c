#include "chip/saa5246.h"

#include <algorithm>

namespace chip {
namespace {

namespace reg = decoder::reg;

// R11B, the status read instead of memory when R0 bit 0 is set. Its layout on this chip is not
// documented; chosen from the compatible clones: bit 0 sync and bit 1 teletext data both good,
// as a board with a steady signal gives.
constexpr std::uint8_t kStatusGoodSignal = 0x03;
// What a read gives where the pointer names no memory (row 25 past column 23, rows above 25,
// columns above 39): nothing drives the data, as on an idle bus.
constexpr std::uint8_t kNoMemory = 0xFF;
constexpr std::uint8_t kIdleBus = 0xFF;

}  // namespace

Saa5246::Saa5246() {
  registers_[reg::kDisplayControl] = decoder::kPowerUpDisplayControl;
  registers_[reg::kDisplayControlFlash] = decoder::kPowerUpDisplayControl;
}

void Saa5246::Confuse() {
  if (state_ != BusState::kConfused) ++bus_.confusions;
  state_ = BusState::kConfused;
}

bool Saa5246::Start(std::uint8_t addressByte) {
  ++bus_.starts;
  if (addressByte == decoder::kDecoderWriteAddress) {
    state_ = BusState::kExpectRegister;
    return true;
  }
  if (addressByte == decoder::kDecoderReadAddress) {
    state_ = BusState::kReading;
    return true;
  }
  // Another device's address: this one waits for the next start.
  ++bus_.refusedAddresses;
  state_ = BusState::kIdle;
  return false;
}

bool Saa5246::Write(std::uint8_t byte) {
  switch (state_) {
    case BusState::kExpectRegister:
      registerPointer_ = byte;
      state_ = BusState::kWriting;
      break;
    case BusState::kWriting:
      WriteRegister(byte);
      break;
    case BusState::kIdle:
    case BusState::kConfused:
    case BusState::kReading:
      Confuse();
      ++bus_.refusedBytes;
      return false;
  }
  ++bus_.bytesWritten;
  return true;
}

std::uint8_t Saa5246::Read() {
  if (state_ != BusState::kReading) {
    Confuse();
    return kIdleBus;
  }
  ++bus_.bytesRead;
  if ((registers_[reg::kAdvancedControl] & decoder::kAdvancedReadStatus) != 0)
    return kStatusGoodSignal;
  const std::uint8_t* cell = memory_.Cell(pointer_);
  const std::uint8_t value = cell != nullptr ? *cell : kNoMemory;
  PageMemory::Advance(pointer_);
  return value;
}

void Saa5246::Stop() {
  if (state_ != BusState::kConfused) state_ = BusState::kIdle;
}

void Saa5246::WriteRegister(std::uint8_t value) {
  switch (registerPointer_) {
    case reg::kMode:
      registers_[reg::kMode] = value;
      if (!AcquisitionRunning()) acquisition_.CloseCaptures();
      break;
    case reg::kPageRequestAddress:
      registers_[reg::kPageRequestAddress] = value;
      requestColumn_ = value & decoder::kRequestColumnMask;
      break;
    case reg::kPageRequestData: {
      // Sticky: successive bytes go to successive request columns. Chosen: bytes past column 6
      // (the last digit) are acknowledged and change nothing.
      const int circuit =
          (registers_[reg::kPageRequestAddress] >> decoder::kRequestCircuitShift) & (kCircuits - 1);
      if (requestColumn_ < kRequestColumns)
        acquisition_.WriteRequest(circuit, requestColumn_, value);
      requestColumn_ = std::min(requestColumn_ + 1, kRequestColumns);
      return;  // the register pointer stays on R3
    }
    case reg::kActiveChapter:
      registers_[reg::kActiveChapter] = value;
      pointer_.chapter = value & decoder::kChapterMask;
      if ((value & decoder::kClearChapter) != 0) memory_.ClearChapter(pointer_.chapter);
      break;
    case reg::kActiveRow:
      registers_[reg::kActiveRow] = value;
      pointer_.row = value & 0x1F;
      break;
    case reg::kActiveColumn:
      registers_[reg::kActiveColumn] = value;
      pointer_.column = value & 0x3F;
      break;
    case reg::kData:
      if (std::uint8_t* cell = memory_.Cell(pointer_)) *cell = value;
      PageMemory::Advance(pointer_);
      return;  // the register pointer stays on R11
    default:
      // Chosen: writes to registers past R11 are acknowledged and change nothing; the pointer
      // stays there.
      if (registerPointer_ >= reg::kCount) return;
      registers_[registerPointer_] = value;
      break;
  }
  ++registerPointer_;
}

void Saa5246::RequestPage(int circuit, const decoder::PageRequestBytes& request) {
  acquisition_.WriteRequest(circuit, 0, request.magazine);
  acquisition_.WriteRequest(circuit, 1, request.tens);
  acquisition_.WriteRequest(circuit, 2, request.units);
}

void Saa5246::Receive(const teletext::Packet& packet) {
  if (!AcquisitionRunning()) return;  // memory frozen; the bus keeps answering
  acquisition_.Receive(packet, {registers_[reg::kAdvancedControl], registers_[reg::kMode],
                                registers_[reg::kDisplayChapter] & decoder::kChapterMask});
}

}  // namespace chip
