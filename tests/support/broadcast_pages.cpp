#include "support/broadcast_pages.h"

#include <algorithm>
#include <map>
#include <optional>
#include <utility>

#include "teletext/hamming.h"
#include "teletext/t42_packet.h"

namespace support {
namespace {

constexpr int kTimeFillingPage = 0xFF;

using Key = std::pair<int, int>;  // number, subcode

bool HeaderDecodes(const teletext::DecodedHeader& header) {
  return std::all_of(header.nibbles.begin(), header.nibbles.end(),
                     [](int nibble) { return nibble >= 0; });
}

class Assembler {
 public:
  void Receive(const teletext::Packet& packet) {
    const auto address = teletext::DecodeAddress(packet);
    if (!address) return;
    if (address->row == 0) {
      ReceiveHeader(packet, address->magazine);
    } else if (address->row < page::kPageRows && current_ && magazine_ == address->magazine) {
      Store(address->row, 0, packet.bytes.data() + teletext::kRowTextOffset,
            teletext::kRowTextLength);
    }
  }

  std::vector<BroadcastPage> Pages() const {
    std::vector<BroadcastPage> pages;
    for (const auto& [key, page] : stored_) pages.push_back(page);
    return pages;
  }

 private:
  void ReceiveHeader(const teletext::Packet& packet, int magazine) {
    const teletext::DecodedHeader header = teletext::DecodeHeader(packet);
    if (current_ && (header.fields.serial || magazine == magazine_)) {
      stored_[Key{current_->number, current_->subcode}] = *current_;
      current_.reset();
    }
    if (!HeaderDecodes(header) || header.fields.page == kTimeFillingPage) return;
    const Key key{magazine << 8 | header.fields.page, header.fields.subcode};
    const auto previous = stored_.find(key);
    if (previous == stored_.end() || header.fields.erase) {
      current_ = BroadcastPage{};
      current_->bytes.fill(' ');
    } else {
      current_ = previous->second;
    }
    current_->number = key.first;
    current_->subcode = key.second;
    current_->nationalOption = header.fields.nationalOption;
    magazine_ = magazine;
    Store(0, 8, packet.bytes.data() + teletext::kHeaderTextOffset, teletext::kHeaderTextLength);
  }

  void Store(int row, int column, const std::uint8_t* bytes, int count) {
    std::uint8_t* cells = current_->bytes.data() + page::kColumns * row + column;
    for (int i = 0; i < count; ++i)
      if (teletext::HasOddParity(bytes[i])) cells[i] = bytes[i] & 0x7F;
  }

  std::map<Key, BroadcastPage> stored_;
  std::optional<BroadcastPage> current_;
  int magazine_ = 0;
};

}  // namespace

std::vector<BroadcastPage> AssemblePages(const std::vector<teletext::Packet>& packets) {
  Assembler assembler;
  for (const teletext::Packet& packet : packets) assembler.Receive(packet);
  return assembler.Pages();
}

}  // namespace support
