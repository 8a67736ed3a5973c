#include "broadcast/transmission.h"

#include "teletext/hamming.h"

namespace broadcast {

std::bitset<teletext::kRowTextLength> ParityFailures(const Transmission& transmission, int row) {
  std::bitset<teletext::kRowTextLength> failures;
  const auto& bytes = transmission.rows[row];
  for (int i = 0; i < teletext::kRowTextLength; ++i)
    failures[i] = !teletext::HasOddParity(bytes[i]);
  return failures;
}

}  // namespace broadcast
