// The emulated bus misbehaving: each fault does what it says, is counted, and ends its
// transaction as an adapter would; without faults the bus is untouched.
#include "chip/faulty_bus.h"

#include <gtest/gtest.h>

#include <bit>
#include <sstream>

#include "bus/tracing_driver.h"
#include "decoder/registers.h"
#include "support/board.h"
#include "teletext/t42_packet.h"

namespace {

using chiptest::Board;
using std::chrono::milliseconds;
using std::chrono::seconds;

std::unique_ptr<source::PacketSource> SmallService() {
  teletext::HeaderFields fields;
  return chiptest::Loop(
      {teletext::MakeHeader(fields, "PETIT SERVICE"), teletext::MakeRow(1, 1, "une ligne")},
      milliseconds(20));
}

chip::BusFaults Faults(std::string_view list) {
  const chip::ParsedBusFaults parsed = chip::ParseBusFaults(list);
  EXPECT_TRUE(parsed.faults) << list << ": " << parsed.error;
  return parsed.faults.value_or(chip::BusFaults{});
}

// A board probed and initialised on a clean bus, then reached through a faulty one. Clock
// stretches move the board's clock and are added up.
struct FaultyBoard {
  explicit FaultyBoard(std::string_view faults, std::uint32_t seed = 1)
      : bus(
            board.driver, Faults(faults), board.clock,
            [this](std::chrono::nanoseconds d) {
              waited += d;
              board.clock.Advance(d);
            },
            seed) {}

