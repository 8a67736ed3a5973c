#include "teletext/t42_packet.h"

#include <gtest/gtest.h>

#include "teletext/hamming.h"

namespace {

using teletext::DecodeAddress;

TEST(T42Packet, HeaderFieldsSurviveEncodingAndDecoding) {
  teletext::HeaderFields fields;
  fields.magazine = 8;
  fields.page = 0x88;
  fields.subcode = 0x3F7F;
  fields.erase = true;
  fields.subtitle = true;
  fields.serial = true;
  fields.nationalOption = 1;
  const teletext::Packet header = teletext::MakeHeader(fields, "ARTE");
  const auto address = DecodeAddress(header);
  ASSERT_TRUE(address);
  EXPECT_EQ(address->magazine, 8);
  EXPECT_EQ(address->row, 0);
  const teletext::HeaderNibbles nibbles = teletext::DecodeHeaderNibbles(header);
  EXPECT_EQ(nibbles[0], 8);
  EXPECT_EQ(nibbles[1], 8);
  EXPECT_EQ(nibbles[2], 0xF);    // S1
  EXPECT_EQ(nibbles[3] & 7, 7);  // S2
  EXPECT_EQ(nibbles[4], 0xF);    // S3
  EXPECT_EQ(nibbles[5] & 3, 3);  // S4
  const teletext::HeaderFlags flags = teletext::FlagsOf(nibbles);
  EXPECT_TRUE(flags.erase);
  EXPECT_TRUE(flags.subtitle);
  EXPECT_FALSE(flags.newsflash);
  EXPECT_TRUE(flags.serial);
  EXPECT_EQ(flags.nationalOption, 1);
  EXPECT_EQ(header.bytes[teletext::kHeaderTextOffset], teletext::WithOddParity('A'));
  EXPECT_EQ(header.bytes[teletext::kHeaderTextOffset + 31], teletext::WithOddParity(' '));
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
  teletext::Packet header = teletext::MakeHeader({}, "");
  header.bytes[2] ^= 0x03;
  EXPECT_EQ(teletext::DecodeHeaderNibbles(header)[0], -1);
}

}  // namespace
