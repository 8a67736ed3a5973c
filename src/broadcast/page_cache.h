#pragma once

#include <chrono>
#include <map>

#include "broadcast/transmission.h"

namespace broadcast {

// When a page or subpage was seen: its first and latest transmissions.
struct Sighting {
  std::chrono::nanoseconds first{};
  std::chrono::nanoseconds last{};
  int transmissions = 0;
};

struct CachedPage {
  Transmission latest;
  Sighting seen;
};

// The page memory of a television that keeps every page: the latest transmission of each page and
// subpage, and so the map of the service.
class PageCache {
 public:
  void Keep(const Transmission& transmission);
  const Transmission* Latest(const PageKey& key) const;
  // Every page and subpage seen, in page then subcode order.
  const std::map<PageKey, CachedPage>& Pages() const { return pages_; }
  // When the latest transmission kept began, on the source's time line: the cache's "now", to
  // tell how long ago a page came.
  std::chrono::nanoseconds LatestSighting() const { return latest_; }

 private:
  std::map<PageKey, CachedPage> pages_;
  std::chrono::nanoseconds latest_{};
};

}  // namespace broadcast
