#pragma once

#include <cstdint>

#include "decoder/i2c_driver.h"
#include "page/page_state.h"

namespace decoder {

// The display-control byte for R5 and R6 from the three "Télé" marks: the page's text, its
// background colour (an opaque page), and the TV picture inside the boxes. The picture always
// shows outside the boxes.
std::uint8_t DisplayControlByte(bool showText, bool showBackground, bool showPictureInBoxes);

// The three R3 request bytes for a page 100-899 (magazine 8 goes out as 0).
struct PageRequestBytes {
  std::uint8_t magazine = 0;
  std::uint8_t tens = 0;
  std::uint8_t units = 0;
};
PageRequestBytes RequestBytesFor(int pageNumber);

// Every exchange the program has with the decoder chip. Each command builds its bytes in the
// shared CommandBuffer and reads pages into PageBuffer. Only the results the program acts on are
// tested: I2C_Start in RequestPage, CapturePage and OptionTele, and I2C_Address in the probe.
class Decoder {
 public:
  Decoder(I2cDriver& driver, page::PageState& state) : driver_(driver), state_(state) {}

  // Leaves the transaction open when the decoder answers, for InitialiseDecoder.
  bool ProbeDecoder();
  void InitialiseDecoder();
  void RequestPage(int pageNumber);
  // Reads the whole page into PageBuffer; false when the bus could not be used.
  bool CapturePage();
  // Reads count bytes (40 or 960) from row 0, column 0 into PageBuffer.
  void ReadBlockStart(int count);
  bool PageArrived();
  // Writes R5 and R6 from the "Télé" marks, as DisplayControlByte.
  void OptionTele(bool showText, bool showBackground, bool showPictureInBoxes);
  void SetDecoderStopped(bool stopped);
  void SendPage();

  I2cDriver& driver() { return driver_; }

 private:
  void Send(int count);
  void BuildPointerToPageStart();

  I2cDriver& driver_;
  page::PageState& state_;
};

}  // namespace decoder
