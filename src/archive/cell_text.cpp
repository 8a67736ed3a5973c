#include "archive/cell_text.h"

namespace archive {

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

int SextantsOf(std::uint8_t mosaic) {
  return (mosaic & 0x1F) | (mosaic & 0x40) >> 1;
}

char32_t SextantCharacter(int sextants) {
  constexpr int kLeft = 0b010101, kRight = 0b101010, kAll = 0b111111;
  switch (sextants) {
    case 0:
      return U' ';
    case kLeft:
      return U'\u258C';
    case kRight:
      return U'\u2590';
    case kAll:
      return U'\u2588';
    default:
      // U+1FB00 is sextant 1 alone; the block skips the three patterns above.
      return static_cast<char32_t>(0x1FB00 + sextants - 1 - (sextants > kLeft ? 1 : 0) -
                                   (sextants > kRight ? 1 : 0));
  }
}

bool IsMosaic(const view::TvCell& cell) {
  return cell.code >= 0xA0 && (cell.code < 0xC0 || cell.code >= 0xE0);
}

char32_t CellCharacter(const view::TvCell& cell, teletext::NationalSubset subset,
                       MosaicText mosaics, bool reveal) {
  if (cell.conceal && !reveal) return U' ';
  if (IsMosaic(cell))
    return mosaics == MosaicText::kSextants ? SextantCharacter(SextantsOf(cell.code)) : U' ';
  const std::uint8_t code = cell.code & 0x7F;
  if (code < 0x20) return U' ';
  return teletext::NationalCharacter(subset, code);
}

}  // namespace archive
