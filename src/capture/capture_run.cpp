#include "capture/capture_run.h"

#include <algorithm>
#include <cstdio>
#include <set>

namespace capture {

CaptureRun::CaptureRun(decoder::I2cDriver& driver, Clock clock, Wait wait, PageList pages,
                       bool subpages, bool keepVersions)
    : engine_(driver, clock),
      clock_(std::move(clock)),
      wait_(std::move(wait)),
      pages_(std::move(pages)),
      subpages_(subpages),
      keepVersions_(keepVersions) {}

void CaptureRun::Run(const RunLimits& limits, const std::function<bool()>& interrupted,
                     const std::function<void(const RunProgress&)>& progress) {
  started_ = clock_();
  Time now = started_;
  for (long long step = 0; !interrupted(); ++step) {
    const Time elapsed = now - started_;
    if (limits.length ? elapsed >= *limits.length : elapsed >= limits.longest) break;
    // Counting what is captured walks the map and the cache: a few times a second is enough.
    if (step % kStepsPerCheck == 0) {
      RunProgress current = Progress();
      current.length = limits.length;
      progress(current);
      if (!limits.length && Complete(current, limits, now)) break;
    }
    engine_.Step();
    if (keepVersions_) KeepNewVersions();
    wait_(now + kStep);
    now = clock_();
  }
  ended_ = now;
  RunProgress last = Progress();
  last.length = limits.length;
  progress(last);
}

bool CaptureRun::Complete(const RunProgress& progress, const RunLimits& limits, Time now) const {
  return now - engine_.Map().LastGrowth() >= limits.quiet && progress.expected > 0 &&
         progress.captured == progress.expected && Missing().empty();
}

void CaptureRun::KeepNewVersions() {
  // Only the cache's changed entries have a version past the one kept; the walk is cheap beside
  // the bus traffic of a step.
  for (const auto& [key, cached] : engine_.Cache().Pages()) {
    if (!Asked(key)) continue;
    int& kept = versionsKept_[key];
    if (kept == cached.version) continue;
    kept = cached.version;
    versions_.push_back({key, cached.image, cached.arrived});
  }
}

std::vector<cache::PageKey> CaptureRun::Kept() const {
  std::vector<cache::PageKey> kept;
  for (const auto& [key, cached] : engine_.Cache().Pages()) {
    if (!Asked(key)) continue;
    if (subpages_ || kept.empty() || kept.back().page != key.page) {
      kept.push_back(key);
    } else if (cached.lastReceived > engine_.Cache().Find(kept.back())->lastReceived) {
      kept.back() = key;
    }
  }
  return kept;
}

std::vector<CapturedVersion> CaptureRun::KeptVersions() const {
  const std::vector<cache::PageKey> kept = Kept();
  const std::set<cache::PageKey> keys(kept.begin(), kept.end());
  std::vector<CapturedVersion> versions;
  for (const CapturedVersion& version : versions_)
    if (keys.contains(version.key)) versions.push_back(version);
  return versions;
}

std::vector<std::string> CaptureRun::Missing() const {
  std::vector<std::string> missing;
  std::set<int> seen;
  int page = -1;
  bool pageCaptured = false;
  const auto closePage = [&] {
    if (page >= 0 && !subpages_ && !pageCaptured) missing.push_back(PageName(page));
  };
  for (const auto& [key, entry] : engine_.Map().Entries()) {
    if (!Asked(key)) continue;
    if (key.page != page) {
      closePage();
      page = key.page;
      pageCaptured = false;
      seen.insert(key.page);
    }
    const bool cached = engine_.Cache().Find(key) != nullptr;
    pageCaptured = pageCaptured || cached;
    if (subpages_ && !cached) {
      char subcode[8];
      std::snprintf(subcode, sizeof subcode, "/%04X", key.subcode & 0xFFFF);
      missing.push_back(PageName(key.page) + subcode);
    }
  }
  closePage();
  for (int named : pages_.Named())
    if (!seen.contains(named)) missing.push_back(PageName(named));
  return missing;
}

RunProgress CaptureRun::Progress() const {
  RunProgress progress;
  std::set<int> expected;
  std::set<int> captured;
  for (const auto& [key, entry] : engine_.Map().Entries())
    if (Asked(key)) expected.insert(key.page);
  for (int named : pages_.Named()) expected.insert(named);
  for (const auto& [key, cached] : engine_.Cache().Pages()) {
    if (!Asked(key)) continue;
    captured.insert(key.page);
    ++progress.subpages;
  }
  progress.expected = static_cast<int>(expected.size());
  progress.captured = static_cast<int>(captured.size());
  progress.elapsed = clock_() - started_;
  return progress;
}

}  // namespace capture
