#pragma once

#include <chrono>
#include <functional>
#include <memory>

#include "cache/harvest_engine.h"
#include "support/board.h"

namespace cachetest {

using namespace std::chrono_literals;

// The pace a window timer would give the engine.
inline constexpr std::chrono::milliseconds kStepInterval{20};

// A board on a manual clock with the engine on its bus, as the program would run it beside the
// user's own commands.
struct EngineRun {
  explicit EngineRun(std::unique_ptr<source::PacketSource> source,
                     cache::HarvestSettings settings = {});

  // One step, then the clock moves on by kStepInterval.
  void Step();
  // Steps until done says so or the time limit passes; true when done.
  bool RunUntil(const std::function<bool()>& done, std::chrono::nanoseconds limit);

  chiptest::Board board;
  cache::HarvestEngine engine;
};

}  // namespace cachetest
