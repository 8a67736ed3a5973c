#include "cache/page_sighting.h"

#include "decoder/registers.h"

namespace cache {

std::optional<PageSighting> ReadSighting(const decoder::StatusRow& status) {
  if (decoder::Searching(status) || !decoder::Clean(status, 0, decoder::kStatusControlColumn))
    return std::nullopt;
  const int page = decoder::PageOf(status);
  if ((page & 0xFF) == 0xFF) return std::nullopt;

  PageSighting sighting;
  sighting.key = {page, decoder::SubcodeOf(status)};
  sighting.controlBits = decoder::ControlBitsOf(status);
  sighting.nationalOption = *decoder::NationalOptionOf(status);
  return sighting;
}

}  // namespace cache
