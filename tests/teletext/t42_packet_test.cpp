#include "teletext/t42_packet.h"

#include <gtest/gtest.h>

#include "teletext/hamming.h"

namespace {

using teletext::DecodeAddress;
using teletext::HeaderFields;

struct RoundTrip {
  HeaderFields sent{};
  int damagedByte = -1;  // a header byte given two bit errors, or -1 when all arrive intact
  HeaderFields read{};   // what a receiver reads back from the damaged header
};

TEST(T42Packet, HeaderFieldsSurviveEncodingAndDecoding) {
  const RoundTrip cases[] = {
      {.sent = {.magazine = 1, .page = 0x00, .serial = false}},
      {.sent = {.magazine = 8,
                .page = 0x88,
                .subcode = 0x3F7F,
                .erase = true,
                .subtitle = true,
                .nationalOption = 1}},
      {.sent = {.magazine = 3,
                .page = 0xFF,
                .subcode = 0x2A51,
                .newsflash = true,
                .suppressHeader = true,
                .update = true,
                .interrupted = true,
                .inhibitDisplay = true,
                .nationalOption = 7}},
      // The bits of an uncorrectable byte read as 0.
      {.sent = {.magazine = 5, .page = 0x47, .subcode = 0x0071, .erase = true},
       .damagedByte = teletext::kSubcodeS2AndC4,
       .read = {.magazine = 5, .page = 0x47, .subcode = 0x0001}},
      {.sent = {.magazine = 2, .page = 0x19, .nationalOption = 3},
       .damagedByte = teletext::kControlC11ToC14,
       .read = {.magazine = 2, .page = 0x19, .serial = false}},
  };
  for (const RoundTrip& c : cases) {
    SCOPED_TRACE(testing::Message() << "page " << c.sent.magazine << std::hex << c.sent.page);
    teletext::Packet header = teletext::MakeHeader(c.sent, "ARTE");
    if (c.damagedByte >= 0) header.bytes[2 + c.damagedByte] ^= 0x03;
    const auto address = DecodeAddress(header);
    ASSERT_TRUE(address);
    EXPECT_EQ(address->row, 0);
    const teletext::DecodedHeader decoded = teletext::DecodeHeader(header);
    EXPECT_EQ(decoded.fields, c.damagedByte < 0 ? c.sent : c.read);
    for (int byte = 0; byte < teletext::kHeaderBytes; ++byte)
      EXPECT_EQ(decoded.Valid(static_cast<teletext::HeaderByte>(byte)), byte != c.damagedByte)
          << "byte " << byte;
    EXPECT_EQ(header.bytes[teletext::kHeaderTextOffset], teletext::WithOddParity('A'));
    EXPECT_EQ(header.bytes[teletext::kHeaderTextOffset + 31], teletext::WithOddParity(' '));
  }
}

TEST(T42Packet, RowAddressesCoverAllThirtyTwoRows) {
  for (int row = 0; row < 32; ++row) {
    const auto address = DecodeAddress(teletext::MakeRow(3, row, ""));
    ASSERT_TRUE(address);
    EXPECT_EQ(address->magazine, 3);
    EXPECT_EQ(address->row, row);
  }
}

TEST(T42Packet, AddressWithOneBadBitIsCorrectedAndWithTwoIsRejected) {
  teletext::Packet packet = teletext::MakeRow(5, 17, "x");
  packet.bytes[1] ^= 0x40;
  ASSERT_TRUE(DecodeAddress(packet));
  EXPECT_EQ(DecodeAddress(packet)->row, 17);
  packet.bytes[1] ^= 0x01;
  EXPECT_FALSE(DecodeAddress(packet));
}

TEST(T42Packet, UncorrectableControlByteReadsAsMinusOne) {
  teletext::Packet header = teletext::MakeHeader({.page = 0x23}, "");
  header.bytes[2] ^= 0x03;
  const teletext::DecodedHeader decoded = teletext::DecodeHeader(header);
  EXPECT_EQ(decoded.nibbles[teletext::kPageUnits], -1);
  EXPECT_EQ(decoded.nibbles[teletext::kPageTens], 2);
}

}  // namespace
