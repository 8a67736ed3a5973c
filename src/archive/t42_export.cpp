#include "archive/format_exports.h"
#include "teletext/t42_packet.h"

namespace archive {
namespace {

bool Control(const ArchivedPage& page, int n) {
  return (page.controlBits >> n & 1) != 0;
}

std::string RowText(const ArchivedPage& page, int row, int first) {
  std::string text;
  for (int c = first; c < page::kColumns; ++c)
    text += static_cast<char>(page.rows[static_cast<std::size_t>(row * page::kColumns + c)] & 0x7F);
  return text;
}

}  // namespace

// A transmission's own packets when it has them; else the header (its text is row 0's columns 8-39,
// the part a header carries) and rows 1-23, every row sent so that the page reads the same whatever
// a receiver held before.
Bytes ExportT42(const ArchivedPage& page) {
  Bytes bytes;
  const auto add = [&bytes](const teletext::Packet& packet) {
    bytes.insert(bytes.end(), packet.bytes.begin(), packet.bytes.end());
  };
  if (!page.packets.empty()) {
    for (const teletext::Packet& packet : page.packets) add(packet);
    return bytes;
  }
  const int magazine = page.page >> 8 & 7;
  const teletext::HeaderFields fields{.magazine = magazine == 0 ? 8 : magazine,
                                      .page = page.page & 0xFF,
                                      .subcode = page.subcode & 0x3F7F,
                                      .erase = Control(page, 4),
                                      .newsflash = Control(page, 5),
                                      .subtitle = Control(page, 6),
                                      .suppressHeader = Control(page, 7),
                                      .update = Control(page, 8),
                                      .interrupted = Control(page, 9),
                                      .inhibitDisplay = Control(page, 10),
                                      .serial = Control(page, 11),
                                      .nationalOption = page.nationalOption & 7};
  add(teletext::MakeHeader(fields, RowText(page, 0, page::kColumns - teletext::kHeaderTextLength)));
  for (int row = 1; row < page::kPageRows; ++row)
    add(teletext::MakeRow(fields.magazine, row, RowText(page, row, 0)));
  return bytes;
}

}  // namespace archive
