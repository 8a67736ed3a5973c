#pragma once

#include <chrono>
#include <map>
#include <optional>

#include "cache/page_sighting.h"

namespace cache {

using Time = std::chrono::nanoseconds;

// Everything known of one page or subpage of the service from its headers.
struct ServiceEntry {
  Time firstSeen{};
  Time lastSeen{};
  int sightings = 0;
  // The shortest time between two sightings: the discovery misses transmissions while it looks
  // at other magazines, so gaps are whole multiples of the page's period and the shortest one is
  // the best guess of it. Nothing until the page has been seen twice.
  std::optional<Time> shortestGap;
  // From the latest sighting.
  std::uint16_t controlBits = 0;
  int nationalOption = 0;
};

// Every page and subpage seen on the service, each sighting being one header the chip took.
class ServiceMap {
 public:
  // True when the page or subpage is new to the map.
  bool Record(const PageSighting& sighting, Time at);

  const std::map<PageKey, ServiceEntry>& Entries() const { return entries_; }
  const ServiceEntry* Find(const PageKey& key) const;
  bool HasMagazine(int magazine) const;
  // When the map last gained a page or subpage.
  Time LastGrowth() const { return lastGrowth_; }

 private:
  std::map<PageKey, ServiceEntry> entries_;
  Time lastGrowth_{};
};

}  // namespace cache
