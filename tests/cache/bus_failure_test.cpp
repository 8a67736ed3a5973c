// A chip that stops answering stops the engine with a reason; it resumes when the chip answers.
#include <gtest/gtest.h>

#include <string>

#include "chip/faulty_bus.h"
#include "engine_run.h"
#include "source/demo_service.h"
#include "support/bus_bit_counter.h"
#include "support/demo_service_on.h"
#include "support/fake_driver.h"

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
    testing::Values(Failure{"StartRefused",
                            [](support::FakeDriver& d) { d.startResult = bus::kBusUnavailable; }},
                    Failure{"AddressNotAcknowledged",
                            [](support::FakeDriver& d) {
                              d.addressResults[decoder::kDecoderWriteAddress] =
                                  bus::kNotAcknowledged;
                            }},
                    Failure{"TransferFailed",
                            [](support::FakeDriver& d) { d.transfersFail = true; }}),
    [](const testing::TestParamInfo<Failure>& param) { return param.param.name; });

TEST(BusFailureMidHarvest, TheEngineResumesWhenTheChipAnswersAgainAndFinishes) {
  EngineRun run(
      source::MakeDemoService([] { return std::chrono::system_clock::from_time_t(1727119964); }));
  ASSERT_TRUE(run.RunUntil([&] { return run.engine.Cache().Pages().size() >= 3; }, 120s));

  run.board.driver.SetStartFails(true);
  // The discovery circuit is looked at several times a second.
  ASSERT_TRUE(run.RunUntil([&] { return run.engine.State() == cache::EngineState::kStopped; }, 1s));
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

// Refused bytes cut the engine's transactions anywhere, also between moving the pointer to one of
// its chapters and moving it back. The user's commands read whatever chapter the pointer is on, so
// after every step it must be at chapter 0 again, unless the chip is not answering the engine
// (the step's last transaction failed) and the engine tries again at its very next step.
TEST(BusFailureMidTransaction, ThePointerIsBackAtChapterZeroBeforeTheUsersNextCommand) {
  chiptest::Board board(support::DemoServiceStill());
  chip::BusFaults faults;
  faults.nack = 0.01;
  chip::FaultyBus faulty(
      board.driver, faults, board.clock, [](std::chrono::nanoseconds) {}, 7);
  support::BusBitCounter counting(faulty);
  cache::HarvestEngine engine(counting, [&] { return board.clock.Now(); });
  // Columns 0-6 of row 0 are never written by the chip: a mark only chapter 0 carries.
  board.WriteRegisters({decoder::reg::kActiveChapter, 0, 0, 0, 'U', 'S', 'E', 'R'});
  const auto userSeesChapterZero = [&] {
    const chiptest::Page page = board.Capture();
    return std::string(page.begin(), page.begin() + 4) == "USER";
  };

  int stepsLeftOff = 0;
  bool leftOff = false;
  for (auto t = 0ms; t < 120s; t += kStepInterval) {
    const long long bitsBefore = counting.Bits();
    engine.Step();
    if (leftOff) {
      ASSERT_GT(counting.Bits(), bitsBefore) << "no new try at " << t.count() << " ms";
    }
    leftOff = !userSeesChapterZero();
    if (leftOff) {
      ++stepsLeftOff;
      ASSERT_TRUE(faulty.LastTransactionFailed()) << "at " << t.count() << " ms";
    }
    board.clock.Advance(kStepInterval);
  }
  EXPECT_GT(faulty.counters().nackedBytes + faulty.counters().nackedAddresses, 50);
  EXPECT_GT(stepsLeftOff, 0) << "no cut left the pointer off: the test shows nothing";
  EXPECT_GT(engine.Cache().Pages().size(), 3u);
}

}  // namespace
