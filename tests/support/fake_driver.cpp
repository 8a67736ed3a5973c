#include "support/fake_driver.h"

#include "bus/tracing_driver.h"

namespace support {

void FakeDriver::I2C_Init() {
  transcript.push_back(bus::TraceInit());
}

int FakeDriver::I2C_Start() {
  transcript.push_back(bus::TraceStart(startResult));
  transactionFailed_ =
      startResult != bus::kAcknowledged || failingTransactions.contains(++transactions_);
  return startResult;
}

int FakeDriver::I2C_Address(int address) {
  const auto found = addressResults.find(address);
  const int result = found == addressResults.end() ? bus::kAcknowledged : found->second;
  transcript.push_back(bus::TraceAddress(address, result));
  if (result != bus::kAcknowledged) transactionFailed_ = true;
  return result;
}

void FakeDriver::I2C_Send(int count, const std::uint8_t* bytes) {
  transcript.push_back(bus::TraceSend(count, bytes));
}

void FakeDriver::I2C_Read(int count, std::uint8_t* buffer) {
  for (int i = 0; i < count; ++i) {
    buffer[i] = readPosition_ < readData.size() ? readData[readPosition_++] : 0xEE;
  }
  transcript.push_back(bus::TraceRead(count, buffer));
}

void FakeDriver::I2C_Stop() {
  transcript.push_back(bus::TraceStop());
}

std::string FakeDriver::I2C_Info() {
  transcript.push_back(bus::TraceInfo());
  return "fake driver";
}

}  // namespace support
