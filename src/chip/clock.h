#pragma once

#include <chrono>

namespace chip {

// Where the emulated chip takes the time from: it catches up with its source on every bus access.
class Clock {
 public:
  virtual ~Clock() = default;
  // Time since some fixed origin; never goes back.
  virtual std::chrono::nanoseconds Now() const = 0;
};

class SteadyClock : public Clock {
 public:
  std::chrono::nanoseconds Now() const override {
    return std::chrono::steady_clock::now().time_since_epoch();
  }
};

// Time that moves only when told, for exact tests.
class ManualClock : public Clock {
 public:
  std::chrono::nanoseconds Now() const override { return now_; }
  void Advance(std::chrono::nanoseconds by) { now_ += by; }

 private:
  std::chrono::nanoseconds now_{};
};

}  // namespace chip
