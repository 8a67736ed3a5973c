#pragma once

#include <cstdint>
#include <string>

#include "bus/i2c_driver.h"

namespace support {

// A driver in front of another that counts what goes on the wire in bit times of the bus: 9 per
// byte (address bytes included, with their acknowledge) and 2 per start, repeated start or stop.
class BusBitCounter : public bus::I2cDriver {
 public:
  explicit BusBitCounter(bus::I2cDriver& inner) : inner_(inner) {}

  void I2C_Init() override { inner_.I2C_Init(); }
  int I2C_Start() override { return inner_.I2C_Start(); }
  // Every address follows a start or a repeated start.
  int I2C_Address(int address) override {
    bits_ += 2 + 9;
    return inner_.I2C_Address(address);
  }
  void I2C_Send(int count, const std::uint8_t* bytes) override {
    bits_ += 9LL * count;
    inner_.I2C_Send(count, bytes);
  }
  void I2C_Read(int count, std::uint8_t* buffer) override {
    bits_ += 9LL * count;
    inner_.I2C_Read(count, buffer);
  }
  void I2C_Stop() override {
    bits_ += 2;
    inner_.I2C_Stop();
  }
  std::string I2C_Info() override { return inner_.I2C_Info(); }
  bool LastTransactionFailed() override { return inner_.LastTransactionFailed(); }

  long long Bits() const { return bits_; }

 private:
  bus::I2cDriver& inner_;
  long long bits_ = 0;
};

}  // namespace support
