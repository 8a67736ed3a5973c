#include "cache/page_sighting.h"

#include "decoder/registers.h"

namespace cache {

std::optional<PageSighting> ReadSighting(const decoder::StatusRow& status) {
  if (decoder::Searching(status) || !decoder::Clean(status, 0, decoder::kStatusControlColumn))
    return std::nullopt;
  // The chip writes a nibble and the Hamming flag in columns 0-7, a magazine and FOUND in column
  // 8: any other bit is the bus's doing.
  constexpr std::uint8_t kNibbleAndFlag = 0x1F;
  for (int column = 0; column <= decoder::kStatusMagazineColumn; ++column)
    if ((status[static_cast<std::size_t>(column)] & ~kNibbleAndFlag) != 0) return std::nullopt;
  const int page = decoder::PageOf(status);
  if ((page & 0xFF) == 0xFF) return std::nullopt;

  PageSighting sighting;
  sighting.key = {page, decoder::SubcodeOf(status)};
  sighting.controlBits = decoder::ControlBitsOf(status);
  sighting.nationalOption = *decoder::NationalOptionOf(status);
  return sighting;
}

}  // namespace cache
