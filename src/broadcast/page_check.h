#pragma once

#include <cstdint>

#include "broadcast/transmission.h"

// The page check word X/27/0 ends with: a 16-bit cyclic redundancy check over what the page
// shows, by which a receiver tells a page received whole from one with a wrong byte that the
// parity check let through.
namespace broadcast {

// The word over header columns 8-31 (the clock excluded) and rows 1-25 as the transmission holds
// them, parity bits included, rows never received as spaces: each byte's bits, most significant
// first, through a 16-stage shift register whose new stage takes the bit and stages 7, 9, 12 and
// 16 (x^16 + x^12 + x^9 + x^7 + 1), from zero.
std::uint16_t PageCheckWord(const Transmission& transmission);

// Whether the transmission's X/27/0 sends a check word its page does not match.
bool PageCheckFails(const Transmission& transmission);

}  // namespace broadcast
