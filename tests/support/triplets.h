#pragma once

#include <cstdint>
#include <optional>

namespace support {

// The 18 bits of a Hamming 24/18 codeword (three bytes as sent), with one wrong bit corrected;
// empty when more are wrong. Written for the tests, apart from the program's own coding.
std::optional<int> DecodeTriplet(const std::uint8_t* bytes);

}  // namespace support
