#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>

#include "cache/page_sighting.h"

namespace cache {

// The header text of columns 8-31 of a page's row 0: the clock, in columns 32-39, left out.
using HeaderName = std::array<std::uint8_t, 24>;

// Whether two headers name the same service. A service's name is the letters of its header
// (national characters included); page numbers, dates and separators are not letters. Two headers
// name different services when more than half of the columns holding a letter in either differ:
// a day or month name changing at midnight, or a hexadecimal page number, changes only a few.
// A header without letters names no service and agrees with any.
bool SameServiceName(const HeaderName& a, const HeaderName& b);

// Tells, from the headers of the pages read whole, when the broadcast received has become another
// one (a real board retuned, or a new programme on the channel). The first header seen names the
// service; a header naming another one is only a doubt until the header of another page names
// that same other service, so that one odd or damaged header does not count.
class ServiceWatch {
 public:
  enum class Verdict {
    kSameService,
    kDoubtful,    // another service, not confirmed yet: the page is not to be kept
    kNewService,  // confirmed: the page starts the new service's map
  };

  // The page's row 0 as the chip stores it (40 bytes, bit 7 ignored) and what row 25 says of it.
  // Headers the service does not mean to be seen (suppressed, subtitles, display inhibited)
  // count for nothing.
  Verdict Check(std::span<const std::uint8_t, 40> row0, const PageSighting& sighting);
  // The next header names the service afresh.
  void Forget();

 private:
  std::optional<HeaderName> name_;
  std::optional<HeaderName> doubt_;
  int doubtPage_ = 0;
};

}  // namespace cache
