#pragma once

#include <chrono>
#include <memory>
#include <string>

#include "chip/clock.h"
#include "chip/saa5246.h"
#include "decoder/i2c_driver.h"
#include "teletext/packet_source.h"

namespace chip {

// The seven driver operations over an emulated chip fed by a packet source. Before every call
// the chip receives the packets whose time has come; at construction it has already received
// one whole cycle of the source, as a board that has been on for a while.
class EmulatedDriver : public decoder::I2cDriver {
 public:
  // On the steady clock, the program's default.
  explicit EmulatedDriver(std::unique_ptr<teletext::PacketSource> source);
  // On a clock the caller owns and moves (tests); it must outlive the driver.
  EmulatedDriver(std::unique_ptr<teletext::PacketSource> source, const Clock& clock);

  // I2C_Start then refuses (kBusUnavailable) and the bus carries nothing, as with no decoder or a
  // bus in use.
  void SetStartFails(bool fails) { startFails_ = fails; }

  void I2C_Init() override;
  int I2C_Start() override;
  int I2C_Address(int address) override;
  void I2C_Send(int count, const std::uint8_t* bytes) override;
  void I2C_Read(int count, std::uint8_t* buffer) override;
  void I2C_Stop() override;
  std::string I2C_Info() override;
  bool LastTransactionFailed() override { return transactionFailed_; }

 private:
  void ReceiveOneCycle();
  void CatchUp();

  std::unique_ptr<teletext::PacketSource> source_;
  std::unique_ptr<Clock> ownClock_;
  const Clock* clock_;
  std::chrono::nanoseconds origin_;  // source time 0 on the clock
  teletext::Packet pending_;         // the next packet to arrive
  Saa5246 chip_;
  bool startFails_ = false;
  bool transactionOpen_ = false;  // a start condition is on the bus
  bool transactionFailed_ = false;
  long long failedStarts_ = 0;
  // Packets the broadcast's lines could still carry, as of a source time.
  double lineRoom_ = 0;
  std::chrono::nanoseconds lineRoomAt_{};
  // Packets the catch-up may still skip, as of a clock time.
  double skipRoom_ = 0;
  std::chrono::nanoseconds skipRoomAt_{};
  long long impossiblePackets_ = 0;  // more than the lines could carry, never received
};

}  // namespace chip
