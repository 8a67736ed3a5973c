#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "teletext/packet_source.h"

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

// The eight Hamming-coded bytes of a header, decoded: -1 where a byte cannot be corrected.
// Index: 0 page units, 1 page tens, 2 S1, 3 S2 + C4, 4 S3, 5 S4 + C5 + C6, 6 C7-C10, 7 C11-C14.
using HeaderNibbles = std::array<int, 8>;
HeaderNibbles DecodeHeaderNibbles(const Packet& packet);

// Control bits of a header, from its nibbles (bits of an uncorrectable byte read as 0).
struct HeaderFlags {
  bool erase = false;        // C4
  bool newsflash = false;    // C5
  bool subtitle = false;     // C6
  bool interrupted = false;  // C9
  bool serial = false;       // C11
  int nationalOption = 0;    // C12 + 2 C13 + 4 C14
};
HeaderFlags FlagsOf(const HeaderNibbles& nibbles);

// Builders for sources that generate packets.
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
  int nationalOption = 0;
};
Packet MakeHeader(const HeaderFields& fields, std::string_view text);
// A row packet; text is taken as 7-bit characters, padded with spaces to 40.
Packet MakeRow(int magazine, int row, std::string_view text);

}  // namespace teletext
