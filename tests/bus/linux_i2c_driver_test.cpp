#include "bus/linux_i2c_driver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "decoder/decoder.h"
#include "decoder/decoder_commands.h"

namespace {

// One transfer as the kernel saw it, one string per message: "0x11 W 09 00 00" for a write,
// "0x11 R 960" for a read. Messages of one transfer are joined by repeated starts; separate
// transfers by a stop and a start.
using KernelTransfer = std::vector<std::string>;
using Transfers = std::vector<KernelTransfer>;

std::string Describe(const i2c_msg& message) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%02x", message.addr);
  std::string line = text;
  if ((message.flags & I2C_M_RD) != 0) return line + " R " + std::to_string(message.len);
  line += " W";
  for (int i = 0; i < message.len; ++i) {
    std::snprintf(text, sizeof text, " %02x", message.buf[i]);
    line += text;
  }
  return line;
}

// Plays the kernel: records every call, answers from a script.
class FakeKernel : public bus::SystemCalls {
 public:
  int openResult = 3;
  int functionsResult = 0;
  unsigned long functions = I2C_FUNC_I2C | I2C_FUNC_SMBUS_QUICK | I2C_FUNC_SMBUS_READ_BYTE;
  int lockResult = 0;
  // Results of the next transfers, in order; past their end every transfer succeeds and reads
  // give 0x00, 0x01, ...
  std::deque<int> transferResults;
  // Replaces the default behaviour of the next transfer when set.
  std::function<int(std::span<i2c_msg>)> nextTransfer;
  std::map<std::string, std::string> files;

  Transfers transfers;
  std::vector<std::string> calls;

  int Open(const std::string& path) override {
    calls.push_back("open " + path);
    return openResult;
  }
  int Close(int fd) override {
    calls.push_back("close " + std::to_string(fd));
    return 0;
  }
  int GetFunctions(int, unsigned long& result) override {
    result = functions;
    return functionsResult;
  }
  int SetTimeout(int, int tenMilliseconds) override {
    calls.push_back("timeout " + std::to_string(tenMilliseconds));
    return 0;
  }
  int Transfer(int, std::span<i2c_msg> messages) override {
    KernelTransfer recorded;
    for (const i2c_msg& message : messages) recorded.push_back(Describe(message));
    transfers.push_back(recorded);
    if (nextTransfer) return std::exchange(nextTransfer, nullptr)(messages);
    for (const i2c_msg& message : messages) {
      if ((message.flags & I2C_M_RD) == 0) continue;
      for (int i = 0; i < message.len; ++i) message.buf[i] = static_cast<std::uint8_t>(i);
    }
    if (transferResults.empty()) return static_cast<int>(messages.size());
    const int result = transferResults.front();
    transferResults.pop_front();
    return result;
  }
  int TryLock(int) override {
    calls.emplace_back("lock");
    return lockResult;
  }
  int Unlock(int) override {
    calls.emplace_back("unlock");
    return 0;
  }
  std::optional<std::string> ReadTextFile(const std::string& path) override {
    const auto found = files.find(path);
    if (found == files.end()) return std::nullopt;
    return found->second;
  }
};

struct Rig {
  FakeKernel kernel;
  std::ostringstream diagnostics;
  bus::LinuxI2cDriver driver{"/dev/i2c-3", diagnostics, kernel};
  page::PageState state;
  decoder::Decoder decoder{driver, state};

  // Start-up as the program does it, then a clean record.
  void StartUp() {
    ASSERT_TRUE(decoder.ProbeDecoder());
    decoder.InitialiseDecoder();
    kernel.transfers.clear();
    kernel.calls.clear();
  }
};

std::string Write(const std::string& bytes) {
  return "0x11 W " + bytes;
}

std::string Repeated(int count, const char* hex) {
  std::string text;
  for (int i = 0; i < count; ++i) text += std::string(i == 0 ? "" : " ") + hex;
  return text;
}

