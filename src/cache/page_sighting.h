#pragma once

#include <compare>
#include <cstdint>
#include <optional>

#include "decoder/decoder.h"

namespace cache {

// A page or one of its subpages: the page number with its digits in hexadecimal form as the
// header sends them (0x100-0x8FF, so that pages with hexadecimal digits have a place too) and the
// subcode S4 S3 S2 S1 (0x0000-0x3F7F).
struct PageKey {
  int page = 0;
  int subcode = 0;

  auto operator<=>(const PageKey&) const = default;
};

// What row 25 of a chapter says of the page it holds.
struct PageSighting {
  PageKey key;
  // Bit n set for control bit Cn, n = 4-14.
  std::uint16_t controlBits = 0;
  int nationalOption = 0;  // C12 + 2 C13 + 4 C14

  bool Control(int n) const { return (controlBits >> n & 1) != 0; }
};

// The page a status row describes, once the chip has found it (page being looked for clear).
// Nothing while it is still looked for, when a byte could not be corrected (the next
// transmission will be read cleanly) or holds bits the chip never writes there (a read the bus
// damaged), or for a time-filling header (page FF), which carries no page.
std::optional<PageSighting> ReadSighting(const decoder::StatusRow& status);

}  // namespace cache
