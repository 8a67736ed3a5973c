#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <vector>

#include "cache/harvest_engine.h"
#include "capture/page_list.h"

namespace capture {

using cache::Time;

// One version of a page or subpage as it arrived, kept with --changes.
struct CapturedVersion {
  cache::PageKey key;
  cache::ChapterImage image;
  Time arrived{};
};

// When a run ends: after `length` when given; otherwise once everything the service map found
// is captured and the map has not grown for `quiet`, or at `longest` at the latest.
struct RunLimits {
  std::optional<Time> length;
  Time quiet{};
  Time longest{};
};

struct RunProgress {
  int expected = 0;  // pages of the map that are asked for, pages named but unseen included
  int captured = 0;  // of those, the ones captured
  int subpages = 0;  // subpages cached among the pages asked for
  Time elapsed{};
  std::optional<Time> length;
};

// The harvest engine driven for a capture: it steps the engine every `step` of the clock,
// `wait` bringing the clock there (a manual clock is moved on, a real one slept on), and keeps
// every changed version when asked.
class CaptureRun {
 public:
  using Clock = std::function<Time()>;
  using Wait = std::function<void(Time until)>;

  static constexpr std::chrono::milliseconds kStep{20};
  static constexpr int kStepsPerCheck = 10;

  CaptureRun(decoder::I2cDriver& driver, Clock clock, Wait wait, PageList pages, bool subpages,
             bool keepVersions);

  // Until the limits say, or until interrupted returns true (checked at every step). progress
  // is called a few times a second of the clock and at the end; it decides itself
  // how often to show anything.
  void Run(const RunLimits& limits, const std::function<bool()>& interrupted,
           const std::function<void(const RunProgress&)>& progress);

  const cache::HarvestEngine& Engine() const { return engine_; }
  Time Started() const { return started_; }
  Time Ended() const { return ended_; }
  // The cached pages and subpages the capture keeps: those asked for, every subpage with
  // --subpages, else the subpage of each page that came last.
  std::vector<cache::PageKey> Kept() const;
  // Every version of the kept pages in order of arrival, with --changes; empty otherwise.
  std::vector<CapturedVersion> KeptVersions() const;
  // What was asked for and never captured, for the user: "102", "102/0003".
  std::vector<std::string> Missing() const;
  RunProgress Progress() const;

 private:
  bool Asked(const cache::PageKey& key) const { return pages_.Contains(key.page); }
  bool Complete(const RunProgress& progress, const RunLimits& limits, Time now) const;
  void KeepNewVersions();

  cache::HarvestEngine engine_;
  Clock clock_;
  Wait wait_;
  PageList pages_;
  bool subpages_;
  bool keepVersions_;
  Time started_{};
  Time ended_{};
  std::map<cache::PageKey, int> versionsKept_;
  std::vector<CapturedVersion> versions_;
};

}  // namespace capture