// What each command of the shared table makes the kernel transfer, after start-up (which its own
// test below covers).
struct Expectation {
  std::string_view command;
  Transfers transfers;
};

void PrintTo(const Expectation& e, std::ostream* os) {
  *os << e.command;
}

class LinuxI2cCommandTest : public testing::TestWithParam<Expectation> {};

TEST_P(LinuxI2cCommandTest, RunsExactlyTheseTransfers) {
  const decodertest::Command* command = decodertest::FindCommand(GetParam().command);
  ASSERT_NE(command, nullptr) << GetParam().command << " is not in the command table";
  Rig rig;
  rig.StartUp();
  command->run(rig.decoder);
  EXPECT_EQ(rig.kernel.transfers, GetParam().transfers);
  EXPECT_TRUE(rig.diagnostics.str().empty());
}

INSTANTIATE_TEST_SUITE_P(
    EveryCommand, LinuxI2cCommandTest,
    testing::Values(
        Expectation{"Request100",
                    {{Write("09 00 00 03 20 31 30 30 20 20"), Write("02 00 19 10 10")}}},
        Expectation{"Request899",
                    {{Write("09 00 00 03 20 38 39 39 20 20"), Write("02 00 18 19 19")}}},
        // The pointer write and the read in one transfer: a real repeated start between them.
        Expectation{"Capture", {{Write("09 00 00"), "0x11 R 960"}}},
        Expectation{"ReadHeaderRow", {{Write("08 00 00 00"), "0x11 R 40"}}},
        Expectation{"ReadWholeChapter", {{Write("08 00 00 00"), "0x11 R 960"}}},
        Expectation{"PageArrived", {{Write("08 00 00 00"), "0x11 R 40"}}},
        Expectation{"ReadNationalOption", {{Write("08 00 19 07"), "0x11 R 1"}}},
        Expectation{"OptionNone", {{Write("05 02 02")}}},
        Expectation{"OptionTextBackground", {{Write("05 ce ce")}}},
        Expectation{"OptionAll", {{Write("05 cf cf")}}},
        Expectation{"StopDecoder", {{Write("01 20")}}},
        Expectation{"ResumeDecoder", {{Write("01 00")}}},
        // Two transactions; the 1-byte and the 960-byte sends join into one message.
        Expectation{"SendPage", {{Write("09 00 00")}, {Write("0b " + Repeated(960, "00"))}}}),
    [](const auto& param) { return std::string(param.param.command); });

TEST(LinuxI2cDriver, StartUpProbesThenInitialisesInOneTransfer) {
  struct Case {
    const char* name;
    unsigned long functions;
    KernelTransfer probe;
  };
  const Case cases[] = {
      {"zero-length write where the adapter can", I2C_FUNC_I2C | I2C_FUNC_SMBUS_QUICK, {"0x11 W"}},
      {"one-byte read otherwise", I2C_FUNC_I2C, {"0x11 R 1"}},
  };
  for (const Case& c : cases) {
    Rig rig;
    rig.kernel.functions = c.functions;
    ASSERT_TRUE(rig.decoder.ProbeDecoder()) << c.name;
    EXPECT_EQ(rig.kernel.transfers, Transfers{c.probe}) << c.name;
    rig.decoder.InitialiseDecoder();
    EXPECT_EQ(rig.kernel.transfers,
              (Transfers{c.probe, {Write("00 00 00"), Write("04 00 0f 0f 07")}}))
        << c.name;
    EXPECT_EQ(rig.kernel.calls,
              (std::vector<std::string>{"open /dev/i2c-3", "timeout 100", "lock", "unlock"}))
        << c.name;
    EXPECT_TRUE(rig.diagnostics.str().empty()) << c.name;
  }
}

