#include <cstdio>

#include "archive/format_exports.h"
#include "archive/join.h"

namespace archive {
namespace {

constexpr char kEscape = 0x1B;

// Page status bits as TTI files give them.
constexpr int kTransmit = 0x8000, kErase = 0x4000;

std::string Hex(int value, int digits) {
  char text[8];
  std::snprintf(text, sizeof text, "%0*X", digits, value);
  return text;
}

int Status(const ArchivedPage& page) {
  int status = kTransmit;
  if ((page.controlBits >> 4 & 1) != 0) status |= kErase;
  status |= (page.controlBits >> 5 & 0x7F);  // C5-C11 in bits 0-6
  status |= (page.nationalOption & 7) << 7;  // C12-C14
  return status;
}

// A row's characters with each control code written as ESC and the code plus 0x40, so that no
// byte of the line is a control code of the file (line ends among them).
std::string RowText(const ArchivedPage& page, int row) {
  std::string text;
  for (int c = 0; c < page::kColumns; ++c) {
    const auto byte =
        static_cast<char>(page.rows[static_cast<std::size_t>(row * page::kColumns + c)] & 0x7F);
    if (byte < 0x20) {
      text += kEscape;
      text += static_cast<char>(byte + 0x40);
    } else {
      text += byte;
    }
  }
  return text;
}

bool Blank(const ArchivedPage& page, int row) {
  for (int c = 0; c < page::kColumns; ++c)
    if ((page.rows[static_cast<std::size_t>(row * page::kColumns + c)] & 0x7F) != ' ') return false;
  return true;
}

}  // namespace

// One page, its subpages in turn, CR LF line ends as inserters write them. Row 0 is kept whole
// (an inserter puts its own header there); blank rows 1-23 are left out, as a page starts blank.
Bytes ExportTti(std::span<const ArchivedPage> subpages) {
  std::string text;
  const auto line = [&text](const std::string& content) { text.append(content).append("\r\n"); };
  line(Join({"DE,P", Hex(subpages.front().page, 3)}));
  line("CT,8,T");
  for (std::size_t i = 0; i < subpages.size(); ++i) {
    const ArchivedPage& page = subpages[i];
    const int number = subpages.size() == 1 ? 0 : static_cast<int>(i) + 1;
    line(Join({"PN,", Hex(page.page, 3), number < 10 ? "0" : "", std::to_string(number)}));
    line(Join({"SC,", Hex(page.subcode & 0x3F7F, 4)}));
    line(Join({"PS,", Hex(Status(page), 4)}));
    for (int row = 0; row < page::kPageRows; ++row)
      if (row == 0 || !Blank(page, row))
        line(Join({"OL,", std::to_string(row), ",", RowText(page, row)}));
  }
  return {text.begin(), text.end()};
}

}  // namespace archive
