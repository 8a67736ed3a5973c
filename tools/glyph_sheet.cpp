// glyph_sheet [--national] OUT.png [SCALE]: every glyph of the set on one sheet, codes 0x20-0xFF
// in rows of sixteen, labelled with their hex digits, each cell on a dark ground so its extent
// shows. With --national, the thirteen national characters of each Latin subset instead, one row
// per subset followed by its name.

#include <cstdint>
#include <iostream>
#include <string_view>

#include "tools/picture_png.h"
#include "view/draw_glyph.h"
#include "view/glyphs.h"
#include "view/national_glyphs.h"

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

view::Picture DrawNationalSheet() {
  constexpr int kPositions = static_cast<int>(teletext::kNationalPositions.size());
  constexpr int kNameColumns = 28;
  const int nameLeft = kPositions * kSlotWidth + kGap;
  view::Picture sheet(nameLeft + kNameColumns * view::kCellWidth,
                      kSlotHeight * teletext::kNationalSubsetCount);
  for (int row = 0; row < teletext::kNationalSubsetCount; ++row) {
    const auto subset = static_cast<teletext::NationalSubset>(row);
    const int top = row * kSlotHeight;
    for (int i = 0; i < kPositions; ++i) {
      view::DrawGlyph(sheet, i * kSlotWidth, top,
                      view::GlyphFor(subset, teletext::kNationalPositions[i]), kGlyphColour,
                      kCellGround);
    }
    const std::string_view name = teletext::SubsetName(subset);
    for (std::size_t i = 0; i < name.size(); ++i) {
      view::DrawGlyph(sheet, nameLeft + static_cast<int>(i) * view::kCellWidth, top,
                      static_cast<std::uint8_t>(name[i]), kLabelColour, kSheetGround);
    }
  }
  return sheet;
}

}  // namespace

int main(int argc, char** argv) {
  const bool national = argc > 1 && std::string_view(argv[1]) == "--national";
  const int first = national ? 2 : 1;
  if (argc < first + 1 || argc > first + 2) {
    std::cerr << "usage: glyph_sheet [--national] OUT.png [SCALE 1-8]\n";
    return 2;
  }
  const int scale = argc == first + 2 ? tools::ParseScale(argv[first + 1]) : 1;
  if (scale == 0) {
    std::cerr << "glyph_sheet: the scale must be a whole number from 1 to 8\n";
    return 2;
  }
  if (!tools::WritePng(national ? DrawNationalSheet() : DrawSheet(), scale, argv[first])) {
    std::cerr << "glyph_sheet: cannot write " << argv[first] << "\n";
    return 1;
  }
  return 0;
}
