#include "decoder/decoder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "decoder_commands.h"
#include "support/fake_driver.h"

namespace {

using Transcript = std::vector<std::string>;

struct Bench {
  support::FakeDriver driver;
  page::PageState state;
  decoder::Decoder decoder{driver, state};
};

std::string Bytes(int count, std::uint8_t value) {
  std::string text = std::to_string(count) + ":";
  char hex[4];
  std::snprintf(hex, sizeof hex, "%02x", value);
  for (int i = 0; i < count; ++i) text += std::string(" ") + hex;
  return text;
}

Transcript RequestTranscript(const std::string& header, const std::string& request) {
  return {"I2C_Start -> 0",
          "I2C_Address 0x22 -> 0",
          "I2C_Send 10: 09 00 00 03 20 " + header,
          "I2C_Address 0x22 -> 0",
          "I2C_Send " + std::to_string(2 + (request.size() + 1) / 3) + ": 02 00 " + request,
          "I2C_Stop"};
}

Transcript OptionTranscript(const std::string& value) {
  return {"I2C_Start -> 0", "I2C_Address 0x22 -> 0", "I2C_Send 3: 05 " + value + " " + value,
          "I2C_Stop"};
}

// What each command of the shared table sends through the driver.
struct Expectation {
  std::string_view command;
  Transcript transcript;
};

void PrintTo(const Expectation& e, std::ostream* os) {
  *os << e.command;
}

std::string CommandName(const testing::TestParamInfo<Expectation>& info) {
  return std::string(info.param.command);
}

// Runs the named command on a fresh bench whose driver starts with this result.
Transcript RunOnBench(std::string_view name, int startResult) {
  const decodertest::Command* command = decodertest::FindCommand(name);
  if (command == nullptr) {
    ADD_FAILURE() << name << " is not in the command table";
    return {};
  }
  Bench bench;
  bench.driver.startResult = startResult;
  command->run(bench.decoder);
  return bench.driver.transcript;
}

class DecoderCommandTest : public testing::TestWithParam<Expectation> {};

TEST_P(DecoderCommandTest, SendsExactlyTheseCalls) {
  EXPECT_EQ(RunOnBench(GetParam().command, bus::kAcknowledged), GetParam().transcript);
}

// Failing transfers change none of the calls; every command then says it failed.
TEST_P(DecoderCommandTest, FailedTransfersChangeNoCallAndAreReported) {
  const decodertest::Command* command = decodertest::FindCommand(GetParam().command);
  ASSERT_NE(command, nullptr);
  for (const bool fail : {false, true}) {
    Bench bench;
    bench.driver.transfersFail = fail;
    command->run(bench.decoder);
    EXPECT_EQ(bench.driver.transcript, GetParam().transcript) << fail;
    EXPECT_EQ(bench.decoder.LastCommandFailed(), fail);
  }
}

const Transcript kCaptureTranscript = {"I2C_Start -> 0",
                                       "I2C_Address 0x22 -> 0",
                                       "I2C_Send 3: 09 00 00",
                                       "I2C_Address 0x23 -> 0",
                                       "I2C_Read 960: " + Bytes(960, 0xEE).substr(5),
                                       "I2C_Stop"};

const Transcript kHeaderRowTranscript = {"I2C_Start -> 0",
                                         "I2C_Address 0x22 -> 0",
                                         "I2C_Send 4: 08 00 00 00",
                                         "I2C_Address 0x23 -> 0",
                                         "I2C_Read 40: " + Bytes(40, 0xEE).substr(4),
                                         "I2C_Stop"};

INSTANTIATE_TEST_SUITE_P(
    AllCommands, DecoderCommandTest,
    testing::Values(
        Expectation{"Probe", {"I2C_Init", "I2C_Start -> 0", "I2C_Address 0x22 -> 0"}},
        Expectation{"Initialise",
                    {"I2C_Send 3: 00 00 00", "I2C_Address 0x22 -> 0", "I2C_Send 5: 04 00 0f 0f 07",
                     "I2C_Stop"}},
        Expectation{"Request100", RequestTranscript("31 30 30 20 20", "19 10 10")},
        Expectation{"Request123", RequestTranscript("31 32 33 20 20", "19 12 13")},
        Expectation{"Request800", RequestTranscript("38 30 30 20 20", "18 10 10")},
        Expectation{"Request899", RequestTranscript("38 39 39 20 20", "18 19 19")},
        Expectation{"Request102Subpage3",
                    RequestTranscript("31 30 32 20 20", "19 10 12 10 10 10 13")},
        Expectation{"Request899Subpage3F7F",
                    RequestTranscript("38 39 39 20 20", "18 19 19 13 1f 17 1f")},
        Expectation{"Capture", kCaptureTranscript},
        Expectation{"ReadHeaderRow", kHeaderRowTranscript},
        Expectation{
            "ReadWholeChapter",
            {"I2C_Start -> 0", "I2C_Address 0x22 -> 0", "I2C_Send 4: 08 00 00 00",
             "I2C_Address 0x23 -> 0", "I2C_Read 960: " + Bytes(960, 0xEE).substr(5), "I2C_Stop"}},
        Expectation{"PageArrived", kHeaderRowTranscript},
        Expectation{
            "ReadStatusRow",
            {"I2C_Start -> 0", "I2C_Address 0x22 -> 0", "I2C_Send 4: 08 00 19 00",
             "I2C_Address 0x23 -> 0", "I2C_Read 10: ee ee ee ee ee ee ee ee ee ee", "I2C_Stop"}},
        Expectation{"ReadNationalOption",
                    {"I2C_Start -> 0", "I2C_Address 0x22 -> 0", "I2C_Send 4: 08 00 19 07",
                     "I2C_Address 0x23 -> 0", "I2C_Read 1: ee", "I2C_Stop"}},
        Expectation{"OptionNone", OptionTranscript("02")},
        Expectation{"OptionPicture", OptionTranscript("03")},
        Expectation{"OptionText", OptionTranscript("0e")},
        Expectation{"OptionTextPicture", OptionTranscript("0f")},
        Expectation{"OptionBackground", OptionTranscript("c2")},
        Expectation{"OptionBackgroundPicture", OptionTranscript("c3")},
        Expectation{"OptionTextBackground", OptionTranscript("ce")},
        Expectation{"OptionAll", OptionTranscript("cf")},
        Expectation{"StopDecoder",
                    {"I2C_Start -> 0", "I2C_Address 0x22 -> 0", "I2C_Send 2: 01 20", "I2C_Stop"}},
        Expectation{"ResumeDecoder",
                    {"I2C_Start -> 0", "I2C_Address 0x22 -> 0", "I2C_Send 2: 01 00", "I2C_Stop"}},
        Expectation{"SendPage",
                    {"I2C_Start -> 0", "I2C_Address 0x22 -> 0", "I2C_Send 3: 09 00 00", "I2C_Stop",
                     "I2C_Start -> 0", "I2C_Address 0x22 -> 0", "I2C_Send 1: 0b",
                     "I2C_Send 960: " + Bytes(960, 0x00).substr(5), "I2C_Stop"}}),
    CommandName);

// With the bus unavailable, the three commands that test I2C_Start give up before sending
// anything and without I2C_Stop; the others go on regardless.
class DecoderCommandWithoutBusTest : public testing::TestWithParam<Expectation> {};

TEST_P(DecoderCommandWithoutBusTest, SendsExactlyTheseCalls) {
  EXPECT_EQ(RunOnBench(GetParam().command, bus::kBusUnavailable), GetParam().transcript);
}

INSTANTIATE_TEST_SUITE_P(
    BusUnavailable, DecoderCommandWithoutBusTest,
    testing::Values(
        Expectation{"Request123", {"I2C_Start -> 1"}}, Expectation{"Capture", {"I2C_Start -> 1"}},
        Expectation{"OptionTextBackground", {"I2C_Start -> 1"}},
        Expectation{"StopDecoder",
                    {"I2C_Start -> 1", "I2C_Address 0x22 -> 0", "I2C_Send 2: 01 20", "I2C_Stop"}},
        Expectation{
            "ReadHeaderRow",
            {"I2C_Start -> 1", "I2C_Address 0x22 -> 0", "I2C_Send 4: 08 00 00 00",
             "I2C_Address 0x23 -> 0", "I2C_Read 40: " + Bytes(40, 0xEE).substr(4), "I2C_Stop"}},
        Expectation{"SendPage",
                    {"I2C_Start -> 1", "I2C_Address 0x22 -> 0", "I2C_Send 3: 09 00 00", "I2C_Stop",
                     "I2C_Start -> 1", "I2C_Address 0x22 -> 0", "I2C_Send 1: 0b",
                     "I2C_Send 960: " + Bytes(960, 0x00).substr(5), "I2C_Stop"}}),
    CommandName);

TEST(DecoderCommands, CaptureFailingLeavesThePageAlone) {
  Bench bench;
  bench.state.PageBuffer.fill(0x41);
  bench.driver.startResult = bus::kBusUnavailable;
  EXPECT_FALSE(bench.decoder.CapturePage());
  EXPECT_EQ(bench.state.PageBuffer[0], 0x41);
  EXPECT_EQ(bench.state.PageBuffer[959], 0x41);
}

TEST(DecoderCommands, RefusedStartIsAFailedCommand) {
  for (const decodertest::Command& command : decodertest::kCommands) {
    Bench bench;
    bench.driver.startResult = bus::kBusInUse;
    command.run(bench.decoder);
    // InitialiseDecoder has no start of its own: it goes on in the probe's transaction.
    EXPECT_EQ(bench.decoder.LastCommandFailed(), command.name != "Initialise") << command.name;
  }
}

// The driver delivered bytes, but said the transfer failed: they are not the decoder's.
TEST(DecoderCommands, ReadOfAFailedTransferNeverReachesThePageBuffer) {
  struct Case {
    std::string_view command;
    bool (*run)(decoder::Decoder&);
  };
  for (const Case& c : {
           Case{"Capture", [](decoder::Decoder& d) { return d.CapturePage(); }},
           Case{"ReadBlockStart", [](decoder::Decoder& d) { return d.ReadBlockStart(960); }},
           Case{"PageArrived", [](decoder::Decoder& d) { return d.PageArrived(); }},
       }) {
    Bench bench;
    bench.state.PageBuffer.fill(0x41);
    bench.driver.readData.assign(960, 0x07);
    bench.driver.transfersFail = true;
    EXPECT_FALSE(c.run(bench.decoder)) << c.command;
    EXPECT_TRUE(bench.decoder.LastCommandFailed()) << c.command;
    EXPECT_TRUE(std::all_of(bench.state.PageBuffer.begin(), bench.state.PageBuffer.end(),
                            [](std::uint8_t b) { return b == 0x41; }))
        << c.command;
  }
}

TEST(DecoderCommands, ProbeFindsTheDecoderAndLeavesTheTransactionOpen) {
  Bench bench;
  ASSERT_TRUE(bench.decoder.ProbeDecoder());
  bench.decoder.InitialiseDecoder();
  EXPECT_EQ(
      bench.driver.transcript,
      (Transcript{"I2C_Init", "I2C_Start -> 0", "I2C_Address 0x22 -> 0", "I2C_Send 3: 00 00 00",
                  "I2C_Address 0x22 -> 0", "I2C_Send 5: 04 00 0f 0f 07", "I2C_Stop"}));
}

TEST(DecoderCommands, ProbeWithoutDecoderClosesTheTransaction) {
  Bench bench;
  bench.driver.addressResults[0x22] = bus::kNotAcknowledged;
  EXPECT_FALSE(bench.decoder.ProbeDecoder());
  EXPECT_EQ(bench.driver.transcript,
            (Transcript{"I2C_Init", "I2C_Start -> 0", "I2C_Address 0x22 -> 1", "I2C_Stop"}));
}

TEST(DecoderCommands, CaptureReadsTheWholePage) {
  Bench bench;
  for (int i = 0; i < 960; ++i) bench.driver.readData.push_back(static_cast<std::uint8_t>(i));
  ASSERT_TRUE(bench.decoder.CapturePage());
  for (int i = 0; i < 960; ++i) ASSERT_EQ(bench.state.PageBuffer[i], i & 0xFF) << i;
  EXPECT_EQ(bench.state.PageBuffer[960], 0);
}

TEST(DecoderCommands, PageArrivedJudgesByteSevenOnly) {
  for (const auto& [marker, arrived] : {std::pair{0x07, true}, {0x02, false}, {0x87, false}}) {
    Bench bench;
    bench.driver.readData.assign(40, 0x20);
    bench.driver.readData[7] = static_cast<std::uint8_t>(marker);
    EXPECT_EQ(bench.decoder.PageArrived(), arrived) << marker;
  }
}

TEST(DecoderCommands, StatusReadKeepsTheRestOfThePreviousPage) {
  Bench bench;
  bench.driver.readData.assign(960, 0x41);
  bench.driver.readData.insert(bench.driver.readData.end(), 40, 0x42);
  bench.decoder.CapturePage();
  bench.decoder.PageArrived();
  EXPECT_EQ(bench.state.PageBuffer[39], 0x42);
  EXPECT_EQ(bench.state.PageBuffer[40], 0x41);
  EXPECT_EQ(bench.state.PageBuffer[959], 0x41);
}

TEST(DecoderCommands, NationalOptionIsBitsOneToThreeOfTheControlByte) {
  struct Case {
    std::uint8_t control;
    std::optional<int> option;
  };
  for (const Case c : {Case{0x00, 0}, Case{0x06, 3}, Case{0x09, 4}, Case{0x0E, 7},
                       Case{0x16, std::nullopt}, Case{0xEF, 7}}) {
    Bench bench;
    bench.driver.readData = {c.control};
    EXPECT_EQ(bench.decoder.ReadNationalOption(), c.option) << int{c.control};
    EXPECT_EQ(bench.state.PageBuffer, page::PageState{}.PageBuffer);
  }
  Bench failing;
  failing.driver.transfersFail = true;
  failing.driver.readData = {0x06};
  EXPECT_EQ(failing.decoder.ReadNationalOption(), std::nullopt);
}

// The chip keeps the subcode digits of a request: the next plain request clears them, once.
TEST(DecoderCommands, APlainRequestAfterASubpageClearsTheSubcodeDigitsOnce) {
  Bench bench;
  bench.decoder.RequestSubpage(102, 0x0002);
  bench.driver.transcript.clear();
  bench.decoder.RequestPage(100);
  bench.decoder.RequestPage(101);
  Transcript expected = RequestTranscript("31 30 30 20 20", "19 10 10 00 00 00 00");
  const Transcript plain = RequestTranscript("31 30 31 20 20", "19 10 11");
  expected.insert(expected.end(), plain.begin(), plain.end());
  EXPECT_EQ(bench.driver.transcript, expected);

  Bench failing;
  failing.decoder.RequestSubpage(102, 0x0002);
  failing.driver.startResult = bus::kBusInUse;
  failing.decoder.RequestPage(100);
  failing.driver.startResult = bus::kAcknowledged;
  failing.driver.transcript.clear();
  failing.decoder.RequestPage(100);
  EXPECT_EQ(failing.driver.transcript, RequestTranscript("31 30 30 20 20", "19 10 10 00 00 00 00"))
      << "a refused clearing is tried again";
}

TEST(DecoderCommands, StatusRowGivesTheSubcodeAndLeavesThePageAlone) {
  Bench bench;
  // S1 = 7, S2 = 5 with C4, S3 = 0xA, S4 = 2 with C5 and C6.
  bench.driver.readData = {0x00, 0x00, 0x07, 0x0D, 0x0A, 0x0E, 0x00, 0x00, 0x00, 0x20};
  decoder::StatusRow status{};
  ASSERT_TRUE(bench.decoder.ReadStatusRow(status));
  EXPECT_EQ(decoder::SubcodeOf(status), 0x2A57);
  EXPECT_EQ(bench.state.PageBuffer, page::PageState{}.PageBuffer);

  Bench failing;
  failing.driver.transfersFail = true;
  decoder::StatusRow kept{};
  kept[2] = 0x05;
  EXPECT_FALSE(failing.decoder.ReadStatusRow(kept));
  EXPECT_EQ(kept[2], 0x05);
}

TEST(DecoderCommands, SendPageStreamsThePageBufferAfterTheDataRegister) {
  Bench bench;
  for (int i = 0; i < 1024; ++i) bench.state.PageBuffer[i] = static_cast<std::uint8_t>(i * 3);
  bench.decoder.SendPage();
  std::string expected = "I2C_Send 960:";
  for (int i = 0; i < 960; ++i) {
    char hex[4];
    std::snprintf(hex, sizeof hex, "%02x", (i * 3) & 0xFF);
    expected += std::string(" ") + hex;
  }
  ASSERT_EQ(bench.driver.transcript.size(), 9u);
  EXPECT_EQ(bench.driver.transcript[6], "I2C_Send 1: 0b");
  EXPECT_EQ(bench.driver.transcript[7], expected);
}

TEST(DecoderCommands, CommandsOverwriteOnlyTheBytesTheySend) {
  Bench bench;
  bench.state.CommandBuffer.fill(0x5A);
  bench.decoder.RequestPage(123);
  EXPECT_EQ(bench.state.CommandBuffer[4], 0x13);
  EXPECT_EQ(bench.state.CommandBuffer[9], 0x20);
  EXPECT_EQ(bench.state.CommandBuffer[10], 0x5A);
}

}  // namespace
