#include "decoder/decoder.h"

#include <algorithm>
#include <array>

#include "decoder/registers.h"

namespace decoder {

std::uint8_t DisplayControlByte(bool showText, bool showBackground, bool showPictureInBoxes) {
  std::uint8_t value = kShowPictureOutsideBoxes;
  if (showText) value |= kShowTextInAndOutsideBoxes;
  if (showBackground) value |= kShowBackgroundInAndOutsideBoxes;
  if (showPictureInBoxes) value |= kShowPictureInBoxes;
  return value;
}

PageRequestBytes RequestBytesFor(int pageNumber) {
  const page::PageDigits digits = page::SplitPageNumber(pageNumber);
  const int magazine = digits.H == 8 ? 0 : digits.H;
  constexpr int kDigit = kRequestDoCare;
  return {static_cast<std::uint8_t>(kDigit | kRequestHoldHigh | magazine),
          static_cast<std::uint8_t>(kDigit | digits.T),
          static_cast<std::uint8_t>(kDigit | digits.U)};
}

void Decoder::Send(int count) {
  driver_.I2C_Send(count, state_.CommandBuffer.data());
}

void Decoder::BuildPointerToPageStart() {
  auto& cmd = state_.CommandBuffer;
  cmd[0] = reg::kActiveRow;
  cmd[1] = 0x00;
  cmd[2] = 0x00;
}

bool Decoder::Start() {
  const bool open = driver_.I2C_Start() == kAcknowledged;
  if (!open) commandFailed_ = true;
  return open;
}

bool Decoder::Stop() {
  driver_.I2C_Stop();
  // Asked after the stop: a driver that gathers its writes sends them only then.
  const bool failed = driver_.LastTransactionFailed();
  if (failed) commandFailed_ = true;
  return !failed;
}

bool Decoder::ReadThenStop(int count) {
  // The driver reads into a copy, so a read that fails half-way leaves PageBuffer whole; bytes a
  // driver leaves alone keep their value as they would in PageBuffer itself.
  std::array<std::uint8_t, page::kPageBytes> bytes;
  const auto pageBuffer = state_.PageBuffer.begin();
  std::copy_n(pageBuffer, count, bytes.begin());
  driver_.I2C_Read(count, bytes.data());
  if (!Stop()) return false;
  std::copy_n(bytes.begin(), count, pageBuffer);
  return true;
}

bool Decoder::ProbeDecoder() {
  commandFailed_ = false;
  driver_.I2C_Init();
  Start();
  if (driver_.I2C_Address(kDecoderWriteAddress) != kAcknowledged) {
    Stop();
    return false;
  }
  if (driver_.LastTransactionFailed()) commandFailed_ = true;
  return true;
}

void Decoder::InitialiseDecoder() {
  commandFailed_ = false;
  auto& cmd = state_.CommandBuffer;
  cmd[0] = reg::kAdvancedControl;
  cmd[1] = kAdvancedControlStartup;
  cmd[2] = kModeRunning;
  Send(3);
  driver_.I2C_Address(kDecoderWriteAddress);
  cmd[0] = reg::kDisplayChapter;
  cmd[1] = kDisplayChapterStartup;
  cmd[2] = kDisplayControlStartup;
  cmd[3] = kDisplayControlStartup;
  cmd[4] = kDisplayModeStartup;
  Send(5);
  Stop();
}

void Decoder::RequestPage(int pageNumber) {
  commandFailed_ = false;
  const page::PageDigits digits = page::SplitPageNumber(pageNumber);
  BuildPointerToPageStart();
  auto& cmd = state_.CommandBuffer;
  cmd[3] = kAlphaYellow;
  cmd[4] = ' ';
  cmd[5] = static_cast<std::uint8_t>('0' + digits.H);
  cmd[6] = static_cast<std::uint8_t>('0' + digits.T);
  cmd[7] = static_cast<std::uint8_t>('0' + digits.U);
  cmd[8] = ' ';
  cmd[9] = ' ';
  if (!Start()) return;
  driver_.I2C_Address(kDecoderWriteAddress);
  Send(10);
  driver_.I2C_Address(kDecoderWriteAddress);
  const PageRequestBytes request = RequestBytesFor(pageNumber);
  cmd[0] = reg::kPageRequestAddress;
  cmd[1] = 0x00;
  cmd[2] = request.magazine;
  cmd[3] = request.tens;
  cmd[4] = request.units;
  Send(5);
  Stop();
}

bool Decoder::CapturePage() {
  commandFailed_ = false;
  BuildPointerToPageStart();
  if (!Start()) return false;
  driver_.I2C_Address(kDecoderWriteAddress);
  Send(3);
  driver_.I2C_Address(kDecoderReadAddress);
  return ReadThenStop(static_cast<int>(page::kPageBytes));
}

bool Decoder::ReadBlockStart(int count) {
  commandFailed_ = false;
  count = std::clamp(count, 0, static_cast<int>(page::kPageBytes));
  auto& cmd = state_.CommandBuffer;
  cmd[0] = reg::kActiveChapter;
  cmd[1] = kFirstChapter;
  cmd[2] = 0x00;
  cmd[3] = 0x00;
  Start();
  driver_.I2C_Address(kDecoderWriteAddress);
  Send(4);
  driver_.I2C_Address(kDecoderReadAddress);
  return ReadThenStop(count);
}

bool Decoder::PageArrived() {
  if (!ReadBlockStart(page::kColumns)) return false;
  return state_.PageBuffer[kArrivalColumn] == kPageFoundMark;
}

std::optional<int> Decoder::ReadNationalOption() {
  commandFailed_ = false;
  auto& cmd = state_.CommandBuffer;
  cmd[0] = reg::kActiveChapter;
  cmd[1] = kFirstChapter;
  cmd[2] = kStatusRow;
  cmd[3] = kStatusControlColumn;
  if (!Start()) return std::nullopt;
  driver_.I2C_Address(kDecoderWriteAddress);
  Send(4);
  driver_.I2C_Address(kDecoderReadAddress);
  std::uint8_t control = 0;
  driver_.I2C_Read(1, &control);
  if (!Stop() || (control & kStatusHammingError)) return std::nullopt;
  return control >> 1 & 0x07;
}

void Decoder::OptionTele(bool showText, bool showBackground, bool showPictureInBoxes) {
  commandFailed_ = false;
  const std::uint8_t value = DisplayControlByte(showText, showBackground, showPictureInBoxes);
  auto& cmd = state_.CommandBuffer;
  cmd[0] = reg::kDisplayControl;
  cmd[1] = value;
  cmd[2] = value;
  if (!Start()) return;
  driver_.I2C_Address(kDecoderWriteAddress);
  Send(3);
  Stop();
}

void Decoder::SetDecoderStopped(bool stopped) {
  commandFailed_ = false;
  Start();
  auto& cmd = state_.CommandBuffer;
  cmd[0] = reg::kMode;
  cmd[1] = stopped ? kModeAcquisitionOff : kModeRunning;
  driver_.I2C_Address(kDecoderWriteAddress);
  Send(2);
  Stop();
}

void Decoder::SendPage() {
  commandFailed_ = false;
  BuildPointerToPageStart();
  Start();
  driver_.I2C_Address(kDecoderWriteAddress);
  Send(3);
  Stop();

  Start();
  driver_.I2C_Address(kDecoderWriteAddress);
  state_.CommandBuffer[0] = reg::kData;
  Send(1);
  driver_.I2C_Send(static_cast<int>(page::kPageBytes), state_.PageBuffer.data());
  Stop();
}

}  // namespace decoder
