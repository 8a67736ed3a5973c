#pragma once

#include <cstdint>
#include <string>

namespace bus {

// What I2C_Start and I2C_Address return. As on the wire, 0 is the acknowledge and anything else
// is a refusal; the program only tells 0 from non-zero, the distinct values are for the trace.
inline constexpr int kAcknowledged = 0;
// No device took the address.
inline constexpr int kNotAcknowledged = 1;
// The bus cannot be used: no adapter to open, or no board on it.
inline constexpr int kBusUnavailable = 1;
// Another program holds the bus for the moment.
inline constexpr int kBusInUse = 2;

// The seven operations of the I2C driver the program talks to the decoder through.
// A transaction is one I2C_Start ... I2C_Stop bracket; each I2C_Address inside it opens a
// segment (a repeated start after the first). Addresses are 8-bit, with the direction in bit 0.
class I2cDriver {
 public:
  virtual ~I2cDriver() = default;

  // Prepares the interface; called once before anything else.
  virtual void I2C_Init() = 0;
  // Opens a transaction. Returns 0 (kAcknowledged) when it may go on, non-zero (kBusUnavailable,
  // kBusInUse) when the bus cannot be used now.
  virtual int I2C_Start() = 0;
  // Begins a segment to the device. Returns 0 (kAcknowledged) when the device acknowledged its
  // address, non-zero (kNotAcknowledged) otherwise.
  virtual int I2C_Address(int address) = 0;
  // Writes count bytes to the device addressed last. Sends in one segment form one stream.
  virtual void I2C_Send(int count, const std::uint8_t* bytes) = 0;
  // Reads count bytes from the device addressed last.
  virtual void I2C_Read(int count, std::uint8_t* buffer) = 0;
  virtual void I2C_Stop() = 0;
  // The driver's own description of itself (backend, device or source, bus counters), for the
  // user to read.
  virtual std::string I2C_Info() = 0;

  // Beside the seven: true when the most recent transaction (the one open now, if any) did not go
  // through whole: its start was refused, an address or a written byte was not acknowledged, or
  // the adapter reported a transfer failed or timed out. Bytes read in such a transaction are not
  // the device's. Bytes that went wrong on the wire unnoticed (I2C has no checksum) do not count.
  virtual bool LastTransactionFailed() = 0;
};

}  // namespace bus
