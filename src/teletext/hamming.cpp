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

}  // namespace

int Hamming84Decode(std::uint8_t byte) {
  return kDecodeTable[byte];
}

std::uint8_t Hamming84Encode(int nibble) {
  return kEncodeTable[nibble & 0x0F];
}

std::array<std::uint8_t, 3> Hamming2418Encode(int value) {
  // Bit n - 1 of `word` is the codeword's bit n: check bits at 1, 2, 4, 8 and 16, the overall
  // check at 24, the data bits in the others in order.
  std::uint32_t word = 0;
  int dataBit = 0;
  for (int position = 1; position <= 23; ++position) {
    if (std::has_single_bit(static_cast<unsigned>(position))) continue;
    word |= static_cast<std::uint32_t>(value >> dataBit++ & 1) << (position - 1);
  }
  for (int check = 1; check <= 16; check <<= 1) {
    int ones = 0;
    for (int position = 1; position <= 23; ++position)
      if ((position & check) != 0) ones += static_cast<int>(word >> (position - 1) & 1);
    if (ones % 2 == 0) word |= 1u << (check - 1);  // odd parity over the check's bits
  }
  if (std::popcount(word) % 2 == 0) word |= 1u << 23;
  return {static_cast<std::uint8_t>(word), static_cast<std::uint8_t>(word >> 8),
          static_cast<std::uint8_t>(word >> 16)};
}

bool HasOddParity(std::uint8_t byte) {
  return (std::popcount(static_cast<unsigned>(byte)) & 1) != 0;
}

std::uint8_t WithOddParity(std::uint8_t character) {
  const auto low = static_cast<std::uint8_t>(character & 0x7F);
  return HasOddParity(low) ? low : static_cast<std::uint8_t>(low | 0x80);
}

}  // namespace teletext
