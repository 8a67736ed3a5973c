#pragma once

#include <array>
#include <cstdint>

// The two byte codings of a teletext packet: Hamming 8/4 for addresses and control data, odd
// parity for displayable characters.
namespace teletext {

// The data nibble of a Hamming 8/4 byte (data in bits 1, 3, 5, 7), with one wrong bit corrected;
// -1 when two bits are wrong.
int Hamming84Decode(std::uint8_t byte);
// The Hamming 8/4 byte that carries nibble & 0x0F.
std::uint8_t Hamming84Encode(int nibble);

// The three Hamming 24/18 bytes, in the order they are sent, that carry the 18 bits of
// value & 0x3FFFF (an enhancement triplet: address in bits 0-5, mode 6-10, data 11-17).
std::array<std::uint8_t, 3> Hamming2418Encode(int value);

bool HasOddParity(std::uint8_t byte);
// The 7-bit character with bit 7 set or cleared so that the byte has odd parity.
std::uint8_t WithOddParity(std::uint8_t character);

}  // namespace teletext
