#include "support/held_texts.h"

#include <algorithm>

#include "support/broadcast_pages.h"
#include "teletext/t42_packet.h"

namespace support {
namespace {

bool IsHeader(const teletext::Packet& packet) {
  const auto address = teletext::DecodeAddress(packet);
  return address && address->row == 0;
}

}  // namespace

std::string TextRows(const std::uint8_t* rows) {
  return std::string(rows + 40, rows + 24 * 40);
}

std::map<PageAndSubcode, std::set<std::string>> HeldTexts(
    const std::vector<teletext::Packet>& packets) {
  std::map<PageAndSubcode, std::set<std::string>> texts;
  for (std::size_t end = 1; end <= packets.size(); ++end) {
    if (end < packets.size() && !IsHeader(packets[end - 1])) continue;
    const std::vector<teletext::Packet> prefix(packets.begin(), packets.begin() + end);
    for (const auto& page : AssemblePages(prefix))
      texts[{page.number, page.subcode}].insert(TextRows(page.bytes.data()));
  }
  // The recording plays in a loop, so the transmission its end cuts goes on with the rows its
  // start begins with.
  std::vector<teletext::Packet> looped = packets;
  looped.insert(looped.end(), packets.begin(), packets.end());
  for (std::size_t start = 0; start < packets.size(); ++start) {
    if (!IsHeader(looped[start])) continue;
    std::size_t end = start + 1;
    while (end < looped.size() && !IsHeader(looped[end])) ++end;
    if (end == looped.size()) continue;
    const std::vector<teletext::Packet> transmission(looped.begin() + start,
                                                     looped.begin() + end + 1);
    for (const auto& page : AssemblePages(transmission))
      texts[{page.number, page.subcode}].insert(TextRows(page.bytes.data()));
  }
  return texts;
}

long long WrongBytes(const std::set<std::string>& texts, const std::uint8_t* rows) {
  const std::string read = TextRows(rows);
  long long fewest = static_cast<long long>(read.size());
  for (const std::string& text : texts) {
    long long wrong = 0;
    for (std::size_t i = 0; i < read.size(); ++i) wrong += read[i] != text[i];
    fewest = std::min(fewest, wrong);
  }
  return fewest;
}

}  // namespace support
