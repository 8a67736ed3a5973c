#pragma once

#include <array>
#include <chrono>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>

#include "bus/i2c_driver.h"
#include "cache/chapter_bus.h"
#include "cache/page_cache.h"
#include "cache/service_map.h"
#include "cache/service_watch.h"

namespace cache {

using namespace std::chrono_literals;

struct HarvestSettings {
  // Between two looks at one circuit's row 25. The discovery sees a header only if it looks
  // before the next header of the magazine replaces it; a serial service sends about ten headers
  // a second in all.
  Time lookInterval = 50ms;
  // A sweep backs the discovery up on one magazine and keeps only pages that stand alone in it
  // for a while: it need not look as often.
  Time sweepLookInterval = 200ms;
  // How long a sweep stays on a magazine, and on one where nothing has been seen yet.
  Time dwell = 3s;
  Time emptyDwell = 1s;
  // From the moment a page is found to the moment its rows are read: a page ends with the next
  // header (of its magazine, in parallel transmission), which on the French recording comes at
  // most 33 packets (0.2 s) later.
  Time settle = 300ms;
  // How long a page is waited for when its period is not known yet.
  Time giveUp = 60s;
  // A harvest circuit asks for a page this long before it is expected, and looks for it from
  // then on until it is this late (or a tenth of its period, if longer): a service's cycle
  // drifts as its pages change length.
  Time lead = 100ms;
  Time lateness = 1s;
  // A harvest circuit with no page due within this long stays idle until one is.
  Time lookAhead = 1s;
  // At most this many bytes on the bus in any second: half of a 100 kHz bus (9 bits a byte, with
  // starts and stops) leaves the other half to the user's own commands.
  long long busBytesPerSecond = 5000;
  // Between two tries of a chip that stopped answering.
  Time retryInterval = 1s;
  // A header naming another service (ServiceWatch) starts a new map and cache: the board has
  // been tuned to another broadcast.
  bool newServiceOnNewName = false;
};

enum class EngineState { kRunning, kPaused, kStopped };

// Receives every page of the service at once, in the background of the user's own page, through
// the chip's spare acquisition circuits. Circuit 0 and chapter 0 stay the user's: the engine
// requests pages on circuits 1-3 only, and circuit n stores its page in chapter n, as the chip's
// Linux driver uses it (bank bit R2 b6 left at 0); chapters 4-7 are not used, since what the
// bank bit does is not known. The engine never writes R0, R1 or R4 to R7, nor chapter 0, and
// leaves the memory pointer at chapter 0 after each of its transactions.
//
// Circuit 1 keeps discovering: it asks for any page at all (no DO CARE set), and each time the
// chip has taken a header it reads row 25, records the page in the service map and asks again,
// so the next header is told from this one. It misses only headers that follow each other within
// one look. Circuits 2 and 3 harvest: each asks for one page and subpage exactly, just before the
// map expects it (from the service's cycle and the page's sightings in the last one, or from its
// period before a cycle has been watched), looks for it only from then on, lets its rows come,
// reads the chapter whole and hands it to the cache: as soon as another circuit has taken a later
// header (a serial page ends with any header), or else once the settle time is over. A subpage
// not cached yet is asked for with any subcode whenever its page is due, since subpages take
// turns. Pages never cached come first, the least often sent of those due soon first, then the
// longest unchecked. A page not found a little after it was expected is given up until its next
// turn. With nothing due they sweep the magazines one at a time (only the magazine's DO CARE set),
// which misses fewer headers of a magazine on a busy service, and keep a page the sweep finds
// that is not cached yet, when its header says erase and no header of its magazine has followed
// it by the time its rows have come. Once the map has not grown for a whole cycle, the sweeps stop
// and circuit 1 harvests too, until every page is cached. Chapter reads wait while the engine has
// spent its share of the bus in the last second.
//
// The engine is scheduled, not threaded: each Step looks at the circuits that are due, each in
// one or two bus transactions, and returns. A transaction that fails stops the engine with a
// reason; later steps try the chip again now and then, and resume when it answers. A transaction
// cut after it moved the memory pointer is followed at once, and then at every step until the chip
// answers, by one that points it back at chapter 0, where the user's commands expect it.
class HarvestEngine {
 public:
  using Clock = std::function<Time()>;

