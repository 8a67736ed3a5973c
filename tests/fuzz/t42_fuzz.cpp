// T42 packets: Hamming 8/4 against its definition, packet addresses, headers built again from
// what was read, recordings.
#include <cstdlib>

#include "source/t42_reader.h"
#include "teletext/hamming.h"
#include "teletext/t42_packet.h"

namespace {

// A decoded byte is at most one bit away from the codeword of its nibble; an undecodable one is
// more than one bit away from every codeword.
void CheckHamming(std::uint8_t byte) {
  const int nibble = teletext::Hamming84Decode(byte);
  if (nibble >= 0) {
    if (__builtin_popcount(byte ^ teletext::Hamming84Encode(nibble)) > 1) std::abort();
    return;
  }
  for (int n = 0; n < 16; ++n) {
    if (__builtin_popcount(byte ^ teletext::Hamming84Encode(n)) <= 1) std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  for (std::size_t i = 0; i < size && i < 64; ++i) CheckHamming(data[i]);
  const std::size_t whole = size - size % teletext::kPacketBytes;
  const std::vector<teletext::Packet> packets =
      source::ReadT42({data, whole}, std::chrono::milliseconds(1));
  source::CountT42(packets);
  for (const teletext::Packet& packet : packets) {
    const auto address = teletext::DecodeAddress(packet);
    if (!address) continue;
    if (address->magazine < 1 || address->magazine > 8 || address->row < 0 || address->row > 31) {
      std::abort();
    }
    if (address->row != 0) continue;
    // A header read whole is built again, field for field, from what was read.
    const teletext::DecodedHeader header = teletext::DecodeHeader(packet);
    bool readWhole = true;
    for (const int nibble : header.nibbles) readWhole = readWhole && nibble >= 0;
    if (readWhole &&
        teletext::DecodeHeader(teletext::MakeHeader(header.fields, "")).fields != header.fields) {
      std::abort();
    }
  }
  return 0;
}
