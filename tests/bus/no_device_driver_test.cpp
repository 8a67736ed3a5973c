#include "bus/no_device_driver.h"

#include <gtest/gtest.h>

#include "decoder/decoder.h"

namespace {

TEST(NoDeviceDriver, EveryTransactionThatAddressesTheDecoderFails) {
  bus::NoDeviceDriver driver;
  page::PageState state;
  decoder::Decoder decoder(driver, state);
  state.PageBuffer.fill(0x41);
  EXPECT_FALSE(decoder.ProbeDecoder());
  EXPECT_TRUE(driver.LastTransactionFailed());
  EXPECT_FALSE(decoder.CapturePage());
  EXPECT_FALSE(decoder.PageArrived());
  EXPECT_TRUE(decoder.LastCommandFailed());
  EXPECT_EQ(state.PageBuffer[0], 0x41);

  // A transaction that addresses nobody goes through: the bus itself is there.
  ASSERT_EQ(driver.I2C_Start(), bus::kAcknowledged);
  EXPECT_FALSE(driver.LastTransactionFailed());
  driver.I2C_Stop();
}

}  // namespace
