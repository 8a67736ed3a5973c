#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace fuzz {

// Reads a fuzzer's input as a sequence of small decisions, then hands out what is left as data.
// Past the end every read gives 0, so a harness never has to check the length first.
class Input {
 public:
  Input(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

  std::uint8_t Byte() { return position_ < size_ ? data_[position_++] : 0; }
  int Uint16() { return Byte() | (Byte() << 8); }
  std::span<const std::uint8_t> Take(std::size_t count) {
    const std::size_t taken = count < Remaining() ? count : Remaining();
    const std::span<const std::uint8_t> bytes(data_ + position_, taken);
    position_ += taken;
    return bytes;
  }
  std::span<const std::uint8_t> Rest() { return Take(Remaining()); }
  std::size_t Remaining() const { return size_ - position_; }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t position_ = 0;
};

}  // namespace fuzz
