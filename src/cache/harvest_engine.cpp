#include "cache/harvest_engine.h"

#include <algorithm>
#include <cstdint>
#include <span>
#include <tuple>

#include "decoder/registers.h"

namespace cache {
namespace {

constexpr int kMagazines = 8;
// A chapter read whole: rows 0-23 and row 25 with the pointer moves around them.
constexpr long long kChapterReadBytes = 984;
// The period assumed for a page seen only once, to rank it against pages whose period is known.
constexpr Time kUnknownPeriod = 30s;

}  // namespace

HarvestEngine::HarvestEngine(bus::I2cDriver& driver, Clock clock, HarvestSettings settings)
    : bus_(driver), clock_(std::move(clock)), settings_(settings) {}

void HarvestEngine::Pause() {
  if (state_ == EngineState::kRunning) state_ = EngineState::kPaused;
}

void HarvestEngine::Resume() {
  if (state_ != EngineState::kPaused) return;
  state_ = EngineState::kRunning;
  ResetJobs(clock_());
}

void HarvestEngine::StartNewService() {
  service_.Forget();
  ForgetService(clock_());
}

void HarvestEngine::ForgetService(Time now) {
  map_ = ServiceMap();
  cache_ = PageCache();
  serviceKnown_ = false;
  lastAsked_.clear();
  headerAfter_ = {};
  nextMagazine_ = 1;
  ResetJobs(now);
}

bool HarvestEngine::KeepFromThisService(const ChapterImage& image, const PageSighting& sighting,
                                        Time now) {
  if (!settings_.newServiceOnNewName) return true;
  const std::span<const std::uint8_t, 40> row0(image.rows.data(), 40);
  switch (service_.Check(row0, sighting)) {
    case ServiceWatch::Verdict::kSameService:
      return true;
    case ServiceWatch::Verdict::kDoubtful:
      return false;
    case ServiceWatch::Verdict::kNewService:
      ForgetService(now);
      return true;
  }
  return true;
}

void HarvestEngine::ResetJobs(Time now) {
  for (Job& job : jobs_) {
    job = Job{};
    job.nextLook = now;
  }
}

void HarvestEngine::StopForBus(Time now) {
  state_ = EngineState::kStopped;
  stopReason_ =
      "Le décodeur ne répond plus : la réception des pages en arrière-plan est suspendue et "
      "reprendra quand il répondra de nouveau.";
  retryAt_ = now + settings_.retryInterval;
  // The user's next command reads whatever chapter the pointer is on: put it back at once.
  if (bus_.PointerMayBeOff()) bus_.PointAtFirstChapter();
}

bool HarvestEngine::BusAllows(long long bytes, Time now) {
  while (!spent_.empty() && spent_.front().first <= now - 1s) spent_.pop_front();
  const long long before = spent_.empty() ? bus_.BusBytes() : spent_.front().second;
  return bus_.BusBytes() - before + bytes <= settings_.busBytesPerSecond;
}

void HarvestEngine::Step() {
  if (state_ == EngineState::kPaused) return;
  const Time now = clock_();
  spent_.emplace_back(now, bus_.BusBytes());
  serviceKnown_ = serviceKnown_ || MapSettled(now);
  if (state_ == EngineState::kStopped) {
    // A pointer left on one of our chapters is put back at every step, so that it is at chapter 0
    // again as soon as the chip answers; otherwise the chip is asked once a retry interval.
    if (!bus_.PointerMayBeOff() && now < retryAt_) return;
    if (!bus_.PointAtFirstChapter()) {
      retryAt_ = now + settings_.retryInterval;
      chipWasGone_ = true;
      return;
    }
    state_ = EngineState::kRunning;
    stopReason_.clear();
    // A chip that did not answer for a while may have been switched off and forgotten the
    // requests; after one cut transaction, the other circuits' requests still stand.
    if (chipWasGone_) ResetJobs(now);
    chipWasGone_ = false;
  }
  for (int circuit = kFirstCircuit; circuit <= kLastCircuit; ++circuit) {
    if (JobOf(circuit).nextLook > now) continue;
    if (!Advance(circuit, now)) {
      // What the failed transaction did is not known: this circuit starts afresh.
      JobOf(circuit) = Job{};
      StopForBus(now);
      return;
    }
  }
}

bool HarvestEngine::Advance(int circuit, Time now) {
  switch (JobOf(circuit).kind) {
    case Job::Kind::kNone:
      return StartJob(circuit, now);
    case Job::Kind::kDiscover:
      return Discover(circuit, now);
    case Job::Kind::kHarvest:
      return Harvest(circuit, now);
  }
  return true;
}

bool HarvestEngine::Discover(int circuit, Time now) {
  Job& job = JobOf(circuit);
  const bool sweeping = circuit != kDiscoveryCircuit;
  if (!sweeping && !job.found && DiscoveryMayHarvest(now)) return StartJob(circuit, now);
  // Asking again sets "page being looked for", so the next header taken is told from this one.
  const RequestColumns request = sweeping ? AnyPageOf(job.magazine) : AnyPage();
  if (job.found) {
    if (!KeepSweptPage(circuit, now)) return false;
    return bus_.WriteRequestAgain(circuit, request[0]);
  }
  if (sweeping && now >= job.deadline) return StartJob(circuit, now);
  bool found = false;
  decoder::StatusRow status{};
  if (!bus_.PollStatus(circuit, found, status)) return false;
  job.nextLook = now + (sweeping ? settings_.sweepLookInterval : settings_.lookInterval);
  NoteLook(job, found, now);
  if (!found) return true;
  if (const auto sighting = ReadSighting(status)) {
    map_.Record(*sighting, now);
    // A sweep holds its magazine's page until the magazine's next header: a page not cached yet
    // is read once its rows have come, if no header of the magazine has followed it meanwhile.
    // Only a page whose header says erase (C4): the chip cleared the rows for it then, whereas
    // a page taken after another one since the request, without C4, lies over that one's rows.
    if (sweeping && sighting->Control(4) && !cache_.Find(sighting->key)) {
      job.target = sighting->key;
      job.found = now;
      job.nextLook = now + settings_.settle;
      return true;
    }
  }
  return bus_.WriteRequestAgain(circuit, request[0]);
}

bool HarvestEngine::KeepSweptPage(int circuit, Time now) {
  Job& job = JobOf(circuit);
  const Time found = *job.found;
  job.found.reset();
  job.nextLook = now + settings_.lookInterval;
  // Row 25 alone first: on a busy magazine the page has usually been replaced, and its rows
  // are not worth reading.
  decoder::StatusRow status{};
  if (!bus_.ReadStatus(circuit, status)) return false;
  const auto still = ReadSighting(status);
  if (!still || still->key != job.target || !still->Control(4) ||
      !BusAllows(kChapterReadBytes, now))
    return true;
  ChapterImage image;
  if (!bus_.ReadChapter(circuit, image)) return false;
  const auto sighting = ReadSighting(image.status);
  if (sighting && sighting->key == job.target && KeepFromThisService(image, *sighting, now)) {
    // Recorded again for a map started afresh by this very header.
    map_.Record(*sighting, found);
    cache_.Store(job.target, image, found);
  }
  return true;
}

bool HarvestEngine::Harvest(int circuit, Time now) {
  Job& job = JobOf(circuit);
  if (!job.found) {
    if (now >= job.deadline) return StartJob(circuit, now);
    bool found = false;
    decoder::StatusRow status{};
    if (!(job.anySubpage ? bus_.PollStatus(circuit, found, status)
                         : bus_.PollFound(circuit, found)))
      return false;
    job.nextLook = now + settings_.lookInterval;
    NoteLook(job, found, now);
    if (!found) return true;
    // Which subpage came: another one of the page taken before the read would lie over its rows
    // and is not kept.
    if (const auto sighting = job.anySubpage ? ReadSighting(status) : std::nullopt) {
      job.target = sighting->key;
      job.anySubpage = false;
    }
    // The request names every digit it cares for, so the page found is one asked for; its row 25
    // is read with its rows.
    job.found = now;
    return true;
  }
  if (now < *job.found + settings_.settle && !PageEnded(job)) return true;
  // The page stays in the chapter until its next transmission: a read the bus cannot take now
  // waits.
  if (!BusAllows(kChapterReadBytes, now)) return true;
  ChapterImage image;
  if (!bus_.ReadChapter(circuit, image)) return false;
  // A header with an uncorrectable byte: the next transmission will be read cleanly.
  const auto sighting = ReadSighting(image.status);
  const bool asked = sighting && (job.anySubpage ? sighting->key.page == job.target.page
                                                 : sighting->key == job.target);
  // Taken first: a new service found in the header starts every circuit afresh.
  const Time found = *job.found;
  if (asked && KeepFromThisService(image, *sighting, now)) {
    map_.Record(*sighting, found);
    cache_.Store(sighting->key, image, found);
  }
  return StartJob(circuit, now);
}

void HarvestEngine::NoteLook(Job& job, bool found, Time now) {
  // The circuit was looking for a page since its last look: a header found now came after it.
  if (found) headerAfter_ = std::max(headerAfter_, job.lastLook);
  job.lastLook = now;
}

bool HarvestEngine::PageEnded(const Job& job) const {
  // A page sent in serial transmission ends with the next header of any page, and a header
  // is known to have come after it once a circuit that was looking when it was found has found
  // one since.
  const ServiceEntry* entry = map_.Find(job.target);
  const bool serial = entry && (entry->controlBits >> 11 & 1) != 0;
  return serial && headerAfter_ >= *job.found;
}

bool HarvestEngine::StartJob(int circuit, Time now) {
  Job& job = JobOf(circuit);
  job = Job{};
  job.started = now;
  job.lastLook = now;
  job.nextLook = now + settings_.lookInterval;
  std::optional<Target> target;
  if (circuit != kDiscoveryCircuit || DiscoveryMayHarvest(now)) {
    target = NextHarvest(now);
    // A circuit is not tied up waiting for a page far off: it sweeps a magazine until then.
    if (target && target->expected <= now + settings_.lookAhead) {
      job.kind = Job::Kind::kHarvest;
      job.target = target->key;
      job.anySubpage = target->anySubpage;
      job.deadline = target->deadline;
      // Nothing to look at before the page is due.
      job.nextLook = std::max(job.nextLook, target->expected + settings_.lead);
      lastAsked_[target->key] = now;
      return bus_.WriteRequest(
          circuit, target->anySubpage ? AnySubpageOf(target->key.page) : ExactPage(target->key));
    }
  }
  if (circuit == kDiscoveryCircuit) {
    // Waiting for the next page due, with the request of the last one left in place.
    if (target) {
      job.nextLook = std::min(target->expected, now + settings_.lookAhead);
      return true;
    }
    job.kind = Job::Kind::kDiscover;
    return bus_.WriteRequest(circuit, AnyPage());
  }
  // On a settled map a sweep would find nothing new: the circuit waits for its next page.
  if (target && MapSettled(now)) {
    job.nextLook = std::min(target->expected, now + settings_.lookAhead);
    return true;
  }
  job.kind = Job::Kind::kDiscover;
  job.magazine = NextMagazine();
  job.deadline = now + DwellOn(job.magazine);
  if (target)
    job.deadline =
        std::min(job.deadline, std::max(target->expected - settings_.lookInterval, job.nextLook));
  return bus_.WriteRequest(circuit, AnyPageOf(job.magazine));
}

std::optional<HarvestEngine::Target> HarvestEngine::NextHarvest(Time now) const {
  // Never cached before cached, and cached pages the longest unchecked first; then the page
  // expected soonest, so that a circuit is taken from the moment its page is due.
  using Rank = std::tuple<bool, Time, bool, Time, Time>;
  std::optional<Target> best;
  Rank bestRank{};
  for (const auto& [key, entry] : map_.Entries()) {
    const PageKey& candidate = key;  // Clang before 16 cannot capture a structured binding
    const bool taken = std::any_of(jobs_.begin(), jobs_.end(), [&candidate](const Job& job) {
      return job.kind == Job::Kind::kHarvest && job.target.page == candidate.page &&
             (job.anySubpage || job.target == candidate);
    });
    if (taken) continue;
    const bool cached = cache_.Find(key) != nullptr;
    Target target{key, {}, {}, false};
    std::optional<Time> expected = map_.NextExpected(entry, now);
    // Subpages take turns in their page's transmissions: one not cached yet is asked for with
    // any subcode whenever any of them is due, and whichever comes is kept.
    if (!cached && map_.Subpages(key.page) > 1) {
      target.anySubpage = true;
      for (auto it = map_.Entries().lower_bound({key.page, 0});
           it != map_.Entries().end() && it->first.page == key.page; ++it)
        if (const auto sibling = map_.NextExpected(it->second, now))
          expected = expected ? std::min(*expected, *sibling) : *sibling;
    }
    if (expected) {
      target.expected = *expected - settings_.lead;
      target.deadline = *expected + settings_.lateness;
    } else {
      // Seen once on a service whose cycle is not known yet: waited for from when the
      // longest period assumed has gone by.
      target.expected = std::max(now, entry.lastSeen + kUnknownPeriod - settings_.lead);
      target.deadline = target.expected + settings_.giveUp;
    }
    const auto asked = lastAsked_.find(key);
    const Time lastChecked = !cached || asked == lastAsked_.end() ? Time::min() : asked->second;
    // Of the pages due soon, the one sent least often first: it has the fewest chances left.
    const bool dueSoon = target.expected <= now + settings_.lookAhead;
    const Time period = entry.shortestGap.value_or(map_.Cycle().value_or(kUnknownPeriod));
    const Rank rank{cached, lastChecked, !dueSoon, dueSoon ? -period : Time::zero(),
                    target.expected};
    if (!best || rank < bestRank) {
      best = target;
      bestRank = rank;
    }
  }
  return best;
}

bool HarvestEngine::MapSettled(Time now) const {
  const auto cycle = map_.Cycle();
  return cycle && now - map_.LastGrowth() >= *cycle;
}

bool HarvestEngine::DiscoveryMayHarvest(Time now) const {
  return MapSettled(now) && cache_.Pages().size() < map_.Entries().size();
}

int HarvestEngine::NextMagazine() {
  for (int tried = 0; tried < kMagazines; ++tried) {
    const int magazine = nextMagazine_;
    nextMagazine_ = magazine % kMagazines + 1;
    const bool covered = std::any_of(jobs_.begin(), jobs_.end(), [&](const Job& job) {
      return job.kind == Job::Kind::kDiscover && job.magazine == magazine;
    });
    if (!covered) return magazine;
  }
  return nextMagazine_;
}

Time HarvestEngine::DwellOn(int magazine) const {
  return map_.HasMagazine(magazine) ? settings_.dwell : settings_.emptyDwell;
}

}  // namespace cache