TEST(LinuxI2cDriver, AbsentDecoderIsNotFound) {
  for (const int error : {ENXIO, EREMOTEIO, EIO, ETIMEDOUT}) {
    Rig rig;
    rig.kernel.transferResults = {-error};
    EXPECT_FALSE(rig.decoder.ProbeDecoder()) << error;
    // The failed probe's stop has nothing left to send.
    EXPECT_EQ(rig.kernel.transfers, Transfers{{"0x11 W"}}) << error;
    EXPECT_EQ(rig.kernel.calls.back(), "unlock") << error;
  }
}

TEST(LinuxI2cDriver, UnusableDeviceSaysWhyOnceAndIsNotFound) {
  struct Case {
    const char* name;
    int openResult;
    int functionsResult;
    unsigned long functions;
    const char* reason;
  };
  const Case cases[] = {
      {"missing", -ENOENT, 0, I2C_FUNC_I2C, "teletexte: l'adaptateur I2C /dev/i2c-3 n'existe pas"},
      {"permission", -EACCES, 0, I2C_FUNC_I2C, "accès refusé à /dev/i2c-3"},
      {"not an adapter", 3, -ENOTTY, 0, "n'est pas un adaptateur I2C"},
      {"SMBus only", 3, 0, I2C_FUNC_SMBUS_QUICK | I2C_FUNC_SMBUS_READ_BYTE, "ne fait que du SMBus"},
      {"other error", -EIO, 0, I2C_FUNC_I2C, "impossible d'ouvrir"},
  };
  for (const Case& c : cases) {
    Rig rig;
    rig.kernel.openResult = c.openResult;
    rig.kernel.functionsResult = c.functionsResult;
    rig.kernel.functions = c.functions;
    EXPECT_FALSE(rig.decoder.ProbeDecoder()) << c.name;
    const std::string text = rig.diagnostics.str();
    EXPECT_NE(text.find("/dev/i2c-3"), std::string::npos) << c.name << ": " << text;
    EXPECT_NE(text.find(c.reason), std::string::npos) << c.name << ": " << text;
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1) << c.name << ": " << text;
    EXPECT_EQ(rig.driver.I2C_Start(), bus::kBusUnavailable) << c.name;
    EXPECT_FALSE(rig.decoder.CapturePage()) << c.name;
    EXPECT_TRUE(rig.kernel.transfers.empty()) << c.name;
  }
}

TEST(LinuxI2cDriver, BusyAdapterMakesStartFailAndNothingReachesTheBus) {
  Rig rig;
  rig.StartUp();
  rig.state.PageBuffer.fill(0x41);
  rig.kernel.lockResult = -EWOULDBLOCK;

  EXPECT_EQ(rig.driver.I2C_Start(), bus::kBusInUse);
  rig.decoder.RequestPage(123);
  EXPECT_FALSE(rig.decoder.CapturePage());
  rig.decoder.OptionTele(true, true, false);
  // The commands that do not test I2C_Start go on, but the driver keeps off a bus another
  // program holds.
  rig.decoder.SetDecoderStopped(true);
  rig.decoder.ReadBlockStart(40);
  rig.decoder.SendPage();
  EXPECT_TRUE(rig.kernel.transfers.empty());
  EXPECT_EQ(std::count(rig.kernel.calls.begin(), rig.kernel.calls.end(), "unlock"), 0);
  EXPECT_EQ(rig.state.PageBuffer[0], 0x41);
  EXPECT_EQ(rig.state.PageBuffer[959], 0x41);

  rig.kernel.lockResult = 0;
  EXPECT_TRUE(rig.decoder.CapturePage());
  EXPECT_EQ(rig.kernel.transfers, (Transfers{{Write("09 00 00"), "0x11 R 960"}}));
}

TEST(LinuxI2cDriver, BusyAdapterAtStartUpGivesNotFound) {
  Rig rig;
  rig.kernel.lockResult = -EWOULDBLOCK;
  EXPECT_FALSE(rig.decoder.ProbeDecoder());
  EXPECT_TRUE(rig.kernel.transfers.empty());
}

