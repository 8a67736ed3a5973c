#include "support/ts_builder.h"

#include <algorithm>

namespace tstest {
namespace {

using support::Bytes;

std::uint8_t Reversed(std::uint8_t byte) {
  std::uint8_t out = 0;
  for (int i = 0; i < 8; ++i)
    if (byte & (1 << i)) out = static_cast<std::uint8_t>(out | (0x80 >> i));
  return out;
}

// A teletext descriptor entry: language, type and magazine, page tens and units.
Bytes Entry(const source::TeletextLanguage& language) {
  const int magazine = language.page / 100 % 8, tens = language.page / 10 % 10;
  return {static_cast<std::uint8_t>(language.code.at(0)),
          static_cast<std::uint8_t>(language.code.at(1)),
          static_cast<std::uint8_t>(language.code.at(2)),
          static_cast<std::uint8_t>(static_cast<int>(language.type) << 3 | magazine),
          static_cast<std::uint8_t>(tens << 4 | language.page % 10)};
}

}  // namespace

void TsBuilder::Pat() {
  Section(0, {0x00, 0xB0, 13, 0x00, 0x01, 0xC1, 0x00, 0x00, 0x00, 0x01,
              static_cast<std::uint8_t>(0xE0 | kPmtPid >> 8),
              static_cast<std::uint8_t>(kPmtPid & 0xFF), 0, 0, 0, 0});
}

void TsBuilder::Pmt(const std::vector<PmtStream>& teletext) {
  Bytes es;
  for (const PmtStream& stream : teletext) {
    Bytes descriptor = {0x56, 0};
    for (const auto& language : stream.languages) {
      const Bytes entry = Entry(language);
      descriptor.insert(descriptor.end(), entry.begin(), entry.end());
    }
    descriptor[1] = static_cast<std::uint8_t>(descriptor.size() - 2);
    es.insert(es.end(), {0x06, static_cast<std::uint8_t>(0xE0 | stream.pid >> 8),
                         static_cast<std::uint8_t>(stream.pid & 0xFF), 0xF0,
                         static_cast<std::uint8_t>(descriptor.size())});
    es.insert(es.end(), descriptor.begin(), descriptor.end());
  }
  Bytes section = {0x02, 0xB0, 0, 0x00, 0x01, 0xC1, 0x00, 0x00, 0xE1, 0x00, 0xF0, 0x00};
  section.insert(section.end(), es.begin(), es.end());
  section.insert(section.end(), {0, 0, 0, 0});
  section[2] = static_cast<std::uint8_t>(section.size() - 3);
  Section(kPmtPid, section);
}

int TsBuilder::Pes(int pid, long long pts, const std::vector<teletext::Packet>& packets) {
  Bytes data = {0x10};
  for (const teletext::Packet& packet : packets) {
    data.insert(data.end(), {0x02, 44, 0xE0, 0xE4});
    for (std::uint8_t byte : packet.bytes) data.push_back(Reversed(byte));
  }
  Bytes pes = {0x00,
               0x00,
               0x01,
               0xBD,
               0,
               0,
               0x80,
               0x80,
               5,
               static_cast<std::uint8_t>(0x21 | (pts >> 29 & 0x0E)),
               static_cast<std::uint8_t>(pts >> 22),
               static_cast<std::uint8_t>(0x01 | (pts >> 14 & 0xFE)),
               static_cast<std::uint8_t>(pts >> 7),
               static_cast<std::uint8_t>(0x01 | (pts << 1 & 0xFE))};
  pes.insert(pes.end(), data.begin(), data.end());
  pes[4] = static_cast<std::uint8_t>((pes.size() - 6) >> 8);
  pes[5] = static_cast<std::uint8_t>((pes.size() - 6) & 0xFF);
  return Payload(pid, pes);
}

void TsBuilder::Section(int pid, Bytes section) {
  section.insert(section.begin(), 0x00);  // pointer field
  Payload(pid, section);
}

int TsBuilder::Payload(int pid, const Bytes& payload) {
  int count = 0;
  for (std::size_t offset = 0; offset < payload.size(); offset += 184, ++count) {
    const std::size_t size = std::min<std::size_t>(184, payload.size() - offset);
    Bytes packet(stride_ - 188, 0x00);  // M2TS time stamp
    const std::uint8_t unitStart = offset == 0 ? 0x40 : 0x00;
    packet.insert(packet.end(), {0x47, static_cast<std::uint8_t>(unitStart | pid >> 8),
                                 static_cast<std::uint8_t>(pid & 0xFF)});
    std::uint8_t& continuity = continuity_[pid];
    if (size < 184) {
      const std::size_t stuffing = 184 - size - 1;
      packet.push_back(static_cast<std::uint8_t>(0x30 | continuity));
      packet.push_back(static_cast<std::uint8_t>(stuffing));
      if (stuffing > 0) {
        packet.push_back(0x00);
        packet.insert(packet.end(), stuffing - 1, 0xFF);
      }
    } else {
      packet.push_back(static_cast<std::uint8_t>(0x10 | continuity));
    }
    continuity = (continuity + 1) & 0x0F;
    packet.insert(packet.end(), payload.begin() + static_cast<std::ptrdiff_t>(offset),
                  payload.begin() + static_cast<std::ptrdiff_t>(offset + size));
    bytes.insert(bytes.end(), packet.begin(), packet.end());
  }
  return count;
}

}  // namespace tstest
