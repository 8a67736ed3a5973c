// glyph_sheet OUT.png [SCALE]: every glyph of the set on one sheet, codes 0x20-0xFF in rows of
// sixteen, labelled with their hex digits, each cell on a dark ground so its extent shows.

#include <cstdint>
#include <iostream>

#include "tools/picture_png.h"
#include "view/draw_glyph.h"
#include "view/glyphs.h"

namespace {

constexpr int kGap = 2;
constexpr int kSlotWidth = view::kCellWidth + kGap;
constexpr int kSlotHeight = view::kCellHeight + kGap;
constexpr int kLabelWidth = 2 * view::kCellWidth + kGap;
constexpr int kFirstRow = 0x2;
constexpr int kRows = 0x10 - kFirstRow;

constexpr std::uint32_t kCellGround = view::Rgb(0, 0, 112);
constexpr std::uint32_t kGlyphColour = view::Rgb(255, 255, 255);
constexpr std::uint32_t kLabelColour = view::Rgb(255, 255, 0);
constexpr std::uint32_t kSheetGround = view::Rgb(0, 0, 0);

std::uint8_t HexDigit(int value) {
  return static_cast<std::uint8_t>(value < 10 ? '0' + value : 'A' + value - 10);
}

view::Picture DrawSheet() {
  view::Picture sheet(kLabelWidth + 16 * kSlotWidth, kSlotHeight * (kRows + 1));
  for (int column = 0; column < 16; ++column) {
    view::DrawGlyph(sheet, kLabelWidth + column * kSlotWidth, 0, HexDigit(column), kLabelColour,
                    kSheetGround);
  }
  for (int row = 0; row < kRows; ++row) {
    const int top = (row + 1) * kSlotHeight;
    view::DrawGlyph(sheet, 0, top, HexDigit(kFirstRow + row), kLabelColour, kSheetGround);
    view::DrawGlyph(sheet, view::kCellWidth, top, 'x', kLabelColour, kSheetGround);
    for (int column = 0; column < 16; ++column) {
      const int code = (kFirstRow + row) * 16 + column;
      view::DrawGlyph(sheet, kLabelWidth + column * kSlotWidth, top,
                      static_cast<std::uint8_t>(code), kGlyphColour, kCellGround);
    }
  }
  return sheet;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2 || argc > 3) {
    std::cerr << "usage: glyph_sheet OUT.png [SCALE 1-8]\n";
    return 2;
  }
  const int scale = argc == 3 ? tools::ParseScale(argv[2]) : 1;
  if (scale == 0) {
    std::cerr << "glyph_sheet: the scale must be a whole number from 1 to 8\n";
    return 2;
  }
  if (!tools::WritePng(DrawSheet(), scale, argv[1])) {
    std::cerr << "glyph_sheet: cannot write " << argv[1] << "\n";
    return 1;
  }
  return 0;
}