  static constexpr int kFirstCircuit = 1;
  static constexpr int kLastCircuit = 3;
  static constexpr int kDiscoveryCircuit = 1;

  HarvestEngine(bus::I2cDriver& driver, Clock clock, HarvestSettings settings = {});

  void Step();
  // No bus traffic while paused. Resuming asks each circuit for its page again, since the
  // chip may have been used otherwise meanwhile.
  void Pause();
  void Resume();
  // Forgets the map and the cache, and asks every circuit afresh: the source has changed.
  void StartNewService();

  EngineState State() const { return state_; }
  // The map has once gone a whole cycle of the service without a page or subpage new to it: it
  // knows which pages the service carries.
  bool KnowsService() const { return serviceKnown_; }
  // Why the engine stopped, in French for the user; empty unless stopped.
  const std::string& StopReason() const { return stopReason_; }
  const ServiceMap& Map() const { return map_; }
  const PageCache& Cache() const { return cache_; }
  // Bytes the engine put on the bus, address bytes included.
  long long BusBytes() const { return bus_.BusBytes(); }

 private:
  static constexpr int kCircuits = kLastCircuit - kFirstCircuit + 1;

  struct Job {
    enum class Kind { kNone, kDiscover, kHarvest };
    Kind kind = Kind::kNone;
    int magazine = 0;         // discovered
    PageKey target;           // harvested, or found on a sweep and waited for
    bool anySubpage = false;  // harvested: any subpage of the target's page is kept
    Time started{};
    Time deadline{};  // harvested: when the page is given up
    std::optional<Time> found;
    Time nextLook{};
    Time lastLook{};  // the latest look, or the request before any
  };

  // The page a harvest circuit asks for next: when it is expected and when to give it up.
  struct Target {
    PageKey key;
    Time expected{};
    Time deadline{};
    bool anySubpage = false;
  };

  // Each returns false when the bus failed.
  bool Advance(int circuit, Time now);
  bool Discover(int circuit, Time now);
  bool Harvest(int circuit, Time now);
  bool KeepSweptPage(int circuit, Time now);
  // Takes note of a look at a circuit, and of the header it found if any.
  void NoteLook(Job& job, bool found, Time now);
  // Whether the page a harvest found has had all its rows, before the settle time is over.
  bool PageEnded(const Job& job) const;
  // Whether a transaction of this many bytes keeps the engine within its share of the bus.
  bool BusAllows(long long bytes, Time now);
  bool StartJob(int circuit, Time now);
  // Whether a page read whole belongs to the service the map describes; a header that confirms
  // another service starts a new map and cache first (with the setting on).
  bool KeepFromThisService(const ChapterImage& image, const PageSighting& sighting, Time now);
  void ForgetService(Time now);

  std::optional<Target> NextHarvest(Time now) const;
  // No page or subpage new to the map for a whole cycle of the service.
  bool MapSettled(Time now) const;
  // The discovery circuit harvests too while a settled map has pages not cached yet.
  bool DiscoveryMayHarvest(Time now) const;
  int NextMagazine();
  Time DwellOn(int magazine) const;
  Job& JobOf(int circuit) { return jobs_[circuit - kFirstCircuit]; }
  void ResetJobs(Time now);
  void StopForBus(Time now);

  ChapterBus bus_;
  Clock clock_;
  HarvestSettings settings_;
  EngineState state_ = EngineState::kRunning;
  std::string stopReason_;
  Time retryAt_{};
  // The chip did not answer a try while stopped.
  bool chipWasGone_ = false;
  std::array<Job, kCircuits> jobs_{};
  int nextMagazine_ = 1;
  ServiceMap map_;
  PageCache cache_;
  ServiceWatch service_;
  // When each page was last asked for by a harvest.
  std::map<PageKey, Time> lastAsked_;
  // The bus bytes spent before each step of the last second.
  std::deque<std::pair<Time, long long>> spent_;
  // A header is known to have come after this time.
  Time headerAfter_{};
  bool serviceKnown_ = false;
};

}  // namespace cache
