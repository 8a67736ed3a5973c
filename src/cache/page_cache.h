#pragma once

#include <chrono>
#include <map>
#include <set>

#include "cache/chapter_bus.h"
#include "cache/page_sighting.h"

namespace cache {

using Time = std::chrono::nanoseconds;

// The latest version of one page or subpage.
struct CachedPage {
  ChapterImage image;
  Time arrived{};       // when this version was found by the chip
  Time lastReceived{};  // the latest reception, changed or not
  int version = 1;      // 1 for the first content kept, one more for each change
  int receptions = 1;   // every reception read, changed or not
};

// The pages read from the chip, one version each: a reception replaces the kept version only
// when the page's rows 1-23 changed. Row 0 is left out of the comparison: besides the page
// number it carries the service's date and clock, which change with every transmission.
class PageCache {
 public:
  // True when the reception made a new version (a first one included).
  bool Store(const PageKey& key, const ChapterImage& image, Time arrived);

  const std::map<PageKey, CachedPage>& Pages() const { return pages_; }
  const CachedPage* Find(const PageKey& key) const;
  // The subpage of a page (0x100-0x8FF) whose version arrived last; null when none is kept.
  const CachedPage* Latest(int page) const;
  // The subcodes kept of a page.
  std::set<int> Subcodes(int page) const;

 private:
  std::map<PageKey, CachedPage> pages_;
};

}  // namespace cache
