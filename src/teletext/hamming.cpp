#include "teletext/hamming.h"

#include <array>
#include <bit>

namespace teletext {
namespace {

// Bits of a codeword, LSB first: P1 D1 P2 D2 P3 D3 P4 D4.
constexpr std::uint8_t Encode(int nibble) {
  const int d1 = nibble & 1, d2 = (nibble >> 1) & 1, d3 = (nibble >> 2) & 1, d4 = (nibble >> 3) & 1;
  const int p1 = 1 ^ d1 ^ d3 ^ d4;
  const int p2 = 1 ^ d1 ^ d2 ^ d4;
  const int p3 = 1 ^ d1 ^ d2 ^ d3;
  const int p4 = 1 ^ p1 ^ d1 ^ p2 ^ d2 ^ p3 ^ d3 ^ d4;
  return static_cast<std::uint8_t>(p1 | d1 << 1 | p2 << 2 | d2 << 3 | p3 << 4 | d3 << 5 | p4 << 6 |
                                   d4 << 7);
}

// Decoding from the parity checks: A, B, C locate a single error, D tells one error from two.
constexpr int Decode(std::uint8_t byte) {
  auto bit = [byte](int n) { return (byte >> n) & 1; };
  const int a = bit(0) ^ bit(1) ^ bit(5) ^ bit(7);
  const int b = bit(1) ^ bit(2) ^ bit(3) ^ bit(7);
  const int c = bit(1) ^ bit(3) ^ bit(4) ^ bit(5);
  const int d = std::popcount(static_cast<unsigned>(byte)) & 1;
  const int data = bit(1) | bit(3) << 1 | bit(5) << 2 | bit(7) << 3;
  if (a && b && c) return data;  // no error, or an error in P4 alone
  if (d) return -1;              // a check fails but overall parity holds: two errors
  // One error: the failing checks name the bit; only a data bit changes the value.
  const int failed = (!a) | (!b) << 1 | (!c) << 2;
  switch (failed) {
    case 0b111:
      return data ^ 1;  // D1
    case 0b110:
      return data ^ 2;  // D2
    case 0b101:
      return data ^ 4;  // D3
    case 0b011:
      return data ^ 8;  // D4
    default:
      return data;  // a parity bit
  }
}

constexpr std::array<std::int8_t, 256> kDecodeTable = [] {
  std::array<std::int8_t, 256> table{};
  for (int i = 0; i < 256; ++i)
    table[i] = static_cast<std::int8_t>(Decode(static_cast<std::uint8_t>(i)));
  return table;
}();

constexpr std::array<std::uint8_t, 16> kEncodeTable = [] {
  std::array<std::uint8_t, 16> table{};
  for (int i = 0; i < 16; ++i) table[i] = Encode(i);
  return table;
}();

// Hamming 24/18 bit positions 1-24 (LSB of the first byte is 1): the parity bits sit at 1, 2, 4,
// 8, 16 and 24, the 18 data bits fill the others in order.
constexpr std::array<int, 18> kDataPositions = {3,  5,  6,  7,  9,  10, 11, 12, 13,
                                                14, 15, 17, 18, 19, 20, 21, 22, 23};

// For each parity bit k of 1-5, the positions 1-23 whose number has bit k - 1 set.
constexpr std::array<std::uint32_t, 5> kCheckMasks = [] {
  std::array<std::uint32_t, 5> masks{};
  for (int k = 0; k < 5; ++k)
    for (int position = 1; position <= 23; ++position)
      if ((position >> k) & 1) masks[k] |= 1u << (position - 1);
  return masks;
}();

constexpr int Parity(std::uint32_t bits) {
  return std::popcount(bits) & 1;
}

// The data bits gathered in order from a 24-bit word: shifts per run of data positions.
constexpr std::uint32_t DataOf(std::uint32_t word) {
  return (word >> 2 & 0x1) | (word >> 3 & 0xE) | (word >> 4 & 0x7F0) | (word >> 5 & 0x3F800);
}

}  // namespace

std::uint32_t Hamming2418Encode(std::uint32_t data) {
  std::uint32_t word = 0;
  for (int i = 0; i < 18; ++i)
    if ((data >> i) & 1) word |= 1u << (kDataPositions[i] - 1);
  // Every check, and then the whole word, comes out odd.
  for (int k = 0; k < 5; ++k)
    if (!Parity(word & kCheckMasks[k])) word |= 1u << ((1 << k) - 1);
  if (!Parity(word)) word |= 1u << 23;
  return word;
}

int Hamming2418Decode(std::uint8_t first, std::uint8_t second, std::uint8_t third) {
  std::uint32_t word = first | second << 8 | static_cast<std::uint32_t>(third) << 16;
  int syndrome = 0;
  for (int k = 0; k < 5; ++k)
    if (!Parity(word & kCheckMasks[k])) syndrome |= 1 << k;
  const bool wholeOdd = Parity(word) != 0;
  if (syndrome == 0 && wholeOdd) return static_cast<int>(DataOf(word));
  // A failed check with the whole word still odd means two wrong bits.
  if (wholeOdd || syndrome > 23) return -1;
  if (syndrome != 0) word ^= 1u << (syndrome - 1);
  return static_cast<int>(DataOf(word));
}

int Hamming84Decode(std::uint8_t byte) {
  return kDecodeTable[byte];
}

std::uint8_t Hamming84Encode(int nibble) {
  return kEncodeTable[nibble & 0x0F];
}

bool HasOddParity(std::uint8_t byte) {
  return (std::popcount(static_cast<unsigned>(byte)) & 1) != 0;
}

std::uint8_t WithOddParity(std::uint8_t character) {
  const auto low = static_cast<std::uint8_t>(character & 0x7F);
  return HasOddParity(low) ? low : static_cast<std::uint8_t>(low | 0x80);
}

}  // namespace teletext
