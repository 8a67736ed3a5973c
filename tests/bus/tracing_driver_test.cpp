#include "bus/tracing_driver.h"

#include <gtest/gtest.h>

#include <sstream>

#include "decoder/decoder.h"
#include "support/fake_driver.h"

namespace {

TEST(TracingDriver, LogsEveryCallAndPassesResultsThrough) {
  support::FakeDriver inner;
  inner.addressResults[0x23] = bus::kNotAcknowledged;
  inner.readData = {0x03, 0x20, 0x31};
  std::ostringstream log;
  bus::TracingDriver tracing(inner, log);

  tracing.I2C_Init();
  EXPECT_EQ(tracing.I2C_Start(), bus::kAcknowledged);
  EXPECT_EQ(tracing.I2C_Address(0x22), bus::kAcknowledged);
  const std::uint8_t bytes[] = {0x09, 0x00, 0xAB};
  tracing.I2C_Send(3, bytes);
  EXPECT_EQ(tracing.I2C_Address(0x23), bus::kNotAcknowledged);
  std::uint8_t read[3] = {};
  tracing.I2C_Read(3, read);
  tracing.I2C_Stop();
  EXPECT_EQ(tracing.I2C_Info(), "fake driver");

  EXPECT_EQ(log.str(),
            "I2C_Init\n"
            "I2C_Start -> 0\n"
            "I2C_Address 0x22 -> 0\n"
            "I2C_Send 3: 09 00 ab\n"
            "I2C_Address 0x23 -> 1\n"
            "I2C_Read 3: 03 20 31\n"
            "I2C_Stop\n"
            "I2C_Info\n");
  EXPECT_EQ(read[2], 0x31);
}

// The question is passed through without a line, so traces keep one line per bus call.
TEST(TracingDriver, PassesTheFailureQuestionThroughWithoutALine) {
  support::FakeDriver inner;
  std::ostringstream log;
  bus::TracingDriver tracing(inner, log);
  EXPECT_FALSE(tracing.LastTransactionFailed());
  inner.transfersFail = true;
  EXPECT_TRUE(tracing.LastTransactionFailed());
  EXPECT_EQ(log.str(), "");
  EXPECT_TRUE(inner.transcript.empty());
}

}  // namespace
