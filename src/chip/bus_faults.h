#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace chip {

// How an emulated bus misbehaves, as real buses do. Everything off by default.
struct BusFaults {
  // Chance that an address or a written byte is not acknowledged; the transaction ends there.
  double nack = 0;
  // Chance that I2C_Start finds the bus held by another master.
  double busy = 0;
  // Chance that a byte read has one bit flipped on the wire; nothing on the bus can tell.
  double corrupt = 0;
  // The board answers for unplugAfter, then not at all for unplugFor, over and over, counted from
  // when the bus was made. A zero unplugFor: never unplugged.
  std::chrono::milliseconds unplugAfter{0};
  std::chrono::milliseconds unplugFor{0};
  // The chip holds the clock low for between half of this and all of it in each transaction; a
  // hold past the adapter's timeout fails the transaction.
  std::chrono::milliseconds stretch{0};
  // The random sequence to replay; without one, each run draws its own.
  std::optional<std::uint32_t> seed;
};

// The faults from a list such as "nack=0.05,busy=0.2,corrupt=0.001,unplug=30+10,stretch=200,
// seed=7" (probabilities from 0 to 1, unplug in seconds, stretch in milliseconds), or, with no
// faults, a message in French naming the item that is wrong.
struct ParsedBusFaults {
  std::optional<BusFaults> faults;
  std::string error;
};
ParsedBusFaults ParseBusFaults(std::string_view list);

// The faults as a list ParseBusFaults reads back, for the user to see what is simulated.
std::string DescribeBusFaults(const BusFaults& faults);

}  // namespace chip
