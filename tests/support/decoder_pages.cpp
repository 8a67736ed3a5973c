#include "support/decoder_pages.h"

#include <algorithm>
#include <stdexcept>

namespace support {
namespace {

// The bytes after the header row's alpha yellow and space, and the three request bytes (do care
// + hold + magazine, magazine 8 going out as 0; do care + tens; do care + units).
struct RequestRow {
  int pageNumber;
  const char* digits;
  const char* request;
};

constexpr RequestRow kRequestRows[] = {
    {100, "31 30 30", "19 10 10"}, {101, "31 30 31", "19 10 11"}, {102, "31 30 32", "19 10 12"},
    {103, "31 30 33", "19 10 13"}, {123, "31 32 33", "19 12 13"}, {124, "31 32 34", "19 12 14"},
    {150, "31 35 30", "19 15 10"}, {151, "31 35 31", "19 15 11"}, {152, "31 35 32", "19 15 12"},
    {201, "32 30 31", "1a 10 11"}, {300, "33 30 30", "1b 10 10"}, {301, "33 30 31", "1b 10 11"},
    {345, "33 34 35", "1b 14 15"}, {777, "37 37 37", "1f 17 17"}, {822, "38 32 32", "18 12 12"},
    {898, "38 39 38", "18 19 18"}, {899, "38 39 39", "18 19 19"},
};

}  // namespace

Bytes PageBytes(int pageNumber, bool arrived, std::uint8_t fill) {
  Bytes bytes(960, fill);
  const std::string number = std::to_string(pageNumber);
  const Bytes header = {0x03,
                        0x20,
                        static_cast<std::uint8_t>(number.at(0)),
                        static_cast<std::uint8_t>(number.at(1)),
                        static_cast<std::uint8_t>(number.at(2)),
                        0x20,
                        0x20,
                        static_cast<std::uint8_t>(arrived ? 0x07 : 0x02)};
  std::copy(header.begin(), header.end(), bytes.begin());
  return bytes;
}

Bytes StatusBytes(int pageNumber, bool arrived) {
  Bytes bytes = PageBytes(pageNumber, arrived, 0x20);
  bytes.resize(40);
  return bytes;
}

void Queue(FakeDriver& driver, const Bytes& bytes) {
  driver.readData.insert(driver.readData.end(), bytes.begin(), bytes.end());
}

std::vector<std::string> RequestLines(int pageNumber) {
  const auto row = std::find_if(std::begin(kRequestRows), std::end(kRequestRows),
                                [&](const RequestRow& r) { return r.pageNumber == pageNumber; });
  if (row == std::end(kRequestRows)) {
    throw std::out_of_range("no request row for page " + std::to_string(pageNumber));
  }
  return {"I2C_Start -> 0",
          "I2C_Address 0x22 -> 0",
          std::string("I2C_Send 10: 09 00 00 03 20 ") + row->digits + " 20 20",
          "I2C_Address 0x22 -> 0",
          std::string("I2C_Send 5: 02 00 ") + row->request,
          "I2C_Stop"};
}

}  // namespace support
