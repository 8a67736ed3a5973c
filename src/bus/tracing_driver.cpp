#include "bus/tracing_driver.h"

#include <cstdio>

namespace bus {
namespace {

std::string Hex(int value, int digits) {
  char text[16];
  std::snprintf(text, sizeof text, "%0*x", digits, static_cast<unsigned>(value));
  return text;
}

std::string WithBytes(const char* operation, int count, const std::uint8_t* bytes) {
  std::string line = operation;
  line.append(" ").append(std::to_string(count)).append(":");
  char byte[4];
  for (int i = 0; i < count && bytes != nullptr; ++i) {
    std::snprintf(byte, sizeof byte, " %02x", bytes[i]);
    line.append(byte);
  }
  return line;
}

}  // namespace

std::string TraceInit() {
  return "I2C_Init";
}
std::string TraceStart(int result) {
  return "I2C_Start -> " + std::to_string(result);
}
std::string TraceAddress(int address, int result) {
  return "I2C_Address 0x" + Hex(address, 2) + " -> " + std::to_string(result);
}
std::string TraceSend(int count, const std::uint8_t* bytes) {
  return WithBytes("I2C_Send", count, bytes);
}
std::string TraceRead(int count, const std::uint8_t* bytes) {
  return WithBytes("I2C_Read", count, bytes);
}
std::string TraceStop() {
  return "I2C_Stop";
}
std::string TraceInfo() {
  return "I2C_Info";
}

void TracingDriver::Log(const std::string& line) {
  log_ << line << std::endl;
}

void TracingDriver::I2C_Init() {
  inner_.I2C_Init();
  Log(TraceInit());
}

int TracingDriver::I2C_Start() {
  const int result = inner_.I2C_Start();
  Log(TraceStart(result));
  return result;
}

int TracingDriver::I2C_Address(int address) {
  const int result = inner_.I2C_Address(address);
  Log(TraceAddress(address, result));
  return result;
}

void TracingDriver::I2C_Send(int count, const std::uint8_t* bytes) {
  Log(TraceSend(count, bytes));
  inner_.I2C_Send(count, bytes);
}

void TracingDriver::I2C_Read(int count, std::uint8_t* buffer) {
  inner_.I2C_Read(count, buffer);
  Log(TraceRead(count, buffer));
}

void TracingDriver::I2C_Stop() {
  inner_.I2C_Stop();
  Log(TraceStop());
}

std::string TracingDriver::I2C_Info() {
  Log(TraceInfo());
  return inner_.I2C_Info();
}

}  // namespace bus
