#pragma once

#include <cstdint>

// The byte codings of a teletext packet: Hamming 8/4 for addresses and control data, odd parity
// for displayable characters, Hamming 24/18 for the triplets of enhancement packets.
namespace teletext {

// The data nibble of a Hamming 8/4 byte (data in bits 1, 3, 5, 7), with one wrong bit corrected;
// -1 when two bits are wrong.
int Hamming84Decode(std::uint8_t byte);
// The Hamming 8/4 byte that carries nibble & 0x0F.
std::uint8_t Hamming84Encode(int nibble);

// The 18 data bits of a Hamming 24/18 triplet (bytes sent first to last, least significant bit
// first), with one wrong bit corrected; -1 when two bits are wrong.
int Hamming2418Decode(std::uint8_t first, std::uint8_t second, std::uint8_t third);
// The three bytes that carry data & 0x3FFFF, first sent in the low byte.
std::uint32_t Hamming2418Encode(std::uint32_t data);

bool HasOddParity(std::uint8_t byte);
// The 7-bit character with bit 7 set or cleared so that the byte has odd parity.
std::uint8_t WithOddParity(std::uint8_t character);

}  // namespace teletext
