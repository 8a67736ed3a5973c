#include "cache/service_map.h"

#include <algorithm>
#include <functional>

#include "teletext/page_number.h"

namespace cache {

bool ServiceMap::Record(const PageSighting& sighting, Time at) {
  auto [it, added] = entries_.try_emplace(sighting.key);
  ServiceEntry& entry = it->second;
  if (added) {
    entry.firstSeen = at;
    lastGrowth_ = at;
  } else {
    const Time gap = at - entry.lastSeen;
    if (gap < kSameTransmission) return false;
    entry.shortestGap = entry.shortestGap ? std::min(*entry.shortestGap, gap) : gap;
    entry.longestGap = entry.longestGap ? std::max(*entry.longestGap, gap) : gap;
  }
  // Worked out again at most once a second: it looks at every sighting for every candidate.
  if (at >= cycleWorkedOut_ + kCycleRework) cycleKnown_ = false;
  latest_ = std::max(latest_, at);
  entry.lastSeen = at;
  if (entry.recent.size() == kRecentSightings) entry.recent.erase(entry.recent.begin());
  entry.recent.push_back(at);
  ++entry.sightings;
  entry.controlBits = sighting.controlBits;
  entry.nationalOption = sighting.nationalOption;
  return added;
}

namespace {

// Two sightings this close are taken for the same moment of the carousel.
constexpr Time kSameMoment = std::chrono::milliseconds(300);
// A cycle is trusted only from this many sightings that could have been seen again a cycle later.
constexpr int kFewestChances = 4;
// Nor unless at least this share of them were.
constexpr double kLeastShare = 0.5;

bool SeenNear(const std::vector<Time>& sightings, Time t) {
  return std::any_of(sightings.begin(), sightings.end(),
                     [t](Time seen) { return seen > t - kSameMoment && seen < t + kSameMoment; });
}

}  // namespace

std::optional<Time> ServiceMap::Cycle() const {
  if (cycleKnown_) return cycle_;
  // The candidates are the pages' shortest gaps, one of which is the cycle for a page sent once
  // a cycle; the cycle is the one after which the most sightings were seen again, the shortest
  // of equals (two cycles repeat as well as one).
  cycle_.reset();
  std::vector<Time> candidates;
  for (const auto& [key, entry] : entries_)
    if (entry.shortestGap) candidates.push_back(*entry.shortestGap);
  // Gaps within one moment of each other are one candidate, the longest: a page's gap is the
  // shorter for each look that saw it late.
  std::sort(candidates.begin(), candidates.end(), std::greater<>());
  candidates.erase(std::unique(candidates.begin(), candidates.end(),
                               [](Time a, Time b) { return a - b < kSameMoment; }),
                   candidates.end());
  double bestShare = 0;
  for (const Time candidate : candidates) {
    int chances = 0, seenAgain = 0;
    for (const auto& [other, entry] : entries_)
      for (const Time seen : entry.recent) {
        if (seen + candidate > entry.lastSeen + kSameMoment) continue;
        ++chances;
        if (SeenNear(entry.recent, seen + candidate)) ++seenAgain;
      }
    if (chances < kFewestChances) continue;
    const double share = static_cast<double>(seenAgain) / chances;
    if (share < kLeastShare) continue;
    const bool better = share > bestShare + 0.01;
    const bool asGoodAndShorter = share > bestShare - 0.01 && cycle_ && candidate < *cycle_;
    if (!cycle_ || better || asGoodAndShorter) {
      if (better || !cycle_) bestShare = share;
      cycle_ = candidate;
    }
  }
  cycleKnown_ = true;
  cycleWorkedOut_ = latest_;
  return cycle_;
}

namespace {

// The first of at + n * period (n >= 1) that is not before `after`.
Time FirstAfter(Time at, Time period, Time after) {
  const auto periods = std::max<Time::rep>((after - at + period - Time(1)) / period, 1);
  return at + periods * period;
}

}  // namespace

std::optional<Time> ServiceMap::NextExpected(const ServiceEntry& entry, Time after) const {
  const std::optional<Time> cycle = Cycle();
  std::optional<Time> next;
  const auto consider = [&next](Time t) { next = next ? std::min(*next, t) : t; };
  // Subpages taking turns come round less often than once a cycle: their own gap tells.
  const bool oncePerCycleAtLeast = !entry.shortestGap || (cycle && *entry.shortestGap <= *cycle);
  if (!oncePerCycleAtLeast || !cycle) {
    if (entry.shortestGap) consider(FirstAfter(entry.lastSeen, *entry.shortestGap, after));
    return next;
  }
  // A page watched for a whole cycle comes back as it came in that cycle; its shortest gap
  // foretells it only until then, its transmissions within a cycle not being evenly spread.
  const bool watchedACycle = entry.recent.front() + *cycle <= entry.lastSeen;
  if (entry.shortestGap && !watchedACycle)
    consider(FirstAfter(entry.lastSeen, *entry.shortestGap, after));
  for (const Time seen : entry.recent) consider(FirstAfter(seen, *cycle, after));
  return next;
}

const ServiceEntry* ServiceMap::Find(const PageKey& key) const {
  const auto it = entries_.find(key);
  return it == entries_.end() ? nullptr : &it->second;
}

bool ServiceMap::HasMagazine(int magazine) const {
  const auto first = entries_.lower_bound({magazine << 8, 0});
  return first != entries_.end() && first->first.page >> 8 == magazine;
}

std::optional<int> ServiceMap::NeighbourPage(int page, int step) const {
  std::optional<int> first, last, before, after;
  for (const auto& [key, entry] : entries_) {
    if (!teletext::HasDecimalDigits(key.page)) continue;
    if (!first) first = key.page;
    last = key.page;
    if (key.page < page) before = key.page;
    if (key.page > page && !after) after = key.page;
  }
  if (step > 0) return after ? after : first;
  return before ? before : last;
}

int ServiceMap::Subpages(int page) const {
  int count = 0;
  for (auto it = entries_.lower_bound({page, 0}); it != entries_.end() && it->first.page == page;
       ++it)
    ++count;
  return count;
}

}  // namespace cache
