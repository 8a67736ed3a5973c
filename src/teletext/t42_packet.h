#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "teletext/packet.h"

// The fields of a T42 packet: its address and, for a page header, its page number, subcode and
// control bits.
namespace teletext {

inline constexpr int kHeaderTextOffset = 10;  // 32 header characters, shown in columns 8-39
inline constexpr int kHeaderTextLength = 32;
inline constexpr int kRowTextOffset = 2;  // 40 characters of rows 1-25
inline constexpr int kRowTextLength = 40;

struct PacketAddress {
  int magazine = 0;  // 1-8
  int row = 0;       // 0-31; 0 is the page header
};

// Empty when a byte of the address cannot be corrected.
std::optional<PacketAddress> DecodeAddress(const Packet& packet);

// What a page header says: sources build headers from it, receivers read it back.
struct HeaderFields {
  int magazine = 1;             // 1-8
  int page = 0;                 // two hex digits, 0x00-0xFF
  int subcode = 0;              // S4 S3 S2 S1 as 0x3F7F at most
  bool erase = false;           // C4
  bool newsflash = false;       // C5
  bool subtitle = false;        // C6
  bool suppressHeader = false;  // C7
  bool update = false;          // C8
  bool interrupted = false;     // C9
  bool inhibitDisplay = false;  // C10
  bool serial = true;           // C11
  int nationalOption = 0;       // C12 + 2 C13 + 4 C14

  bool operator==(const HeaderFields&) const = default;
};

// The eight Hamming-coded bytes of a header after its address, in the order they are sent.
enum HeaderByte {
  kPageUnits,
  kPageTens,
  kSubcodeS1,
  kSubcodeS2AndC4,
  kSubcodeS3,
  kSubcodeS4AndC5C6,
  kControlC7ToC10,
  kControlC11ToC14,
  kHeaderBytes
};

struct DecodedHeader {
  // The bits of a byte that cannot be corrected read as 0; magazine is 0 when the address cannot
  // be corrected.
  HeaderFields fields;
  // Each byte's 4 bits as received, -1 where it cannot be corrected: a receiver that matches
  // page digits or reports reception errors needs to know which.
  std::array<int, kHeaderBytes> nibbles{};

  bool Valid(HeaderByte byte) const { return nibbles[byte] >= 0; }
};
DecodedHeader DecodeHeader(const Packet& packet);

Packet MakeHeader(const HeaderFields& fields, std::string_view text);
// A row packet; text is taken as 7-bit characters, padded with spaces to 40.
Packet MakeRow(int magazine, int row, std::string_view text);

}  // namespace teletext
