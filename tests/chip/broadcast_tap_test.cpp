// The full page decoder beside the emulated board: fed what the chip receives, as it receives it.
#include "chip/broadcast_tap.h"

#include <gtest/gtest.h>

#include <sstream>

#include "chip/board_factory.h"
#include "support/board.h"
#include "teletext/t42_packet.h"

namespace {

using std::chrono::milliseconds;
using std::chrono::seconds;

std::unique_ptr<source::PacketSource> Service(const char* name, const char* row) {
  return chiptest::Loop({teletext::MakeHeader({.magazine = 1}, name), teletext::MakeRow(1, 1, row),
                         teletext::MakeHeader({.magazine = 1, .page = 0x01}, name)},
                        milliseconds(20));
}

std::string Row1(const broadcast::PageDecoder& decoder, int page) {
  const broadcast::Transmission* latest = decoder.Cache().Latest({page, 0});
  if (!latest) return "none";
  std::string row;
  for (int column = 0; column < 5; ++column)
    row += static_cast<char>(latest->rows[1][column] & 0x7F);
  return row;
}

// Counts what it hears, so that the packets can be compared with the chip's own.
struct CountingReceiver : chip::PacketReceiver {
  long long packets = 0;
  int services = 0;
  void Receive(const teletext::Packet&) override { ++packets; }
  void NewService() override { ++services; }
};

TEST(BroadcastTap, HearsAWarmBoardsPastThenItsPacketsAsTheyComeAndEachNewService) {
  chip::ManualClock clock;
  chip::BroadcastTap tap;
  chip::BoardShape shape = chip::StartingAs(chip::BoardStart::kWarm);
  shape.receiver = &tap;
  const chip::BuiltBoard built =
      chip::BuildBoardOn(Service("PREMIERE", "avant"), "test", shape, clock);
  ASSERT_NE(built.board, nullptr);
  EXPECT_EQ(Row1(tap.Decoder(), 0x100), "avant") << "the warm-up's transmissions are heard";

  chip::EmulatedDriver& driver = *built.board->Emulated();
  driver.ChangeSource(Service("DEUXIEME", "apres"));
  EXPECT_EQ(Row1(tap.Decoder(), 0x100), "none") << "a new service starts empty";
  clock.Advance(seconds(1));
  EXPECT_EQ(Row1(tap.Decoder(), 0x100), "none") << "nothing is heard before a bus access";
  driver.I2C_Init();
  EXPECT_EQ(Row1(tap.Decoder(), 0x100), "apres");
}

TEST(BroadcastTap, HearsOnlyThePacketsTheLinesCarried) {
  // Packets 0.1 ms apart are more than a signal's lines carry: the chip skips some, and so does
  // the receiver; 20 ms apart, it hears every one.
  struct Case {
    std::chrono::microseconds spacing;
    bool everyPacket;
  };
  for (const Case& c :
       {Case{milliseconds(20), true}, Case{std::chrono::microseconds(100), false}}) {
    chip::ManualClock clock;
    CountingReceiver heard;
    chip::EmulatedDriver driver(chiptest::Loop({teletext::MakeRow(1, 1, "x")}, c.spacing), clock,
                                chip::BoardStart::kCold, &heard);
    clock.Advance(seconds(10));
    driver.I2C_Init();
    const long long sent = seconds(10) / c.spacing;
    if (c.everyPacket)
      EXPECT_NEAR(heard.packets, sent, 1);
    else
      EXPECT_LT(heard.packets, sent / 2) << "far fewer than the file claims";
    EXPECT_EQ(heard.services, 0);
    driver.ChangeSource(nullptr);
    EXPECT_EQ(heard.services, 1);
  }
}

}  // namespace
