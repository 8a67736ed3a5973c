#include "cache/harvest_engine.h"

#include <algorithm>
#include <tuple>

#include "decoder/registers.h"

namespace cache {
namespace {

constexpr int kMagazines = 8;
// The period assumed for a page seen only once, to rank it against pages whose period is known.
constexpr Time kUnknownPeriod = 30s;

}  // namespace

HarvestEngine::HarvestEngine(decoder::I2cDriver& driver, Clock clock, HarvestSettings settings)
    : bus_(driver), clock_(std::move(clock)), settings_(settings) {}

void HarvestEngine::Pause() {
  if (state_ == EngineState::kRunning) state_ = EngineState::kPaused;
}

void HarvestEngine::Resume() {
  if (state_ != EngineState::kPaused) return;
  state_ = EngineState::kRunning;
  ResetJobs(clock_());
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

void HarvestEngine::Step() {
  if (state_ == EngineState::kPaused) return;
  const Time now = clock_();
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
  for (int tried = 0; tried < kCircuits; ++tried) {
    const int circuit = nextCircuit_;
    nextCircuit_ = circuit == kLastCircuit ? kFirstCircuit : circuit + 1;
    if (JobOf(circuit).nextLook > now) continue;
    if (!Advance(circuit, now)) {
      // What the failed transaction did is not known: this circuit starts afresh.
      JobOf(circuit) = Job{};
      StopForBus(now);
    }
    return;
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
  if (sweeping && now - job.started >= DwellOn(job.magazine)) return StartJob(circuit, now);
  bool found = false;
  decoder::StatusRow status{};
  if (!bus_.PollStatus(circuit, found, status)) return false;
  job.nextLook = now + settings_.lookInterval;
  if (!found) return true;
  if (const auto sighting = ReadSighting(status)) map_.Record(*sighting, now);
  // Asking again sets "page being looked for", so the next header taken is told from this one.
  const RequestColumns request = sweeping ? AnyPageOf(job.magazine) : AnyPage();
  return bus_.WriteRequestAgain(circuit, request[0]);
}

bool HarvestEngine::Harvest(int circuit, Time now) {
  Job& job = JobOf(circuit);
  if (!job.found) {
    if (now - job.started >= WaitLimit(job.target)) return StartJob(circuit, now);
    bool found = false;
    decoder::StatusRow status{};
    if (!bus_.PollStatus(circuit, found, status)) return false;
    job.nextLook = now + settings_.lookInterval;
    if (!found) return true;
    const auto sighting = ReadSighting(status);
    // A header with an uncorrectable byte: wait for the next transmission.
    if (!sighting || sighting->key != job.target)
      return bus_.WriteRequestAgain(circuit, ExactPage(job.target)[0]);
    map_.Record(*sighting, now);
    job.found = now;
    job.nextLook = now + settings_.settle;
    return true;
  }
  ChapterImage image;
  if (!bus_.ReadChapter(circuit, image)) return false;
  const auto sighting = ReadSighting(image.status);
  if (sighting && sighting->key == job.target) cache_.Store(job.target, image, *job.found);
  return StartJob(circuit, now);
}

bool HarvestEngine::StartJob(int circuit, Time now) {
  Job& job = JobOf(circuit);
  job = Job{};
  job.started = now;
  job.nextLook = now + settings_.lookInterval;
  if (circuit != kDiscoveryCircuit) {
    if (const auto key = NextHarvest(now)) {
      job.kind = Job::Kind::kHarvest;
      job.target = *key;
      lastAsked_[*key] = now;
      return bus_.WriteRequest(circuit, ExactPage(*key));
    }
  }
  job.kind = Job::Kind::kDiscover;
  if (circuit == kDiscoveryCircuit) return bus_.WriteRequest(circuit, AnyPage());
  job.magazine = NextMagazine();
  return bus_.WriteRequest(circuit, AnyPageOf(job.magazine));
}

std::optional<PageKey> HarvestEngine::NextHarvest(Time now) const {
  Time longestPeriod = kUnknownPeriod;
  for (const auto& [key, entry] : map_.Entries())
    if (entry.shortestGap) longestPeriod = std::max(longestPeriod, *entry.shortestGap);

  // Never cached before cached; never asked for before asked for long ago; then the page
  // expected soonest, from its period and when it was last seen.
  using Rank = std::tuple<bool, Time, Time>;
  std::optional<PageKey> best;
  Rank bestRank{};
  for (const auto& [key, entry] : map_.Entries()) {
    const PageKey& candidate = key;  // Clang before 16 cannot capture a structured binding
    const bool taken = std::any_of(jobs_.begin(), jobs_.end(), [&candidate](const Job& job) {
      return job.kind == Job::Kind::kHarvest && job.target == candidate;
    });
    if (taken) continue;
    const auto asked = lastAsked_.find(key);
    const Time gap = entry.shortestGap.value_or(longestPeriod);
    const Time period = gap > Time::zero() ? gap : longestPeriod;
    const Time late = (now - entry.lastSeen) % period;
    const Rank rank{cache_.Find(key) != nullptr,
                    asked == lastAsked_.end() ? Time::min() : asked->second, period - late};
    if (!best || rank < bestRank) {
      best = key;
      bestRank = rank;
    }
  }
  return best;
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

Time HarvestEngine::WaitLimit(const PageKey& key) const {
  const ServiceEntry* entry = map_.Find(key);
  if (!entry || !entry->shortestGap) return settings_.giveUp;
  // Two periods: a transmission may be missed while the request is written.
  return 2 * *entry->shortestGap + settings_.settle;
}

}  // namespace cache
