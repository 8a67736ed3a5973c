#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "bus/i2c_driver.h"
#include "bus/system_calls.h"

namespace bus {

// The --bus value as a device path: a bare number N names /dev/i2c-N, anything else is a path.
std::string BusDevicePath(const std::string& option);

// The real decoder on a Linux I2C adapter, through its i2c-dev node /dev/i2c-N.
//
// The kernel runs a transfer as a whole (I2C_RDWR: one message per segment, repeated starts
// between them, one stop at the end), so the segments of a transaction are gathered: the
// pending writes go out together with a read when the read needs its bytes (so the repeated
// start before the read is a real one), and whatever is left at I2C_Stop. Consecutive sends in a
// segment are one message. Addresses become 7-bit (the 8-bit address shifted right by one).
//
// I2C_Address probes the device on the first transaction after I2C_Init, with a zero-length write
// where the adapter can do one (SMBus Quick), otherwise a one-byte read, as i2cdetect does. After
// that it answers from the last transfer: kAcknowledged while the device acknowledged it,
// kNotAcknowledged after one failed, without extra bus traffic that could move the decoder's
// memory pointer.
//
// I2C_Start gives kBusUnavailable while the device is not open, kBusInUse while another program
// holds it (an advisory lock taken for each transaction). Every transfer is bounded by the
// adapter's timeout. LastTransactionFailed tells a refused start, a failed or timed-out transfer
// (the probe's included) and an address out of range; an I2C_Address answered from an earlier
// transfer does not decide it, the transaction's own transfers do.
class LinuxI2cDriver : public I2cDriver {
 public:
  // How long the kernel may wait for the bus on one transfer, in units of 10 ms.
  static constexpr int kTimeoutTenMilliseconds = 100;

  // diagnostics receives one line in French when the device cannot be used, saying why and what
  // to do, after the program's name.
  LinuxI2cDriver(std::string devicePath, std::ostream& diagnostics,
                 std::string program = "teletexte");
  LinuxI2cDriver(std::string devicePath, std::ostream& diagnostics, SystemCalls& system);
  ~LinuxI2cDriver() override;
  LinuxI2cDriver(const LinuxI2cDriver&) = delete;
  LinuxI2cDriver& operator=(const LinuxI2cDriver&) = delete;

  void I2C_Init() override;
  int I2C_Start() override;
  int I2C_Address(int address) override;
  void I2C_Send(int count, const std::uint8_t* bytes) override;
  void I2C_Read(int count, std::uint8_t* buffer) override;
  void I2C_Stop() override;
  std::string I2C_Info() override;
  bool LastTransactionFailed() override { return transactionFailed_; }

 private:
  struct Segment {
    std::uint16_t address = 0;  // 7-bit
    bool read = false;
    std::vector<std::uint8_t> bytes;
  };

  void Diagnose(const std::string& line);
  void CloseDevice();
  bool Probe(std::uint16_t address);
  void QueueCurrentWrite();
  // Runs the pending writes, then the read if there is one, as one transfer.
  void Transfer(const Segment* read, std::uint8_t* buffer, int count);
  void EndTransaction();

  LinuxSystemCalls ownCalls_;
  SystemCalls& system_;
  std::string devicePath_;
  std::ostream& diagnostics_;
  std::string program_ = "teletexte";

  int fd_ = -1;
  unsigned long functions_ = 0;
  bool probePending_ = false;
  bool deviceAnswered_ = false;

  bool inTransaction_ = false;
  bool transactionFailed_ = false;
  bool locked_ = false;
  bool haveSegment_ = false;
  Segment current_;
  std::vector<Segment> pendingWrites_;

  long transactions_ = 0;
  long transfers_ = 0;
  long failedTransfers_ = 0;
  int lastError_ = 0;
  long bytesSent_ = 0;
  long bytesRead_ = 0;
};

}  // namespace bus
