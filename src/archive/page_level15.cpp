#include "archive/page_level15.h"

#include "teletext/national_region.h"

namespace archive {

std::optional<teletext::Level15Page> Level15Of(const ArchivedPage& page) {
  if (page.enhancements.empty() && !page.designation) return std::nullopt;
  return teletext::DecodeLevel15(page.enhancements,
                                 page.designation.value_or(teletext::CharacterDesignation{}),
                                 page.nationalOption, teletext::kDefaultRegion);
}

}  // namespace archive
