#include "bus/no_device_driver.h"

#include <algorithm>

namespace bus {

int NoDeviceDriver::I2C_Start() {
  ++transactions_;
  addressRefused_ = false;
  return kAcknowledged;
}

int NoDeviceDriver::I2C_Address(int /*address*/) {
  ++unanswered_;
  addressRefused_ = true;
  return kNotAcknowledged;
}

void NoDeviceDriver::I2C_Send(int /*count*/, const std::uint8_t* /*bytes*/) {}

void NoDeviceDriver::I2C_Read(int count, std::uint8_t* buffer) {
  std::fill_n(buffer, std::max(count, 0), std::uint8_t{0xFF});
}

std::string NoDeviceDriver::I2C_Info() {
  return "Pilote : aucun décodeur (--no-decoder)\n"
         "Bus : aucun périphérique ne répond\n"
         "Transactions : " +
         std::to_string(transactions_) + "\nAdresses sans réponse : " + std::to_string(unanswered_);
}

}  // namespace bus
