#pragma once

#include <chrono>
#include <functional>

namespace source {

// The time of day a service writes into its headers; tests give a fixed one.
using WallClock = std::function<std::chrono::system_clock::time_point()>;

inline std::chrono::system_clock::time_point SystemTime() {
  return std::chrono::system_clock::now();
}

}  // namespace source
