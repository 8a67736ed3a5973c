#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "teletext/packet.h"

namespace support {

// A page and subpage: number 0x100-0x8FF, subcode.
using PageAndSubcode = std::pair<int, int>;

// Rows 1-23 of 24 rows of 40 bytes: row 0 carries the clock, and the chip's own columns 0-7.
std::string TextRows(const std::uint8_t* rows);

// Every text of rows 1-23 a decoder could hold of each page and subpage of a recording played in
// a loop: live pages (subtitles, news) change between transmissions, so every version a decoder
// could have held at some header counts, and so does each transmission alone, from spaces, as a
// decoder asked for the page just before it comes holds it.
std::map<PageAndSubcode, std::set<std::string>> HeldTexts(
    const std::vector<teletext::Packet>& packets);

// Bytes of rows 1-23 that differ from the closest of the texts.
long long WrongBytes(const std::set<std::string>& texts, const std::uint8_t* rows);

}  // namespace support
