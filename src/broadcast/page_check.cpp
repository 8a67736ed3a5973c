#include "broadcast/page_check.h"

#include <bit>

namespace broadcast {
namespace {

constexpr int kCheckedHeaderColumns = 24;  // columns 8-31
constexpr unsigned kTaps = 0x8940;         // stages 16, 12, 9 and 7

std::uint16_t Shift(std::uint16_t word, std::uint8_t byte) {
  for (int bit = 7; bit >= 0; --bit) {
    const unsigned in = (byte >> bit & 1U) ^ (std::popcount(word & kTaps) & 1U);
    word = static_cast<std::uint16_t>(word << 1 | in);
  }
  return word;
}

}  // namespace

std::uint16_t PageCheckWord(const Transmission& transmission) {
  std::uint16_t word = 0;
  for (int i = 0; i < kCheckedHeaderColumns; ++i) word = Shift(word, transmission.headerText[i]);
  for (int row = 1; row < kDisplayRows; ++row)
    for (const std::uint8_t byte : transmission.rows[row]) word = Shift(word, byte);
  return word;
}

bool PageCheckFails(const Transmission& transmission) {
  return transmission.links && transmission.links->pageCheck != PageCheckWord(transmission);
}

}  // namespace broadcast
