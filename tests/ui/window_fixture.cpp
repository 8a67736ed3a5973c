#include "window_fixture.h"

#include <cstdio>

#include "page/page_state.h"

namespace uitest {
namespace {

std::string Hex(std::uint8_t value) {
  char text[3];
  std::snprintf(text, sizeof text, "%02x", value);
  return text;
}

}  // namespace

std::vector<std::uint8_t> PageBytes(int pageNumber, bool arrived, std::uint8_t fill) {
  std::vector<std::uint8_t> bytes(page::kPageBytes, fill);
  const page::PageDigits digits = page::SplitPageNumber(pageNumber);
  const std::uint8_t header[8] = {0x03,
                                  0x20,
                                  static_cast<std::uint8_t>(0x30 + digits.H),
                                  static_cast<std::uint8_t>(0x30 + digits.T),
                                  static_cast<std::uint8_t>(0x30 + digits.U),
                                  0x20,
                                  0x20,
                                  static_cast<std::uint8_t>(arrived ? 0x07 : 0x02)};
  std::copy(std::begin(header), std::end(header), bytes.begin());
  return bytes;
}

std::vector<std::uint8_t> StatusBytes(int pageNumber, bool arrived) {
  std::vector<std::uint8_t> bytes = PageBytes(pageNumber, arrived, 0x20);
  bytes.resize(page::kColumns);
  return bytes;
}

std::vector<std::string> RequestLines(int pageNumber) {
  const page::PageDigits digits = page::SplitPageNumber(pageNumber);
  const int first = 0x18 + (digits.H == 8 ? 0 : digits.H);
  return {
      "I2C_Start -> 0",
      "I2C_Address 0x22 -> 0",
      "I2C_Send 10: 09 00 00 03 20 " + Hex(0x30 + digits.H) + " " + Hex(0x30 + digits.T) + " " +
          Hex(0x30 + digits.U) + " 20 20",
      "I2C_Address 0x22 -> 0",
      "I2C_Send 5: 02 00 " + Hex(first) + " " + Hex(0x10 + digits.T) + " " + Hex(0x10 + digits.U),
      "I2C_Stop"};
}

}  // namespace uitest
