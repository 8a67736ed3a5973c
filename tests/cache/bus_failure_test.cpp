// A chip that stops answering stops the engine with a reason; it resumes when the chip answers.
#include <gtest/gtest.h>

#include "engine_run.h"
#include "support/fake_driver.h"
#include "teletext/demo_service.h"

namespace {

using cachetest::EngineRun;
using cachetest::kStepInterval;
using namespace std::chrono_literals;

struct Failure {
  const char* name;
  void (*apply)(support::FakeDriver&);
};

class BusFailure : public testing::TestWithParam<Failure> {};

TEST_P(BusFailure, StopsTheEngineWithAReasonAndTriesAgainNowAndThen) {
  support::FakeDriver driver;
  GetParam().apply(driver);
  cache::Time now{};
  cache::HarvestEngine engine(driver, [&] { return now; });
  engine.Step();
  EXPECT_EQ(engine.State(), cache::EngineState::kStopped);
  EXPECT_NE(engine.StopReason().find("décodeur ne répond plus"), std::string::npos);

  // One try a second: ten seconds of steps at the window's pace.
  const int before = driver.transactions();
  for (auto t = 0ms; t < 10s; t += kStepInterval, now += kStepInterval) engine.Step();
  EXPECT_LE(driver.transactions() - before, 11);
  EXPECT_EQ(engine.State(), cache::EngineState::kStopped);
}

INSTANTIATE_TEST_SUITE_P(
    Failures, BusFailure,
    testing::Values(
        Failure{"StartRefused",
                [](support::FakeDriver& d) { d.startResult = decoder::kBusUnavailable; }},
        Failure{"AddressNotAcknowledged",
                [](support::FakeDriver& d) {
                  d.addressResults[decoder::kDecoderWriteAddress] = decoder::kNotAcknowledged;
                }},
        Failure{"TransferFailed", [](support::FakeDriver& d) { d.transfersFail = true; }}),
    [](const testing::TestParamInfo<Failure>& param) { return param.param.name; });

TEST(BusFailureMidHarvest, TheEngineResumesWhenTheChipAnswersAgainAndFinishes) {
  EngineRun run(
      teletext::MakeDemoService([] { return std::chrono::system_clock::from_time_t(1727119964); }));
  ASSERT_TRUE(run.RunUntil([&] { return run.engine.Cache().Pages().size() >= 3; }, 120s));

  run.board.driver.SetStartFails(true);
  run.Step();
  EXPECT_EQ(run.engine.State(), cache::EngineState::kStopped);
  EXPECT_FALSE(run.engine.StopReason().empty());
  const auto cached = run.engine.Cache().Pages().size();
  run.RunUntil([] { return false; }, 30s);
  EXPECT_EQ(run.engine.State(), cache::EngineState::kStopped);
  EXPECT_EQ(run.engine.Cache().Pages().size(), cached);

  run.board.driver.SetStartFails(false);
  ASSERT_TRUE(run.RunUntil([&] { return run.engine.State() == cache::EngineState::kRunning; }, 2s));
  EXPECT_TRUE(run.engine.StopReason().empty());
  EXPECT_TRUE(run.RunUntil(
      [&] {
        const auto& map = run.engine.Map().Entries();
        return map.size() >= 8 && run.engine.Cache().Pages().size() == map.size();
      },
      300s));
}

}  // namespace
