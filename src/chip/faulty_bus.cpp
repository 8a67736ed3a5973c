#include "chip/faulty_bus.h"

#include <algorithm>

namespace chip {
namespace {

// What a read gets from a bus nobody drives: the pull-ups' ones.
constexpr std::uint8_t kIdleBus = 0xFF;

}  // namespace

FaultyBus::FaultyBus(bus::I2cDriver& bus, const BusFaults& faults, const Clock& clock, Wait wait,
                     std::uint32_t seed)
    : bus_(bus),
      faults_(faults),
      clock_(clock),
      wait_(std::move(wait)),
      random_(seed),
      pluggedSince_(clock.Now()) {}

bool FaultyBus::Chance(double probability) {
  if (probability <= 0) return false;
  if (probability >= 1) return true;
  return std::bernoulli_distribution(probability)(random_);
}

bool FaultyBus::Unplugged() const {
  if (faults_.unplugFor.count() <= 0) return false;
  const std::chrono::nanoseconds period = faults_.unplugAfter + faults_.unplugFor;
  return (clock_.Now() - pluggedSince_) % period >= faults_.unplugAfter;
}

void FaultyBus::Cut() {
  if (state_ == State::kForwarding) bus_.I2C_Stop();
  state_ = State::kCut;
  failed_ = true;
}

bool FaultyBus::LostBoard() {
  if (!Unplugged()) return false;
  ++counters_.unpluggedTransactions;
  Cut();
  return true;
}

bool FaultyBus::Stretch() {
  if (stretched_ || faults_.stretch.count() <= 0) return true;
  stretched_ = true;
  const long long most = faults_.stretch.count();
  const auto hold =
      std::chrono::milliseconds(std::uniform_int_distribution<long long>(most / 2, most)(random_));
  if (hold > kAdapterTimeout) {
    wait_(kAdapterTimeout);
    ++counters_.timeouts;
    return false;
  }
  wait_(hold);
  ++counters_.stretchedTransactions;
  return true;
}

void FaultyBus::I2C_Init() {
  bus_.I2C_Init();
}

int FaultyBus::I2C_Start() {
  failed_ = false;
  stretched_ = false;
  if (Chance(faults_.busy)) {
    ++counters_.busyStarts;
    state_ = State::kCut;
    failed_ = true;
    return bus::kBusInUse;
  }
  if (Unplugged()) {
    // The adapter is there and the bus free: only the board behind it is gone.
    ++counters_.unpluggedTransactions;
    state_ = State::kCut;
    failed_ = true;
    return bus::kAcknowledged;
  }
  const int result = bus_.I2C_Start();
  state_ = result == bus::kAcknowledged ? State::kForwarding : State::kIdle;
  return result;
}

int FaultyBus::I2C_Address(int address) {
  if (state_ == State::kIdle) return bus_.I2C_Address(address);
  if (state_ == State::kForwarding && !LostBoard()) {
    if (!Stretch()) {
      Cut();
    } else if (Chance(faults_.nack)) {
      ++counters_.nackedAddresses;
      Cut();
    } else {
      return bus_.I2C_Address(address);
    }
  }
  failed_ = true;
  return bus::kNotAcknowledged;
}

void FaultyBus::I2C_Send(int count, const std::uint8_t* bytes) {
  if (state_ == State::kIdle) return bus_.I2C_Send(count, bytes);
  if (state_ != State::kForwarding || LostBoard() || bytes == nullptr || count <= 0) return;
  int taken = count;
  if (faults_.nack > 0) {
    for (int i = 0; i < count && taken == count; ++i) {
      if (Chance(faults_.nack)) taken = i;
    }
  }
  bus_.I2C_Send(taken, bytes);
  if (taken < count) {
    ++counters_.nackedBytes;
    Cut();
  }
}

void FaultyBus::I2C_Read(int count, std::uint8_t* buffer) {
  if (state_ == State::kIdle) return bus_.I2C_Read(count, buffer);
  if (buffer == nullptr || count <= 0) return;
  if (state_ != State::kForwarding || LostBoard()) {
    std::fill_n(buffer, count, kIdleBus);
    return;
  }
  bus_.I2C_Read(count, buffer);
  if (faults_.corrupt <= 0) return;
  for (int i = 0; i < count; ++i) {
    if (!Chance(faults_.corrupt)) continue;
    buffer[i] ^= static_cast<std::uint8_t>(1u << std::uniform_int_distribution<int>(0, 7)(random_));
    ++counters_.corruptedBytes;
  }
}

void FaultyBus::I2C_Stop() {
  if (state_ != State::kCut) bus_.I2C_Stop();
  state_ = State::kIdle;
}

bool FaultyBus::LastTransactionFailed() {
  return failed_ || bus_.LastTransactionFailed();
}

std::string FaultyBus::I2C_Info() {
  auto n = [](long long value) { return std::to_string(value); };
  std::string info = bus_.I2C_Info();
  info += "Pannes simulées : " + DescribeBusFaults(faults_) + "\n";
  info += "Pannes vues : " + n(counters_.nackedAddresses) + " adresses refusées, " +
          n(counters_.nackedBytes) + " octets refusés, " + n(counters_.busyStarts) +
          " démarrages refusés (bus occupé), " + n(counters_.unpluggedTransactions) +
          " transactions sans réponse (carte débranchée), " + n(counters_.corruptedBytes) +
          " octets lus altérés, " + n(counters_.stretchedTransactions) +
          " transactions ralenties, " + n(counters_.timeouts) + " délais dépassés\n";
  return info;
}

}  // namespace chip
