#pragma once

#include <cstdint>
#include <string>

#include "bus/i2c_driver.h"

namespace bus {

// A bus with nothing on it, as on a PC without a decoder: the bus itself can be used, but no
// device acknowledges its address, and reads deliver 0xFF as on an idle bus.
class NoDeviceDriver : public I2cDriver {
 public:
  void I2C_Init() override {}
  int I2C_Start() override;
  int I2C_Address(int address) override;
  void I2C_Send(int count, const std::uint8_t* bytes) override;
  void I2C_Read(int count, std::uint8_t* buffer) override;
  void I2C_Stop() override {}
  std::string I2C_Info() override;
  bool LastTransactionFailed() override { return addressRefused_; }

 private:
  long transactions_ = 0;
  long unanswered_ = 0;
  bool addressRefused_ = false;  // in the transaction open now, or the last one
};

}  // namespace bus
