// The chip as a bus device: addresses, register and memory access, misuse.
#include <gtest/gtest.h>

#include <random>

#include "decoder/decoder_commands.h"
#include "decoder/registers.h"
#include "support/board.h"
#include "teletext/t42_packet.h"

namespace {

using chiptest::Board;
using std::chrono::milliseconds;

std::unique_ptr<source::PacketSource> SmallService() {
  return chiptest::Loop({teletext::MakeHeader({.magazine = 1}, "PETIT SERVICE"),
                         teletext::MakeRow(1, 1, "une ligne")},
                        milliseconds(20));
}

TEST(Bus, OnlyTheDecodersTwoAddressesAreAcknowledged) {
  Board board(SmallService());
  for (int address = 0; address < 256; ++address) {
    board.driver.I2C_Start();
    const bool acknowledged = board.driver.I2C_Address(address) == 0;
    board.driver.I2C_Stop();
    EXPECT_EQ(acknowledged, address == 0x22 || address == 0x23) << address;
  }
  board.driver.I2C_Start();
  EXPECT_NE(board.driver.I2C_Address(-1), 0);
  EXPECT_NE(board.driver.I2C_Address(0x122), 0);
  board.driver.I2C_Stop();
}

TEST(Bus, FailingStartLooksLikeABoardWithoutDecoder) {
  Board board(SmallService());
  board.driver.SetStartFails(true);
  page::PageState state;
  decoder::Decoder program(board.driver, state);
  EXPECT_FALSE(program.ProbeDecoder());
  EXPECT_FALSE(program.CapturePage());
  program.RequestPage(555);
  program.SetDecoderStopped(true);  // addresses the decoder whatever I2C_Start said
  board.driver.SetStartFails(false);
  const chiptest::Page page = board.Capture();
  EXPECT_EQ(chiptest::Row(page, 0).substr(0, 7), std::string(7, ' '));
  EXPECT_NE(board.driver.I2C_Info().find("Acquisition : en marche"), std::string::npos);
}

// Every command the program sends goes through whole on the chip, and none does when the start
// is refused.
TEST(Bus, EveryCommandGoesThroughWholeUnlessTheStartIsRefused) {
  for (const decodertest::Command& command : decodertest::kCommands) {
    for (const bool startFails : {false, true}) {
      Board board(SmallService());
      board.driver.SetStartFails(startFails);
      board.decoder.ProbeDecoder();  // InitialiseDecoder goes on in the probe's transaction
      command.run(board.decoder);
      EXPECT_EQ(board.decoder.LastCommandFailed(), startFails) << command.name;
      EXPECT_EQ(board.driver.LastTransactionFailed(), startFails) << command.name;
    }
  }
}

TEST(Bus, PageSentIntoMemoryReadsBackWhileAcquisitionIsStopped) {
  Board board(SmallService());
  board.decoder.SetDecoderStopped(true);
  for (std::size_t i = 0; i < page::kPageBytes; ++i)
    board.state.PageBuffer[i] = static_cast<std::uint8_t>(i * 7 + i / 40);
  const auto sent = board.state.PageBuffer;
  board.decoder.SendPage();
  board.At(milliseconds(5000));
  board.state.PageBuffer.fill(0);
  ASSERT_TRUE(board.decoder.CapturePage());
  EXPECT_TRUE(
      std::equal(sent.begin(), sent.begin() + page::kPageBytes, board.state.PageBuffer.begin()));
}

TEST(Bus, MemoryPointerRunsThroughRowTwentyFiveAndBackToRowZero) {
  Board board(SmallService());
  std::vector<std::uint8_t> bytes(1080);
  board.driver.I2C_Start();
  board.driver.I2C_Address(decoder::kDecoderWriteAddress);
  const std::uint8_t pointer[] = {decoder::reg::kActiveChapter, 0, 0, 0};
  board.driver.I2C_Send(4, pointer);
  board.driver.I2C_Address(decoder::kDecoderReadAddress);
  board.driver.I2C_Read(static_cast<int>(bytes.size()), bytes.data());
  board.driver.I2C_Stop();
  EXPECT_TRUE(std::equal(bytes.begin(), bytes.begin() + 40, bytes.begin() + 1040));
  // Row 25 has 24 bytes; the rest of that row is no memory and reads as an idle bus.
  EXPECT_EQ(bytes[1023], ' ');
  EXPECT_EQ(bytes[1024], 0xFF);
}

TEST(Bus, ClearMemoryBitFillsTheChapterWithSpaces) {
  Board board(SmallService());
  board.decoder.RequestPage(100);
  board.At(milliseconds(100));
  ASSERT_EQ(chiptest::Row(board.Capture(), 1).substr(0, 9), "une ligne");
  board.decoder.SetDecoderStopped(true);
  board.WriteRegisters({decoder::reg::kActiveChapter, decoder::kClearChapter});
  const chiptest::Page page = board.Capture();
  EXPECT_TRUE(std::all_of(page.begin(), page.end(), [](std::uint8_t b) { return b == ' '; }));
}

TEST(Bus, DeviceUsedOutOfOrderAnswersAsAnIdleBusUntilTheNextStart) {
  Board board(SmallService());
  std::uint8_t byte = 0;
  board.driver.I2C_Read(1, &byte);  // no start, no address
  EXPECT_EQ(byte, 0xFF);
  board.driver.I2C_Start();
  board.driver.I2C_Address(decoder::kDecoderReadAddress);
  const std::uint8_t stray[] = {0x01, 0x20};
  board.driver.I2C_Send(2, stray);  // a write in a read segment changes nothing
  board.driver.I2C_Read(1, &byte);
  EXPECT_EQ(byte, 0xFF);
  board.driver.I2C_Stop();
  EXPECT_NE(board.driver.I2C_Info().find("Acquisition : en marche"), std::string::npos);
  EXPECT_TRUE(board.decoder.CapturePage());
  EXPECT_EQ(board.state.PageBuffer[decoder::kArrivalColumn], decoder::kPageFoundMark);
}

TEST(Bus, InformationNamesTheChipItsSourceAndItsCounters) {
  Board board(SmallService());
  board.At(milliseconds(40));  // one pass of the service's two packets
  board.Capture();
  const std::string info = board.driver.I2C_Info();
  for (const char* part :
       {"SAA5246A", "Source : essai", "Paquets reçus : 2", "Pages trouvées", "960 octets lus"})
    EXPECT_NE(info.find(part), std::string::npos) << part << " in\n" << info;
}

TEST(Bus, InformationCountsTheTimesTheChipWasUsedOutOfOrder) {
  Board board(SmallService());
  EXPECT_NE(board.driver.I2C_Info().find(", 0 accès hors séquence\n"), std::string::npos)
      << board.driver.I2C_Info();
  std::uint8_t byte = 0;
  board.driver.I2C_Read(1, &byte);  // no start: confused
  board.driver.I2C_Read(1, &byte);  // still the same confusion
  board.driver.I2C_Start();
  board.driver.I2C_Address(decoder::kDecoderReadAddress);
  board.driver.I2C_Send(1, &byte);  // a write in a read segment: confused again
  board.driver.I2C_Stop();
  EXPECT_NE(board.driver.I2C_Info().find(", 2 accès hors séquence\n"), std::string::npos)
      << board.driver.I2C_Info();
}

// Any sequence of driver calls, however wrong, is answered without harm. Runs under the
// sanitizers in CI.
TEST(Bus, RandomCallSequencesNeverHurtTheChip) {
  Board board(SmallService());
  std::mt19937 random(20241215);
  std::vector<std::uint8_t> buffer(2100);
  auto pick = [&random](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
  for (int call = 0; call < 20000; ++call) {
    const int count = pick(4) == 0 ? pick(2100) : pick(12);
    for (int i = 0; i < count; ++i)
      buffer[i] =
          pick(3) == 0 ? static_cast<std::uint8_t>(pick(16)) : static_cast<std::uint8_t>(random());
    switch (pick(8)) {
      case 0:
        board.driver.I2C_Start();
        break;
      case 1:
        board.driver.I2C_Address(pick(3) == 0 ? pick(600) - 100 : 0x22 + pick(2));
        break;
      case 2:
      case 3:
        board.driver.I2C_Send(count - pick(3), buffer.data());
        break;
      case 4:
        board.driver.I2C_Read(count - pick(3), buffer.data());
        break;
      case 5:
        board.driver.I2C_Stop();
        break;
      case 6:
        board.At(board.clock.Now() + milliseconds(pick(500)));
        break;
      default:
        board.driver.SetStartFails(pick(10) == 0);
        break;
    }
  }
  board.driver.I2C_Send(5, nullptr);
  board.driver.I2C_Read(5, nullptr);
  board.driver.SetStartFails(false);
  board.decoder.SetDecoderStopped(false);
  board.decoder.InitialiseDecoder();
  EXPECT_TRUE(board.decoder.CapturePage());
  EXPECT_FALSE(board.driver.I2C_Info().empty());
}

}  // namespace
