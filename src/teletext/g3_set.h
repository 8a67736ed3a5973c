#pragma once

#include <cstdint>

// The G3 set of smooth mosaics and line drawing characters, which enhancement triplets place over
// a page's text. It is fixed: no national option or designation changes it.
namespace teletext {

// The Unicode character of a 7-bit code of the G3 set; a space outside 0x20-0x7F and at the four
// codes the set leaves unassigned (0x6E, 0x6F, 0x7E, 0x7F). 0x5F is a space in the background
// colour, U+00A0.
char32_t G3Character(std::uint8_t code);

}  // namespace teletext
