#include "teletext/french_text.h"

#include <array>
#include <utility>

namespace teletext {
namespace {

// Code points and their teletext character.
constexpr std::array<std::pair<char32_t, char>, 28> kMap = {{
    {U'é', 0x23}, {U'ï', 0x24}, {U'à', 0x40}, {U'ë', 0x5B}, {U'ê', 0x5C}, {U'ù', 0x5D},
    {U'î', 0x5E}, {U'#', 0x5F}, {U'è', 0x60}, {U'â', 0x7B}, {U'ô', 0x7C}, {U'û', 0x7D},
    {U'ç', 0x7E}, {U'É', 'E'},  {U'È', 'E'},  {U'Ê', 'E'},  {U'Ë', 'E'},  {U'À', 'A'},
    {U'Â', 'A'},  {U'Î', 'I'},  {U'Ï', 'I'},  {U'Ô', 'O'},  {U'Ù', 'U'},  {U'Û', 'U'},
    {U'Ç', 'C'},  {U'’', '\''}, {U'«', '"'},  {U'»', '"'},
}};

// The subset gives these ASCII positions to accented letters.
constexpr std::string_view kTakenPositions = "$@[\\]^_`{|}~";

char Translate(char32_t code) {
  for (const auto& [from, to] : kMap)
    if (from == code) return to;
  if (code < 0x80 && kTakenPositions.find(static_cast<char>(code)) == std::string_view::npos)
    return static_cast<char>(code);
  return '?';
}

}  // namespace

std::string FrenchText(std::string_view utf8) {
  std::string out;
  for (std::size_t i = 0; i < utf8.size();) {
    const auto lead = static_cast<unsigned char>(utf8[i]);
    int length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    char32_t code = length == 1 ? lead : lead & (0x3F >> (length - 1));
    bool whole = true;
    for (int k = 1; k < length; ++k) {
      const bool continuation =
          i + k < utf8.size() && (static_cast<unsigned char>(utf8[i + k]) & 0xC0) == 0x80;
      if (!continuation) {
        length = k;
        whole = false;
        break;
      }
      code = code << 6 | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
    }
    out += whole ? Translate(code) : '?';
    i += length;
  }
  return out;
}

}  // namespace teletext
