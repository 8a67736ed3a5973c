#include "cache/service_map.h"

#include <algorithm>

namespace cache {

bool ServiceMap::Record(const PageSighting& sighting, Time at) {
  auto [it, added] = entries_.try_emplace(sighting.key);
  ServiceEntry& entry = it->second;
  if (added) {
    entry.firstSeen = at;
    lastGrowth_ = at;
  } else {
    const Time gap = at - entry.lastSeen;
    entry.shortestGap = entry.shortestGap ? std::min(*entry.shortestGap, gap) : gap;
  }
  entry.lastSeen = at;
  ++entry.sightings;
  entry.controlBits = sighting.controlBits;
  entry.nationalOption = sighting.nationalOption;
  return added;
}

const ServiceEntry* ServiceMap::Find(const PageKey& key) const {
  const auto it = entries_.find(key);
  return it == entries_.end() ? nullptr : &it->second;
}

bool ServiceMap::HasMagazine(int magazine) const {
  const auto first = entries_.lower_bound({magazine << 8, 0});
  return first != entries_.end() && first->first.page >> 8 == magazine;
}

}  // namespace cache
