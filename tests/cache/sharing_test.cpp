// The engine beside the user: circuit 0 and chapter 0 behave as if it were not there, and it
// can be paused.
#include <gtest/gtest.h>

#include "engine_run.h"
#include "support/demo_service_on.h"
#include "support/fake_driver.h"

namespace {

using cachetest::EngineRun;
using cachetest::kStepInterval;
using namespace std::chrono_literals;

// Two boards on the same service and the same time, the user's commands on both, the engine on
// one: what the user reads must be the same byte for byte.
TEST(SharedChip, TheUsersPageAndStatusAreTheSameWithTheEngineRunning) {
  EngineRun withEngine(support::DemoServiceStill());
  chiptest::Board alone(support::DemoServiceStill());
  struct Command {
    std::chrono::seconds at;
    int page;
    int subcode;  // 0: any subpage
  };
  const Command commands[] = {{0s, 101, 0}, {20s, 102, 2}, {40s, 500, 0}, {60s, 102, 0}};
  int next = 0;
  for (auto t = 0ms; t < 80s; t += kStepInterval) {
    for (chiptest::Board* board : {&withEngine.board, &alone}) {
      if (next < 4 && t == commands[next].at) {
        if (commands[next].subcode != 0)
          board->decoder.RequestSubpage(commands[next].page, commands[next].subcode);
        else
          board->decoder.RequestPage(commands[next].page);
        ASSERT_FALSE(board->decoder.LastCommandFailed());
      }
    }
    if (next < 4 && t == commands[next].at) ++next;
    withEngine.Step();
    alone.clock.Advance(kStepInterval);
    if (t % 500ms != 0ms) continue;
    SCOPED_TRACE(testing::Message() << "at " << t.count() << " ms");
    ASSERT_EQ(withEngine.board.decoder.PageArrived(), alone.decoder.PageArrived());
    ASSERT_EQ(withEngine.board.Capture(), alone.Capture());
    ASSERT_EQ(withEngine.board.StatusRow(0), alone.StatusRow(0));
  }
  EXPECT_GT(withEngine.engine.Cache().Pages().size(), 5u);
}

TEST(SharedChip, PausedTheEngineLeavesTheBusAloneAndResumingAsksForItsPagesAgain) {
  support::FakeDriver driver;
  cache::Time now{};
  cache::HarvestEngine engine(driver, [&] { return now; });
  for (int i = 0; i < 10; ++i, now += kStepInterval) engine.Step();
  ASSERT_GT(driver.transactions(), 0);

  engine.Pause();
  EXPECT_EQ(engine.State(), cache::EngineState::kPaused);
  const int before = driver.transactions();
  for (int i = 0; i < 100; ++i, now += kStepInterval) engine.Step();
  EXPECT_EQ(driver.transactions(), before);

  engine.Resume();
  driver.transcript.clear();
  for (int i = 0; i < 3; ++i) engine.Step();
  // Each circuit's request again, R2 naming circuits 1, 2 and 3.
  std::string sent;
  for (const auto& line : driver.transcript) sent += line + "\n";
  for (const char* r2 : {"I2C_Send 9: 02 10", "I2C_Send 9: 02 20", "I2C_Send 9: 02 30"})
    EXPECT_NE(sent.find(r2), std::string::npos) << sent;
}

TEST(SharedChip, APausedEngineMissesNothingOnceResumed) {
  EngineRun run(support::DemoServiceStill());
  run.RunUntil([] { return false; }, 10s);
  run.engine.Pause();
  const auto mapSize = run.engine.Map().Entries().size();
  const auto bytes = run.engine.BusBytes();
  run.RunUntil([] { return false; }, 60s);
  EXPECT_EQ(run.engine.Map().Entries().size(), mapSize);
  EXPECT_EQ(run.engine.BusBytes(), bytes);

  run.engine.Resume();
  EXPECT_TRUE(run.RunUntil(
      [&] {
        const auto& map = run.engine.Map().Entries();
        return map.size() > mapSize && run.engine.Cache().Pages().size() == map.size();
      },
      240s));
}

}  // namespace
