#pragma once

#include <chrono>
#include <string>

#include "cache/service_map.h"

namespace capture {

// Ties the capture's clock (emulated or steady) to the calendar: the clock's `clockAt` was the
// calendar's `wallAt`.
struct TimeBase {
  cache::Time clockAt{};
  std::chrono::system_clock::time_point wallAt{};

  std::chrono::system_clock::time_point WallOf(cache::Time t) const {
    return wallAt + std::chrono::duration_cast<std::chrono::system_clock::duration>(t - clockAt);
  }
};

// 20261215T203412, in UTC: for file and folder names.
std::string NameStamp(std::chrono::system_clock::time_point when);
// 2026-12-15T20:34:12.250Z
std::string IsoTime(std::chrono::system_clock::time_point when);

}  // namespace capture
