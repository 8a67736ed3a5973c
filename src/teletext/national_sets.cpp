#include "teletext/national_sets.h"

#include <algorithm>

namespace teletext {
namespace {

struct SubsetTable {
  std::string_view name;
  // The characters at kNationalPositions, in that order.
  std::array<char32_t, 13> characters;
};

// One row per subset, in the order of NationalSubset. The Turkish currency sign is drawn in the
// broadcast set as a T and an L together: the Turkish lira sign is its nearest Unicode character.
constexpr std::array<SubsetTable, kNationalSubsetCount> kSubsets = {{
    {"English", {U'£', U'$', U'@', U'←', U'½', U'→', U'↑', U'#', U'—', U'¼', U'‖', U'¾', U'÷'}},
    {"German", {U'#', U'$', U'§', U'Ä', U'Ö', U'Ü', U'^', U'_', U'°', U'ä', U'ö', U'ü', U'ß'}},
    {"Swedish/Finnish/Hungarian",
     {U'#', U'¤', U'É', U'Ä', U'Ö', U'Å', U'Ü', U'_', U'é', U'ä', U'ö', U'å', U'ü'}},
    {"Italian", {U'£', U'$', U'é', U'°', U'ç', U'→', U'↑', U'#', U'ù', U'à', U'ò', U'è', U'ì'}},
    {"French", {U'é', U'ï', U'à', U'ë', U'ê', U'ù', U'î', U'#', U'è', U'â', U'ô', U'û', U'ç'}},
    {"Portuguese/Spanish",
     {U'ç', U'$', U'¡', U'á', U'é', U'í', U'ó', U'ú', U'¿', U'ü', U'ñ', U'è', U'à'}},
    {"Czech/Slovak",
     {U'#', U'ů', U'č', U'ť', U'ž', U'ý', U'í', U'ř', U'é', U'á', U'ě', U'ú', U'š'}},
    {"Polish", {U'#', U'ń', U'ą', U'Ƶ', U'Ś', U'Ł', U'ć', U'ó', U'ę', U'ż', U'ś', U'ł', U'ź'}},
    {"Turkish", {U'₺', U'ğ', U'İ', U'Ş', U'Ö', U'Ç', U'Ü', U'Ğ', U'ı', U'ş', U'ö', U'ç', U'ü'}},
    {"Serbian/Croatian/Slovenian",
     {U'#', U'Ë', U'Č', U'Ć', U'Ž', U'Đ', U'Š', U'ë', U'č', U'ć', U'ž', U'đ', U'š'}},
    {"Romanian", {U'#', U'¤', U'Ţ', U'Â', U'Ş', U'Ă', U'Î', U'ı', U'ţ', U'â', U'ş', U'ă', U'î'}},
    {"Estonian", {U'#', U'õ', U'Š', U'Ä', U'Ö', U'Ž', U'Ü', U'Õ', U'š', U'ä', U'ö', U'ž', U'ü'}},
    {"Lettish/Lithuanian",
     {U'#', U'$', U'Š', U'ė', U'ę', U'Ž', U'č', U'ū', U'š', U'ą', U'ų', U'ž', U'į'}},
}};

constexpr char32_t kFullBlock = U'■';

}  // namespace

std::string Utf8(char32_t c) {
  std::string out;
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | c >> 6);
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | c >> 12);
    out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | c >> 18);
    out += static_cast<char>(0x80 | (c >> 12 & 0x3F));
    out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
  return out;
}

int NationalPosition(std::uint8_t code) {
  const auto* found = std::find(kNationalPositions.begin(), kNationalPositions.end(), code);
  return found == kNationalPositions.end() ? -1
                                           : static_cast<int>(found - kNationalPositions.begin());
}

char32_t NationalCharacter(NationalSubset subset, std::uint8_t code) {
  if (code < 0x20 || code > 0x7F) return U' ';
  if (code == 0x7F) return kFullBlock;
  const int position = NationalPosition(code);
  if (position < 0) return code;
  return kSubsets[static_cast<std::size_t>(subset)].characters[static_cast<std::size_t>(position)];
}

std::string NationalText(NationalSubset subset, std::uint8_t code) {
  return Utf8(NationalCharacter(subset, code));
}

std::string_view SubsetName(NationalSubset subset) {
  return kSubsets[static_cast<std::size_t>(subset)].name;
}

}  // namespace teletext
