#include "grouped_pages.h"

#include <algorithm>

#include "broadcast/page_decoder.h"
#include "teletext/t42_packet.h"

namespace broadcasttest {

using broadcast::Transmission;
using teletext::Packet;

std::string Text(const std::uint8_t* bytes) {
  std::string text;
  for (int i = 0; i < 40; ++i) text += static_cast<char>(bytes[i] & 0x7F);
  return text;
}

namespace {

std::string Bytes(const std::uint8_t* bytes) {
  return {reinterpret_cast<const char*>(bytes), 40};
}

Grouped AsGrouped(const Transmission& t) {
  Grouped page{
      .key = t.key, .rows = {}, .first = t.first, .last = t.last, .incomplete = t.incomplete};
  for (int row = 1; row < broadcast::kDisplayRows; ++row)
    if (t.rowsReceived[row]) page.rows[row] = Bytes(t.rows[row].data());
  return page;
}

}  // namespace

std::vector<Grouped> GroupByPage(const std::vector<Packet>& packets) {
  std::vector<Grouped> pages;
  for (std::size_t i = 0; i < packets.size(); ++i) {
    const auto address = teletext::DecodeAddress(packets[i]);
    if (!address || address->row != 0) continue;
    const auto header = teletext::DecodeHeader(packets[i]);
    bool readable = true;
    for (int nibble : header.nibbles) readable = readable && nibble >= 0;
    if (!readable || header.fields.page == 0xFF) continue;
    Grouped page{.key = {address->magazine << 8 | header.fields.page, header.fields.subcode},
                 .rows = {},
                 .first = packets[i].at,
                 .last = packets[i].at,
                 .incomplete = true};
    for (std::size_t j = i + 1; j < packets.size(); ++j) {
      if (packets[j].afterBreak) break;
      const auto other = teletext::DecodeAddress(packets[j]);
      if (!other) continue;
      if (other->row == 0 && (header.fields.serial || other->magazine == address->magazine)) {
        page.incomplete = false;
        break;
      }
      if (other->magazine != address->magazine || other->row == 0 || other->row > 28) continue;
      page.last = packets[j].at;
      if (other->row <= 25) page.rows[other->row] = Bytes(&packets[j].bytes[2]);
    }
    pages.push_back(page);
  }
  return pages;
}

std::vector<Grouped> Decode(const std::vector<Packet>& packets,
                            std::vector<Transmission>* reported) {
  std::vector<Grouped> pages;
  broadcast::PageDecoder decoder([&](const Transmission& t) {
    pages.push_back(AsGrouped(t));
    if (reported) reported->push_back(t);
  });
  for (const auto& packet : packets) decoder.Feed(packet);
  decoder.Finish();
  std::sort(pages.begin(), pages.end(),
            [](const Grouped& a, const Grouped& b) { return a.first < b.first; });
  return pages;
}

}  // namespace broadcasttest
