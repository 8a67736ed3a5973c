#include "engine_run.h"

namespace cachetest {

EngineRun::EngineRun(std::unique_ptr<source::PacketSource> source, cache::HarvestSettings settings)
    : board(std::move(source)),
      engine(
          board.driver, [this] { return board.clock.Now(); }, settings) {}

void EngineRun::Step() {
  engine.Step();
  board.clock.Advance(kStepInterval);
}

bool EngineRun::RunUntil(const std::function<bool()>& done, std::chrono::nanoseconds limit) {
  const auto end = board.clock.Now() + limit;
  while (board.clock.Now() < end) {
    if (done()) return true;
    Step();
  }
  return done();
}

}  // namespace cachetest
