#pragma once

#include <chrono>
#include <map>
#include <optional>
#include <vector>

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
  // The longest time between two sightings: how long the page has at worst gone unseen by the
  // harvest before coming back.
  std::optional<Time> longestGap;
  // The latest sightings, oldest first, at most kRecentSightings: a carousel sends its pages
  // again in the same order, so a page is expected back a service cycle after each of them.
  std::vector<Time> recent;
  // From the latest sighting.
  std::uint16_t controlBits = 0;
  int nationalOption = 0;
};

// Every page and subpage seen on the service, each sighting being one header the chip took.
class ServiceMap {
 public:
  static constexpr std::size_t kRecentSightings = 6;
  // Sightings closer than this are one transmission seen by two circuits.
  static constexpr Time kSameTransmission = std::chrono::milliseconds(300);

  // True when the page or subpage is new to the map.
  bool Record(const PageSighting& sighting, Time at);
  // The service's cycle as far as the sightings tell: the time after which pages come back
  // as they came (subpages taking turns may take several cycles). Nothing until enough pages
  // were seen again.
  std::optional<Time> Cycle() const;
  // When the page is next expected after `after`: a period after its latest sighting, or a
  // cycle after one of its recent sightings, whichever comes first. Nothing for a page seen
  // once on a service whose cycle is not known yet.
  std::optional<Time> NextExpected(const ServiceEntry& entry, Time after) const;

  const std::map<PageKey, ServiceEntry>& Entries() const { return entries_; }
  const ServiceEntry* Find(const PageKey& key) const;
  bool HasMagazine(int magazine) const;
  // How many subpages of a page (0x100-0x8FF) have been seen.
  int Subpages(int page) const;
  // The page seen after `page` (step 1) or before it (step -1), in number order and round from
  // the last to the first, among those a number typed can ask for (digits 0-9); nothing when the
  // map has none. Pages in their hexadecimal-digit form, 0x100-0x8FF.
  std::optional<int> NeighbourPage(int page, int step) const;
  // When the map last gained a page or subpage.
  Time LastGrowth() const { return lastGrowth_; }

 private:
  std::map<PageKey, ServiceEntry> entries_;
  Time lastGrowth_{};
  // Worked out again when asked after a sighting, at most once a second of sightings.
  mutable std::optional<Time> cycle_;
  mutable bool cycleKnown_ = false;
  mutable Time cycleWorkedOut_{};  // the latest sighting then
  Time latest_{};                  // the latest sighting
  static constexpr Time kCycleRework = std::chrono::seconds(1);
};

}  // namespace cache
