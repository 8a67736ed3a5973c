#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace teletext {

// The Latin national option subsets: each replaces the characters at the thirteen national
// positions of the Latin G0 set with those of its languages.
enum class NationalSubset {
  kEnglish,
  kGerman,
  kSwedishFinnishHungarian,
  kItalian,
  kFrench,
  kPortugueseSpanish,
  kCzechSlovak,
  kPolish,
  kTurkish,
  kSerbianCroatianSlovenian,
  kRomanian,
  kEstonian,
  kLettishLithuanian,
};

inline constexpr int kNationalSubsetCount = 13;

// The codes whose character depends on the subset, in the order of the subsets' tables.
inline constexpr std::array<std::uint8_t, 13> kNationalPositions = {
    0x23, 0x24, 0x40, 0x5B, 0x5C, 0x5D, 0x5E, 0x5F, 0x60, 0x7B, 0x7C, 0x7D, 0x7E};

// The index of `code` in kNationalPositions, or -1 when every subset shows the same character.
int NationalPosition(std::uint8_t code);

// The Unicode character of a 7-bit code in a subset. Codes 0x20-0x7F outside the national
// positions are those of Latin G0: ASCII, with 0x7F a full block (U+25A0). Anything else (control
// codes, 8-bit codes) is a space.
char32_t NationalCharacter(NationalSubset subset, std::uint8_t code);

// Any Unicode character as UTF-8, the supplementary planes too (the mosaics' sextants lie there).
std::string Utf8(char32_t c);

// The same character as UTF-8 text, for exports.
std::string NationalText(NationalSubset subset, std::uint8_t code);

// The subset's name in English, as the subsets are known.
std::string_view SubsetName(NationalSubset subset);

}  // namespace teletext
