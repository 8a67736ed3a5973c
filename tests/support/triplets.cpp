#include "support/triplets.h"

#include <bit>

namespace support {

std::optional<int> DecodeTriplet(const std::uint8_t* bytes) {
  std::uint32_t word = bytes[0] | bytes[1] << 8 | static_cast<std::uint32_t>(bytes[2]) << 16;
  auto bit = [&](int position) { return static_cast<int>(word >> (position - 1) & 1); };
  // Each check bit P (1, 2, 4, 8, 16) and the bits whose position has P set: odd parity.
  int syndrome = 0;
  for (int check = 1; check <= 16; check <<= 1) {
    int ones = 0;
    for (int position = 1; position <= 23; ++position)
      if ((position & check) != 0) ones += bit(position);
    if (ones % 2 == 0) syndrome |= check;
  }
  const bool overallOdd = std::popcount(word) % 2 == 1;
  if (syndrome != 0) {
    if (overallOdd || syndrome > 23) return std::nullopt;  // two errors
    word ^= 1u << (syndrome - 1);
  }
  int value = 0;
  int dataBit = 0;
  for (int position = 1; position <= 23; ++position) {
    if ((position & (position - 1)) == 0) continue;  // a check bit
    value |= bit(position) << dataBit++;
  }
  return value;
}

}  // namespace support
