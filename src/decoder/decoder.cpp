#include "decoder/decoder.h"

#include <algorithm>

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

bool Decoder::ProbeDecoder() {
  driver_.I2C_Init();
  driver_.I2C_Start();
  if (driver_.I2C_Address(kDecoderWriteAddress) != kAcknowledged) {
    driver_.I2C_Stop();
    return false;
  }
  return true;
}

void Decoder::InitialiseDecoder() {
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
  driver_.I2C_Stop();
}

void Decoder::RequestPage(int pageNumber) {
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
  if (driver_.I2C_Start() != kAcknowledged) return;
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
  driver_.I2C_Stop();
}

bool Decoder::CapturePage() {
  BuildPointerToPageStart();
  if (driver_.I2C_Start() != kAcknowledged) return false;
  driver_.I2C_Address(kDecoderWriteAddress);
  Send(3);
  driver_.I2C_Address(kDecoderReadAddress);
  driver_.I2C_Read(static_cast<int>(page::kPageBytes), state_.PageBuffer.data());
  driver_.I2C_Stop();
  return true;
}

void Decoder::ReadBlockStart(int count) {
  count = std::clamp(count, 0, static_cast<int>(page::kPageBytes));
  auto& cmd = state_.CommandBuffer;
  cmd[0] = reg::kActiveChapter;
  cmd[1] = kFirstChapter;
  cmd[2] = 0x00;
  cmd[3] = 0x00;
  driver_.I2C_Start();
  driver_.I2C_Address(kDecoderWriteAddress);
  Send(4);
  driver_.I2C_Address(kDecoderReadAddress);
  driver_.I2C_Read(count, state_.PageBuffer.data());
  driver_.I2C_Stop();
}

bool Decoder::PageArrived() {
  ReadBlockStart(page::kColumns);
  return state_.PageBuffer[kArrivalColumn] == kPageFoundMark;
}

void Decoder::OptionTele(bool showText, bool showBackground, bool showPictureInBoxes) {
  const std::uint8_t value = DisplayControlByte(showText, showBackground, showPictureInBoxes);
  auto& cmd = state_.CommandBuffer;
  cmd[0] = reg::kDisplayControl;
  cmd[1] = value;
  cmd[2] = value;
  if (driver_.I2C_Start() != kAcknowledged) return;
  driver_.I2C_Address(kDecoderWriteAddress);
  Send(3);
  driver_.I2C_Stop();
}

void Decoder::SetDecoderStopped(bool stopped) {
  driver_.I2C_Start();
  auto& cmd = state_.CommandBuffer;
  cmd[0] = reg::kMode;
  cmd[1] = stopped ? kModeAcquisitionOff : kModeRunning;
  driver_.I2C_Address(kDecoderWriteAddress);
  Send(2);
  driver_.I2C_Stop();
}

void Decoder::SendPage() {
  BuildPointerToPageStart();
  driver_.I2C_Start();
  driver_.I2C_Address(kDecoderWriteAddress);
  Send(3);
  driver_.I2C_Stop();

  driver_.I2C_Start();
  driver_.I2C_Address(kDecoderWriteAddress);
  state_.CommandBuffer[0] = reg::kData;
  Send(1);
  driver_.I2C_Send(static_cast<int>(page::kPageBytes), state_.PageBuffer.data());
  driver_.I2C_Stop();
}

}  // namespace decoder
