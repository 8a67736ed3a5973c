#pragma once

#include <cstdint>
#include <string>

// The Latin G2 supplementary set and the diacritical marks of its column 4, which a Level 1.5
// decoder places over the page's text with enhancement triplets.
namespace teletext {

// The Unicode character of a 7-bit code of the Latin G2 set; a space outside 0x20-0x7F. The
// marks of column 4 (0x41-0x4F) are their spacing forms; unused codes are spaces.
char32_t LatinG2Character(std::uint8_t code);

// The Latin G0 set without a national option subset, as enhancement triplets address it: ASCII
// with ¤ at 0x24, ¦ at 0x7C and a full block at 0x7F.
char32_t BareLatinG0Character(std::uint8_t code);

// The diacritical marks 1-15, as G2 column 4 and the triplets' modes 0x11-0x1F number them.
inline constexpr int kDiacriticalMarks = 15;

// The combining form of mark 1-15; 0 for any other number.
char32_t CombiningMark(int mark);

// `base` with mark 1-15 as one precomposed character where Unicode has one, else the base and the
// combining mark; mark 0 gives the base alone.
std::u32string Compose(char32_t base, int mark);

}  // namespace teletext
