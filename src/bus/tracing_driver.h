#pragma once

#include <cstdint>
#include <ostream>
#include <string>

#include "bus/i2c_driver.h"

namespace bus {

// One line per driver call, the format users send us and tests read:
//   I2C_Init
//   I2C_Start -> 0
//   I2C_Address 0x22 -> 0
//   I2C_Send 3: 09 00 00
//   I2C_Read 40: 03 20 31 ...
//   I2C_Stop
//   I2C_Info
std::string TraceInit();
std::string TraceStart(int result);
std::string TraceAddress(int address, int result);
std::string TraceSend(int count, const std::uint8_t* bytes);
std::string TraceRead(int count, const std::uint8_t* bytes);
std::string TraceStop();
std::string TraceInfo();

// Wraps any driver and logs every call to a stream, flushing each line so a log survives a
// crash of the program or a hang of the bus.
class TracingDriver : public I2cDriver {
 public:
  TracingDriver(I2cDriver& inner, std::ostream& log) : inner_(inner), log_(log) {}

  void I2C_Init() override;
  int I2C_Start() override;
  int I2C_Address(int address) override;
  void I2C_Send(int count, const std::uint8_t* bytes) override;
  void I2C_Read(int count, std::uint8_t* buffer) override;
  void I2C_Stop() override;
  std::string I2C_Info() override;
  // Passed through without a line: a question about the bus, not a call that reaches it.
  bool LastTransactionFailed() override { return inner_.LastTransactionFailed(); }

 private:
  void Log(const std::string& line);

  I2cDriver& inner_;
  std::ostream& log_;
};

}  // namespace bus
