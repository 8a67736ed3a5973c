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

// Hamming 24/18 read from its definition: bits numbered 1-24 from the first byte's LSB, parity
// bits at the powers of two and at 24, data in the other places in order; check k (1-5) covers
// the positions below 24 whose number has bit k - 1 set, check 6 the whole word; each is odd.
bool IsCodeword(std::uint32_t word) {
  for (int k = 0; k < 5; ++k) {
    int ones = 0;
    for (int position = 1; position <= 23; ++position)
      if ((position >> k & 1) && (word >> (position - 1) & 1)) ++ones;
    if (ones % 2 == 0) return false;
  }
  return BitsSet(word) % 2 == 1;
}

bool IsParityPosition(int position) {
  return position == 24 || BitsSet(static_cast<unsigned>(position)) == 1;
}

// The codeword of data, found by trying the 64 settings of the parity bits.
std::uint32_t SlowEncode(std::uint32_t data) {
  std::uint32_t placed = 0;
  int next = 0;
  for (int position = 1; position <= 24; ++position)
    if (!IsParityPosition(position)) placed |= (data >> next++ & 1) << (position - 1);
  constexpr std::array<int, 6> kParity = {1, 2, 4, 8, 16, 24};
  for (int setting = 0; setting < 64; ++setting) {
    std::uint32_t word = placed;
    for (int p = 0; p < 6; ++p)
      if (setting >> p & 1) word |= 1u << (kParity[p] - 1);
    if (IsCodeword(word)) return word;
  }
  return 0;
}

int Decode(std::uint32_t word) {
  return teletext::Hamming2418Decode(static_cast<std::uint8_t>(word),
                                     static_cast<std::uint8_t>(word >> 8),
                                     static_cast<std::uint8_t>(word >> 16));
}

TEST(Hamming2418, EncodesAsTheDefinitionForASampleOfDataWords) {
  for (std::uint32_t data = 0; data < (1u << 18); data += 97)
    ASSERT_EQ(teletext::Hamming2418Encode(data), SlowEncode(data)) << data;
  EXPECT_EQ(teletext::Hamming2418Encode(0x3FFFF), SlowEncode(0x3FFFF));
}

// Each sample word sent as is or with one bit wrong reads back; with two bits wrong it is refused.
TEST(Hamming2418, CorrectsOneWrongBitAndDetectsTwo) {
  for (std::uint32_t data : {0u, 1u, 0x3FFFFu, 0x2AAAAu, 0x15555u, 0x12345u, 0x00F0Fu, 0x20001u}) {
    const std::uint32_t word = SlowEncode(data);
    EXPECT_EQ(Decode(word), static_cast<int>(data));
    for (int a = 0; a < 24; ++a) {
      EXPECT_EQ(Decode(word ^ 1u << a), static_cast<int>(data)) << data << " bit " << a;
      for (int b = a + 1; b < 24; ++b)
        EXPECT_EQ(Decode(word ^ 1u << a ^ 1u << b), -1) << data << " bits " << a << ", " << b;
    }
  }
}

}  // namespace
