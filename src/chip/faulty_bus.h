#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <random>
#include <string>

#include "bus/i2c_driver.h"
#include "chip/bus_faults.h"
#include "chip/clock.h"

namespace chip {

// Faults seen on the bus, for "A propos..." and for tests.
struct FaultCounters {
  long long nackedAddresses = 0;
  long long nackedBytes = 0;
  long long busyStarts = 0;
  long long corruptedBytes = 0;
  long long unpluggedTransactions = 0;  // found the board gone, or lost it half-way
  long long stretchedTransactions = 0;
  long long timeouts = 0;  // held past the adapter's timeout
};

// A bus that misbehaves as real ones do, between the program and another driver (the emulated
// chip's). A fault ends the transaction as an adapter does: a stop goes out at once, nothing more
// reaches the chip, reads give the idle bus's 0xFF, and LastTransactionFailed says so until the
// next start. Corrupted bytes are the exception: nothing on an I2C bus can notice them. Draws
// come from one generator seeded at construction, so a seed replays a run.
class FaultyBus : public bus::I2cDriver {
 public:
  // Blocks the caller for a clock stretch: a real sleep in the program, a clock move in tests.
  using Wait = std::function<void(std::chrono::nanoseconds)>;
  // The adapter gives up on a held clock after this long, as i2c-dev does (ETIMEDOUT).
  static constexpr std::chrono::seconds kAdapterTimeout{1};

  // bus and clock must outlive this driver; unplugging is timed from now on the clock.
  FaultyBus(bus::I2cDriver& bus, const BusFaults& faults, const Clock& clock, Wait wait,
            std::uint32_t seed);

  void I2C_Init() override;
  int I2C_Start() override;
  int I2C_Address(int address) override;
  void I2C_Send(int count, const std::uint8_t* bytes) override;
  void I2C_Read(int count, std::uint8_t* buffer) override;
  void I2C_Stop() override;
  // The inner driver's information, then the faults asked for and those seen.
  std::string I2C_Info() override;
  bool LastTransactionFailed() override;

  const FaultCounters& counters() const { return counters_; }

 private:
  enum class State {
    kIdle,        // no transaction of ours: calls pass through untouched
    kForwarding,  // a transaction the chip takes part in
    kCut,         // a fault ended it: calls go nowhere until the next start
  };

  bool Chance(double probability);
  bool Unplugged() const;
  // Ends the transaction on the bus because of a fault.
  void Cut();
  // The board gone half-way through the transaction ends it.
  bool LostBoard();
  // Holds the clock for this transaction's stretch; false when the adapter timed out.
  bool Stretch();

  bus::I2cDriver& bus_;
  BusFaults faults_;
  const Clock& clock_;
  Wait wait_;
  std::mt19937 random_;
  std::chrono::nanoseconds pluggedSince_;
  State state_ = State::kIdle;
  bool failed_ = false;
  bool stretched_ = false;  // this transaction's stretch is done
  FaultCounters counters_;
};

}  // namespace chip