  Board board{SmallService()};
  std::chrono::nanoseconds waited{};
  chip::FaultyBus bus;
  page::PageState state;
  decoder::Decoder decoder{bus, state};
};

struct FaultCase {
  std::string_view name;
  std::string_view faults;
  int startResult;
  long long chip::FaultCounters::*counter;
  std::string_view infoPart;
  milliseconds leastWait;
  milliseconds mostWait;
};

void PrintTo(const FaultCase& c, std::ostream* os) {
  *os << c.faults;
}

class EachFault : public testing::TestWithParam<FaultCase> {};

TEST_P(EachFault, FailsTheCaptureItHitsAndIsCounted) {
  const FaultCase& c = GetParam();
  FaultyBoard rig(c.faults);
  rig.state.PageBuffer.fill(0x41);
  EXPECT_EQ(rig.bus.I2C_Start(), c.startResult);
  EXPECT_EQ(rig.bus.I2C_Address(decoder::kDecoderWriteAddress), bus::kNotAcknowledged);
  rig.bus.I2C_Stop();
  EXPECT_TRUE(rig.bus.LastTransactionFailed());

  EXPECT_FALSE(rig.decoder.CapturePage());
  EXPECT_TRUE(rig.decoder.LastCommandFailed());
  EXPECT_EQ(rig.state.PageBuffer[0], 0x41);
  EXPECT_EQ(rig.state.PageBuffer[959], 0x41);
  EXPECT_GE(rig.bus.counters().*c.counter, 1);
  EXPECT_GE(rig.waited, c.leastWait);
  EXPECT_LE(rig.waited, c.mostWait);
  const std::string info = rig.bus.I2C_Info();
  EXPECT_NE(info.find("Pannes simulées : " + std::string(c.faults)), std::string::npos) << info;
  EXPECT_NE(info.find(c.infoPart), std::string::npos) << info;

  // The clean bus behind still answers: the fault was the bus's, not the chip's.
  EXPECT_TRUE(rig.board.decoder.CapturePage());
  EXPECT_FALSE(rig.board.driver.LastTransactionFailed());
}

using C = chip::FaultCounters;
INSTANTIATE_TEST_SUITE_P(
    FaultyBus, EachFault,
    testing::Values(
        FaultCase{"Nack", "nack=1", 0, &C::nackedAddresses, "2 adresses refusées", {}, {}},
        FaultCase{"Busy",
                  "busy=1",
                  bus::kBusInUse,
                  &C::busyStarts,
                  "2 démarrages refusés (bus occupé)",
                  {},
                  {}},
        // Unplugged from the start: the adapter opens the bus, nobody answers on it.
        FaultCase{"Unplugged",
                  "unplug=0+10",
                  0,
                  &C::unpluggedTransactions,
                  "2 transactions sans réponse (carte débranchée)",
                  {},
                  {}},
        // The adapter gives up after its timeout each time: never longer.
        FaultCase{"StretchPastTheTimeout", "stretch=5000", 0, &C::timeouts, "2 délais dépassés",
                  seconds(2), seconds(2)}),
    [](const testing::TestParamInfo<FaultCase>& param) { return std::string(param.param.name); });

TEST(FaultyBus, WithoutFaultsEveryCallPassesThroughUnchanged) {
  Board plain(SmallService());
  FaultyBoard faulty("nack=0");
  std::ostringstream plainLog;
  std::ostringstream faultyLog;
  bus::TracingDriver plainTrace(plain.driver, plainLog);
  bus::TracingDriver faultyTrace(faulty.bus, faultyLog);
  page::PageState plainState;
  decoder::Decoder plainDecoder(plainTrace, plainState);
  decoder::Decoder faultyDecoder(faultyTrace, faulty.state);
  for (int page : {100, 555}) {
    for (decoder::Decoder* d : {&plainDecoder, &faultyDecoder}) {
      d->RequestPage(page);
      EXPECT_TRUE(d->CapturePage());
      d->PageArrived();
      d->OptionTele(true, true, false);
      d->SendPage();
      EXPECT_FALSE(d->LastCommandFailed());
    }
  }
  EXPECT_EQ(faultyLog.str(), plainLog.str());
}

TEST(FaultyBus, NackedByteAndAllAfterItNeverReachTheChip) {
  FaultyBoard rig("nack=0.01", 7);
  rig.board.decoder.SetDecoderStopped(true);
  rig.board.state.PageBuffer.fill('-');
  rig.board.decoder.SendPage();
  for (std::size_t i = 0; i < page::kPageBytes; ++i)
    rig.state.PageBuffer[i] = static_cast<std::uint8_t>('A' + i % 26);
  rig.decoder.SendPage();  // 960 bytes: one of them is as good as sure to be refused
  ASSERT_TRUE(rig.decoder.LastCommandFailed());
  ASSERT_EQ(rig.bus.counters().nackedBytes, 1);

  const chiptest::Page memory = rig.board.Capture();
  const auto firstKept = std::mismatch(memory.begin(), memory.end(), rig.state.PageBuffer.begin());
  EXPECT_NE(firstKept.first, memory.begin());
  EXPECT_TRUE(std::all_of(firstKept.first, memory.end(), [](std::uint8_t b) { return b == '-'; }));
}

TEST(FaultyBus, CorruptedBytesDifferByOneBitAndGoUnnoticed) {
  FaultyBoard rig("corrupt=1");
  const chiptest::Page clean = rig.board.Capture();
  ASSERT_TRUE(rig.decoder.CapturePage());
  EXPECT_FALSE(rig.decoder.LastCommandFailed());
  for (std::size_t i = 0; i < page::kPageBytes; ++i)
    ASSERT_EQ(std::popcount(static_cast<unsigned>(clean[i] ^ rig.state.PageBuffer[i])), 1) << i;
  EXPECT_EQ(rig.bus.counters().corruptedBytes, 960);
}

TEST(FaultyBus, UnpluggedBoardAnswersAgainWhenItsTimeIsOverAndGoesAgain) {
  FaultyBoard rig("unplug=20+10");
  struct Moment {
    milliseconds at;
    bool answers;
  };
  for (const Moment m : {Moment{milliseconds(0), true}, Moment{milliseconds(19'999), true},
                         Moment{milliseconds(20'000), false}, Moment{milliseconds(29'999), false},
                         Moment{milliseconds(30'000), true}, Moment{milliseconds(50'500), false},
                         Moment{milliseconds(60'000), true}}) {
    rig.board.At(m.at);
    EXPECT_EQ(rig.decoder.CapturePage(), m.answers) << m.at.count();
    EXPECT_EQ(rig.decoder.PageArrived(), m.answers) << m.at.count();
  }
  EXPECT_EQ(rig.bus.counters().unpluggedTransactions, 6);
}

TEST(FaultyBus, StretchedTransactionIsSlowedWithinItsBoundAndGoesThrough) {
  FaultyBoard rig("stretch=200");
  ASSERT_TRUE(rig.decoder.CapturePage());
  EXPECT_GE(rig.waited, milliseconds(100));
  EXPECT_LE(rig.waited, milliseconds(200));
  EXPECT_EQ(rig.bus.counters().stretchedTransactions, 1);
  EXPECT_EQ(rig.bus.counters().timeouts, 0);
}

TEST(FaultyBus, SameSeedReplaysTheSameRun) {
  auto run = [](std::uint32_t seed) {
    FaultyBoard rig("nack=0.05,busy=0.2,corrupt=0.01", seed);
    std::string pages;
    for (int i = 0; i < 40; ++i) {
      rig.board.At(rig.board.clock.Now() + milliseconds(300));
      pages += rig.decoder.CapturePage() ? "+" : "-";
      pages.append(rig.state.PageBuffer.begin(), rig.state.PageBuffer.begin() + 960);
    }
    return pages + rig.bus.I2C_Info();
  };
  EXPECT_EQ(run(3), run(3));
  EXPECT_NE(run(3), run(4));
}

// Whatever the program does on a bus that fails, nothing is harmed. Runs under the sanitizers
// in CI.
TEST(FaultyBus, RandomCallSequencesOnAFaultyBusNeverHurt) {
  FaultyBoard rig("nack=0.02,busy=0.1,corrupt=0.01,unplug=3+1,stretch=1500", 11);
  std::mt19937 random(5);
  std::vector<std::uint8_t> buffer(1200);
  auto pick = [&random](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
  for (int call = 0; call < 5000; ++call) {
    const int count = pick(1200);
    switch (pick(6)) {
      case 0:
        rig.bus.I2C_Start();
        break;
      case 1:
        rig.bus.I2C_Address(0x22 + pick(2));
        break;
      case 2:
        rig.bus.I2C_Send(count - pick(3), buffer.data());
        break;
      case 3:
        rig.bus.I2C_Read(count - pick(3), buffer.data());
        break;
      case 4:
        rig.bus.I2C_Stop();
        break;
      default:
        rig.board.At(rig.board.clock.Now() + milliseconds(pick(300)));
        break;
    }
  }
  rig.bus.I2C_Stop();
  EXPECT_TRUE(rig.board.decoder.CapturePage());
}

}  // namespace
