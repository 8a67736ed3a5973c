#pragma once

#include <chrono>
#include <map>
#include <set>

#include "cache/chapter_bus.h"
#include "cache/page_sighting.h"
#include "cache/reception_merge.h"

namespace cache {

using Time = std::chrono::nanoseconds;

// The latest version of one page or subpage.
struct CachedPage {
  ChapterImage image;   // the receptions of this version merged, with the latest header
  Time arrived{};       // when this version was found by the chip
  Time lastReceived{};  // the latest reception, changed or not
  int version = 1;      // 1 for the first content kept, one more for each change of its text
  int receptions = 1;   // every reception read, changed or not
  // The latest reception holds rows an earlier transmission sent: its header did not say erase
  // (C4), and the rows it did not send again are the ones before, as a television shows them.
  bool rowsFromEarlier = false;
};

// The pages read from the chip, one version each, its receptions merged byte by byte
// (ReceptionMerge): a reception makes a new version only when the page's rows 1-23 changed
// beyond what a misread byte explains. Row 0 is left out of the comparison: besides the page
// number it carries the service's date and clock, which change with every transmission.
class PageCache {
 public:
  // True when the reception made a new version (a first one included).
  bool Store(const PageKey& key, const ChapterImage& image, Time arrived,
             bool rowsFromEarlier = false);

  const std::map<PageKey, CachedPage>& Pages() const { return pages_; }
  const CachedPage* Find(const PageKey& key) const;
  // The subpage of a page (0x100-0x8FF) whose version arrived last; null when none is kept.
  const CachedPage* Latest(int page) const;
  // The subcodes kept of a page.
  std::set<int> Subcodes(int page) const;
  // The latest reception of a page as it was read, before merging; null when none.
  const ChapterImage* LatestReception(const PageKey& key) const;

  // The bytes merging set right: for every reception, the bytes of rows 1-23 and of row 25's
  // page bytes where the page kept after it differs from what that reception read.
  long long CorrectedBytes() const { return correctedBytes_; }

 private:
  std::map<PageKey, CachedPage> pages_;
  std::map<PageKey, ReceptionMerge> merges_;
  long long correctedBytes_ = 0;
};

}  // namespace cache
