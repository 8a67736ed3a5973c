#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "bus/i2c_driver.h"

namespace support {

// A driver that answers from a script and keeps a transcript of every call, one line each in
// the trace format.
class FakeDriver : public bus::I2cDriver {
 public:
  // Result of every I2C_Start.
  int startResult = bus::kAcknowledged;
  // Result of I2C_Address per address; kAcknowledged where not set.
  std::map<int, int> addressResults;
  // Bytes handed out by I2C_Read, in order; past their end reads give 0xEE.
  std::vector<std::uint8_t> readData;
  // While set, every transaction is reported failed, as if the adapter's transfers failed; reads
  // still hand out readData, as a driver may leave bytes in the buffer.
  bool transfersFail = false;
  // The same for single transactions, numbered from 1 by I2C_Start.
  std::set<int> failingTransactions;
  std::vector<std::string> transcript;

  void I2C_Init() override;
  int I2C_Start() override;
  int I2C_Address(int address) override;
  void I2C_Send(int count, const std::uint8_t* bytes) override;
  void I2C_Read(int count, std::uint8_t* buffer) override;
  void I2C_Stop() override;
  std::string I2C_Info() override;
  // I2C_Start calls so far: the number of the last transaction.
  int transactions() const { return transactions_; }
  // A refused start or address in the last transaction, or one it was told to fail.
  bool LastTransactionFailed() override { return transfersFail || transactionFailed_; }

 private:
  std::size_t readPosition_ = 0;
  int transactions_ = 0;
  bool transactionFailed_ = false;
};

}  // namespace support
