#include "cache/page_sighting.h"

#include "decoder/registers.h"

namespace cache {

std::optional<PageSighting> ReadSighting(const decoder::StatusRow& status) {
  if ((status[decoder::kStatusSearchColumn] & decoder::kStatusSearching) != 0) return std::nullopt;
  for (int column = 0; column <= decoder::kStatusControlColumn; ++column)
    if ((status[column] & decoder::kStatusHammingError) != 0) return std::nullopt;
  const int units = status[0] & 0x0F;
  const int tens = status[1] & 0x0F;
  if (units == 0x0F && tens == 0x0F) return std::nullopt;
  const int magazineField = status[decoder::kStatusMagazineColumn] & 0x07;
  const int magazine = magazineField == 0 ? 8 : magazineField;

  PageSighting sighting;
  sighting.key = {magazine << 8 | tens << 4 | units, decoder::SubcodeOf(status)};
  const auto bit = [&](int column, int b) { return status[column] >> b & 1; };
  const int c4 = bit(3, 3), c5 = bit(5, 2), c6 = bit(5, 3);
  int bits = c4 << 4 | c5 << 5 | c6 << 6;
  bits |= (status[6] & 0x0F) << 7;   // C7-C10
  bits |= (status[7] & 0x0F) << 11;  // C11-C14
  sighting.controlBits = static_cast<std::uint16_t>(bits);
  sighting.nationalOption = status[7] >> 1 & 0x07;
  return sighting;
}

}  // namespace cache