TEST(LinuxI2cDriver, FailedTransferMidCaptureIsAFailedCaptureAndLeavesThePageAlone) {
  Rig rig;
  rig.StartUp();
  rig.state.PageBuffer.fill(0x41);
  rig.kernel.nextTransfer = [](std::span<i2c_msg> messages) {
    std::fill_n(messages.back().buf, 100, std::uint8_t{0x55});
    return -EIO;
  };
  EXPECT_FALSE(rig.decoder.CapturePage());
  EXPECT_TRUE(rig.driver.LastTransactionFailed());
  EXPECT_EQ(rig.state.PageBuffer[0], 0x41);
  EXPECT_EQ(rig.state.PageBuffer[959], 0x41);

  // The next transaction runs normally; the failure stays in the driver's counters.
  EXPECT_TRUE(rig.decoder.CapturePage());
  EXPECT_FALSE(rig.driver.LastTransactionFailed());
  EXPECT_EQ(rig.state.PageBuffer[100], 100);
  EXPECT_EQ(rig.kernel.transfers.size(), 2u);
  const std::string info = rig.driver.I2C_Info();
  EXPECT_NE(info.find("dont échoués : 1 (dernière erreur : "), std::string::npos) << info;
}

TEST(LinuxI2cDriver, TellsEachWayATransactionFails) {
  struct Case {
    std::string_view name;
    void (*arrange)(FakeKernel&);
    void (*run)(decoder::Decoder&);
    bool failed;
  };
  auto capture = [](decoder::Decoder& d) { d.CapturePage(); };
  auto option = [](decoder::Decoder& d) { d.OptionTele(true, false, false); };
  for (const Case& c : {
           Case{"clean capture", [](FakeKernel&) {}, capture, false},
           Case{"clean write", [](FakeKernel&) {}, option, false},
           Case{"bus in use", [](FakeKernel& k) { k.lockResult = -EWOULDBLOCK; }, capture, true},
           Case{"read timed out", [](FakeKernel& k) { k.transferResults = {-ETIMEDOUT}; }, capture,
                true},
           Case{"write not acknowledged, seen at the stop",
                [](FakeKernel& k) { k.transferResults = {-ENXIO}; }, option, true},
           Case{"transfer cut short", [](FakeKernel& k) { k.transferResults = {1}; }, capture,
                true},
       }) {
    Rig rig;
    rig.StartUp();
    c.arrange(rig.kernel);
    c.run(rig.decoder);
    EXPECT_EQ(rig.driver.LastTransactionFailed(), c.failed) << c.name;
    EXPECT_EQ(rig.decoder.LastCommandFailed(), c.failed) << c.name;
  }
}

TEST(LinuxI2cDriver, ProbeThatFailsOrADeviceNotOpenIsAFailedTransaction) {
  Rig absent;
  absent.kernel.transferResults = {-ENXIO};
  EXPECT_FALSE(absent.decoder.ProbeDecoder());
  EXPECT_TRUE(absent.driver.LastTransactionFailed());

  Rig unopened;
  unopened.kernel.openResult = -ENOENT;
  EXPECT_FALSE(unopened.decoder.ProbeDecoder());
  EXPECT_TRUE(unopened.driver.LastTransactionFailed());
}

TEST(LinuxI2cDriver, AfterAFailedTransferAddressesReportNoAnswer) {
  Rig rig;
  rig.StartUp();
  rig.kernel.transferResults = {-ENXIO};
  rig.decoder.OptionTele(true, false, false);
  ASSERT_EQ(rig.driver.I2C_Start(), bus::kAcknowledged);
  EXPECT_EQ(rig.driver.I2C_Address(0x22), bus::kNotAcknowledged);
  rig.driver.I2C_Stop();
  rig.decoder.OptionTele(true, false, false);
  ASSERT_EQ(rig.driver.I2C_Start(), bus::kAcknowledged);
  EXPECT_EQ(rig.driver.I2C_Address(0x22), bus::kAcknowledged);
  rig.driver.I2C_Stop();
}

