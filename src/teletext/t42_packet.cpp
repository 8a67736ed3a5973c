#include "teletext/t42_packet.h"

#include <algorithm>

#include "teletext/hamming.h"

namespace teletext {
namespace {

std::array<std::uint8_t, 2> EncodeAddress(int magazine, int row) {
  const int mag = magazine & 7;
  return {Hamming84Encode(mag | (row & 1) << 3), Hamming84Encode(row >> 1)};
}

void PutText(Packet& packet, int offset, int length, std::string_view text) {
  for (int i = 0; i < length; ++i) {
    const std::uint8_t character =
        i < static_cast<int>(text.size()) ? static_cast<std::uint8_t>(text[i]) : ' ';
    packet.bytes[offset + i] = WithOddParity(character);
  }
}

}  // namespace

std::optional<PacketAddress> DecodeAddress(const Packet& packet) {
  const int low = Hamming84Decode(packet.bytes[0]);
  const int high = Hamming84Decode(packet.bytes[1]);
  if (low < 0 || high < 0) return std::nullopt;
  const int magazine = low & 7;
  return PacketAddress{magazine == 0 ? 8 : magazine, (low >> 3) | high << 1};
}

DecodedHeader DecodeHeader(const Packet& packet) {
  DecodedHeader header;
  for (int i = 0; i < kHeaderBytes; ++i) header.nibbles[i] = Hamming84Decode(packet.bytes[2 + i]);
  auto bits = [&header](HeaderByte byte) { return std::max(header.nibbles[byte], 0); };
  HeaderFields& fields = header.fields;
  const auto address = DecodeAddress(packet);
  fields.magazine = address ? address->magazine : 0;
  fields.page = bits(kPageTens) << 4 | bits(kPageUnits);
  fields.subcode = (bits(kSubcodeS4AndC5C6) & 3) << 12 | bits(kSubcodeS3) << 8 |
                   (bits(kSubcodeS2AndC4) & 7) << 4 | bits(kSubcodeS1);
  fields.erase = (bits(kSubcodeS2AndC4) & 8) != 0;
  fields.newsflash = (bits(kSubcodeS4AndC5C6) & 4) != 0;
  fields.subtitle = (bits(kSubcodeS4AndC5C6) & 8) != 0;
  fields.suppressHeader = (bits(kControlC7ToC10) & 1) != 0;
  fields.update = (bits(kControlC7ToC10) & 2) != 0;
  fields.interrupted = (bits(kControlC7ToC10) & 4) != 0;
  fields.inhibitDisplay = (bits(kControlC7ToC10) & 8) != 0;
  fields.serial = (bits(kControlC11ToC14) & 1) != 0;
  fields.nationalOption = bits(kControlC11ToC14) >> 1;
  return header;
}

Packet MakeHeader(const HeaderFields& fields, std::string_view text) {
  Packet packet;
  const auto address = EncodeAddress(fields.magazine, 0);
  std::copy(address.begin(), address.end(), packet.bytes.begin());
  const int s1 = fields.subcode & 0x0F, s2 = (fields.subcode >> 4) & 0x07;
  const int s3 = (fields.subcode >> 8) & 0x0F, s4 = (fields.subcode >> 12) & 0x03;
  const int nibbles[kHeaderBytes] = {fields.page & 0x0F,
                                     (fields.page >> 4) & 0x0F,
                                     s1,
                                     s2 | (fields.erase ? 8 : 0),
                                     s3,
                                     s4 | (fields.newsflash ? 4 : 0) | (fields.subtitle ? 8 : 0),
                                     (fields.suppressHeader ? 1 : 0) | (fields.update ? 2 : 0) |
                                         (fields.interrupted ? 4 : 0) |
                                         (fields.inhibitDisplay ? 8 : 0),
                                     (fields.serial ? 1 : 0) | (fields.nationalOption & 7) << 1};
  for (int i = 0; i < kHeaderBytes; ++i) packet.bytes[2 + i] = Hamming84Encode(nibbles[i]);
  PutText(packet, kHeaderTextOffset, kHeaderTextLength, text);
  return packet;
}

Packet MakeRow(int magazine, int row, std::string_view text) {
  Packet packet;
  const auto address = EncodeAddress(magazine, row);
  std::copy(address.begin(), address.end(), packet.bytes.begin());
  PutText(packet, kRowTextOffset, kRowTextLength, text);
  return packet;
}

}  // namespace teletext
