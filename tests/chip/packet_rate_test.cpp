// The emulated chip receives no more than a broadcast's lines carry, whatever its source claims.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "chip/clock.h"
#include "chip/emulated_driver.h"
#include "source/demo_service.h"
#include "source/open_source.h"
#include "support/recorded_data_test.h"
#include "teletext/t42_packet.h"

namespace {

using std::chrono::milliseconds;
using std::chrono::nanoseconds;
using std::chrono::seconds;

// Teletext lines 6-22 and 318-335 of a 625-line signal, 25 frames a second.
constexpr long long kLinePacketsPerSecond = 35 * 25;

// A source claiming evenly spaced packets at any rate, which counts the packets taken from it.
class ClaimingSource : public source::PacketSource {
 public:
  ClaimingSource(long long perSecond, long long& taken) : perSecond_(perSecond), taken_(taken) {}

  teletext::Packet Next() override {
    teletext::Packet packet = teletext::MakeRow(1, 1, "trop de paquets");
    packet.at = nanoseconds(seconds(1)) * taken_ / perSecond_;
    ++taken_;
    return packet;
  }
  nanoseconds CycleLength() const override { return milliseconds(40); }
  std::string Description() const override { return "débit revendiqué"; }

 private:
  long long perSecond_;
  long long& taken_;
};

// The number after label in the driver's information text.
long long Counter(chip::EmulatedDriver& driver, const std::string& label) {
  const std::string info = driver.I2C_Info();
  const std::size_t at = info.find(label);
  EXPECT_NE(at, std::string::npos) << label << " in\n" << info;
  return at == std::string::npos ? -1 : std::stoll(info.substr(at + label.size()));
}
long long Received(chip::EmulatedDriver& driver) {
  return Counter(driver, "Paquets reçus : ");
}
long long Ignored(chip::EmulatedDriver& driver) {
  return Counter(driver, "Paquets ignorés (débit impossible) : ");
}

// Once its lines are full, a second of clock brings the chip one second of lines at most; a
// catch-up looks at a bounded number of packets, however many are claimed.
TEST(PacketRate, AClaimBeyondTheLinesIsCutToThemAndCounted) {
  struct Case {
    long long claimed;  // packets a second
    long long leastReceived;
  };
  // Just over the lines, the chip still fills them; far over, the source is made to wait.
  for (const Case c : {Case{2000, kLinePacketsPerSecond - 1}, Case{15000000, 0}}) {
    SCOPED_TRACE(c.claimed);
    long long taken = 0;
    chip::ManualClock clock;
    chip::EmulatedDriver driver(std::make_unique<ClaimingSource>(c.claimed, taken), clock);
    clock.Advance(seconds(1));
    const long long receivedBefore = Received(driver);
    const long long takenBefore = taken;
    clock.Advance(seconds(1));
    const long long received = Received(driver) - receivedBefore;
    EXPECT_LE(received, kLinePacketsPerSecond);
    EXPECT_GE(received, c.leastReceived);
    EXPECT_LT(taken - takenBefore, 100000);
    EXPECT_GT(Ignored(driver), 0);
  }
}

// Ignored packets of a source over two minutes of clock, caught up with ten times a second.
long long IgnoredOverTwoMinutes(std::unique_ptr<source::PacketSource> source) {
  chip::ManualClock clock;
  chip::EmulatedDriver driver(std::move(source), clock);
  for (int step = 0; step < 1200; ++step) {
    clock.Advance(milliseconds(100));
    driver.I2C_Init();
  }
  EXPECT_GT(Received(driver), 0);
  return Ignored(driver);
}

TEST(PacketRate, TheDemoServiceLosesNothing) {
  EXPECT_EQ(IgnoredOverTwoMinutes(source::MakeDemoService()), 0);
}

class RecordedPacketRate : public support::RecordedDataTest {};

TEST_F(RecordedPacketRate, TheRecordingsLoseNothing) {
  for (const char* file : {"ts/tsduck-test-012-arte-fr.ts", "t42/arte-tnt-fr.t42"}) {
    source::OpenedSource opened = source::OpenSource(DataDir() / file);
    ASSERT_TRUE(opened.source) << opened.error;
    EXPECT_EQ(IgnoredOverTwoMinutes(std::move(opened.source)), 0) << file;
  }
}

}  // namespace