TEST(LinuxI2cDriver, CallsOutOfOrderDoNothing) {
  Rig rig;
  rig.StartUp();
  std::uint8_t bytes[4] = {1, 2, 3, 4};
  EXPECT_EQ(rig.driver.I2C_Address(0x22), bus::kNotAcknowledged);  // no transaction
  rig.driver.I2C_Send(4, bytes);
  rig.driver.I2C_Read(4, bytes);
  rig.driver.I2C_Stop();
  ASSERT_EQ(rig.driver.I2C_Start(), bus::kAcknowledged);
  rig.driver.I2C_Read(4, bytes);  // no segment yet
  EXPECT_EQ(rig.driver.I2C_Address(0x100), bus::kNotAcknowledged);
  rig.driver.I2C_Address(0x23);
  rig.driver.I2C_Send(4, bytes);  // a send to a device addressed for reading
  rig.driver.I2C_Read(-1, bytes);
  rig.driver.I2C_Address(0x22);
  rig.driver.I2C_Read(4, bytes);  // a read from a device addressed for writing
  rig.driver.I2C_Stop();
  EXPECT_TRUE(rig.kernel.transfers.empty());
  EXPECT_EQ(bytes[0], 1);
}

TEST(LinuxI2cDriver, InfoShowsAdapterDeviceCapabilitiesAndCounts) {
  Rig rig;
  rig.kernel.files["/sys/class/i2c-dev/i2c-3/name"] = "i2c-tiny-usb at bus 001 device 004\n";
  rig.StartUp();
  rig.decoder.CapturePage();
  const std::string info = rig.driver.I2C_Info();
  for (const char* expected :
       {"Pilote : Linux i2c-dev\n", "Périphérique : /dev/i2c-3\n",
        "Adaptateur : i2c-tiny-usb at bus 001 device 004\n",
        "Possibilités : I2C, SMBus Quick Command, SMBus Receive Byte\n", "Transactions : 2\n",
        "Octets envoyés : 11\n", "Octets lus : 960\n", "Transferts : 3, dont échoués : 0\n"}) {
    EXPECT_NE(info.find(expected), std::string::npos) << expected << "\n" << info;
  }
}

TEST(LinuxI2cDriver, InfoWithoutDevice) {
  Rig rig;
  rig.kernel.openResult = -ENOENT;
  rig.driver.I2C_Init();
  const std::string info = rig.driver.I2C_Info();
  EXPECT_NE(info.find("Périphérique : /dev/i2c-3 (non utilisable)\n"), std::string::npos) << info;
  EXPECT_NE(info.find("Adaptateur : inconnu\n"), std::string::npos) << info;
  EXPECT_NE(info.find("Possibilités : aucune\n"), std::string::npos) << info;
}

TEST(LinuxI2cDriver, ClosesTheDeviceWhenDestroyed) {
  FakeKernel kernel;
  std::ostringstream diagnostics;
  {
    bus::LinuxI2cDriver driver("/dev/i2c-3", diagnostics, kernel);
    driver.I2C_Init();
  }
  EXPECT_EQ(kernel.calls.back(), "close 3");
}

TEST(BusDevicePath, NumberNamesTheAdapterAndAPathStaysAPath) {
  const std::pair<const char*, const char*> cases[] = {
      {"3", "/dev/i2c-3"},
      {"12", "/dev/i2c-12"},
      {"03", "/dev/i2c-3"},
      {"0", "/dev/i2c-0"},
      {"/dev/i2c-3", "/dev/i2c-3"},
      {"i2c-3", "i2c-3"},
      {"/dev/i2c-teletexte", "/dev/i2c-teletexte"},
      {"", ""},
  };
  for (const auto& [option, path] : cases) EXPECT_EQ(bus::BusDevicePath(option), path);
}

}  // namespace
