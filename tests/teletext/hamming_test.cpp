#include "teletext/hamming.h"

#include <gtest/gtest.h>

#include <array>

namespace {

// The sixteen codewords as published, independent of the encoder under test.
constexpr std::array<std::uint8_t, 16> kCodewords = {
    0x15, 0x02, 0x49, 0x5E, 0x64, 0x73, 0x38, 0x2F, 0xD0, 0xC7, 0x8C, 0x9B, 0xA1, 0xB6, 0xFD, 0xEA};

int BitsSet(unsigned value) {
  int count = 0;
  for (; value != 0; value >>= 1) count += static_cast<int>(value & 1);
  return count;
}

// Nearest codeword by brute force: distance 0 or 1 decodes, anything further is an error.
int SlowDecode(std::uint8_t byte) {
  for (int nibble = 0; nibble < 16; ++nibble)
    if (BitsSet(static_cast<unsigned>(byte ^ kCodewords[nibble])) <= 1) return nibble;
  return -1;
}

TEST(Hamming84, EncodesTheSixteenPublishedCodewords) {
  for (int nibble = 0; nibble < 16; ++nibble)
    EXPECT_EQ(teletext::Hamming84Encode(nibble), kCodewords[nibble]) << nibble;
}

TEST(Hamming84, DecodesEveryByteAsTheNearestCodeword) {
  int uncorrectable = 0;
  for (int byte = 0; byte < 256; ++byte) {
    const auto b = static_cast<std::uint8_t>(byte);
    EXPECT_EQ(teletext::Hamming84Decode(b), SlowDecode(b)) << "byte " << byte;
    if (SlowDecode(b) < 0) ++uncorrectable;
  }
  EXPECT_EQ(uncorrectable, 256 - 16 * 9);  // each codeword and its eight one-bit neighbours
}

TEST(OddParity, AgreesWithCountingBitsForEveryByte) {
  for (int byte = 0; byte < 256; ++byte) {
    const auto b = static_cast<std::uint8_t>(byte);
    EXPECT_EQ(teletext::HasOddParity(b), BitsSet(byte) % 2 == 1) << byte;
    const std::uint8_t coded = teletext::WithOddParity(b);
    EXPECT_EQ(BitsSet(coded) % 2, 1) << byte;
    EXPECT_EQ(coded & 0x7F, byte & 0x7F) << byte;
  }
}

}  // namespace
