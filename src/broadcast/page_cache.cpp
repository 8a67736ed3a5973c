#include "broadcast/page_cache.h"

#include <algorithm>

namespace broadcast {

void PageCache::Keep(const Transmission& transmission) {
  auto [it, added] = pages_.try_emplace(transmission.key);
  CachedPage& cached = it->second;
  cached.latest = transmission;
  if (added) cached.seen.first = transmission.first;
  cached.seen.last = transmission.first;
  ++cached.seen.transmissions;
  latest_ = std::max(latest_, transmission.first);
}

const Transmission* PageCache::Latest(const PageKey& key) const {
  const auto it = pages_.find(key);
  return it == pages_.end() ? nullptr : &it->second.latest;
}

}  // namespace broadcast
