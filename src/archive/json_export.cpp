#include <array>
#include <ctime>
#include <nlohmann/json.hpp>

#include "archive/cell_text.h"
#include "archive/format_exports.h"
#include "archive/join.h"

namespace archive {
namespace {

using nlohmann::json;

constexpr std::array<const char*, 8> kColourNames = {"black", "red",     "green", "yellow",
                                                     "blue",  "magenta", "cyan",  "white"};

std::string Hex(int value, int digits) {
  char text[8];
  std::snprintf(text, sizeof text, "%0*X", digits, value);
  return text;
}

json Received(std::chrono::system_clock::time_point when) {
  if (when.time_since_epoch().count() == 0) return nullptr;
  const std::time_t seconds = std::chrono::system_clock::to_time_t(when);
  std::tm utc{};
  gmtime_r(&seconds, &utc);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
  return text;
}

const char* SizeName(view::CellPart part) {
  switch (part) {
    case view::CellPart::kUpperHalf:
      return "double height, upper half";
    case view::CellPart::kLowerHalf:
      return "double height, lower half";
    case view::CellPart::kWhole:
      break;
  }
  return "normal";
}

json Cell(const view::TvCell& cell, std::uint8_t code, const ArchivedPage& page,
          const ExportOptions& options) {
  json out = {
      {"code", code},
      {"character", Utf8(CellCharacter(cell, page.subset, options.mosaics, true))},
      {"foreground", kColourNames[cell.foreground & 7]},
      {"background", kColourNames[cell.background & 7]},
      {"size", SizeName(cell.part)},
      {"mosaic", IsMosaic(cell)},
      {"flash", cell.flash},
      {"conceal", cell.conceal},
  };
  if (IsMosaic(cell)) {
    out["sextants"] = SextantsOf(cell.code);
    out["separated"] = cell.separated;
  }
  return out;
}

}  // namespace

// Every cell as a television decodes it, with the byte it comes from: "character" is what the
// cell shows (concealed text included, flagged), mosaics as asked.
Bytes ExportJson(const ArchivedPage& page, const ExportOptions& options) {
  const view::TvCells cells = view::DecodeTvPage(page.rows);
  json control = json::array();
  for (int n = 4; n <= 14; ++n)
    if ((page.controlBits >> n & 1) != 0) control.push_back(Join({"C", std::to_string(n)}));
  json rows = json::array();
  for (int row = 0; row < page::kPageRows; ++row) {
    json rowCells = json::array();
    for (int column = 0; column < page::kColumns; ++column) {
      const auto at = static_cast<std::size_t>(row * page::kColumns + column);
      rowCells.push_back(Cell(cells[at], page.rows[at], page, options));
    }
    rows.push_back({{"row", row}, {"cells", std::move(rowCells)}});
  }
  const json out = {
      {"page", Hex(page.page, 3)},
      {"subcode", Hex(page.subcode, 4)},
      {"controlBits", std::move(control)},
      {"nationalOption", page.nationalOption},
      {"characterSet", std::string(teletext::SubsetName(page.subset))},
      {"received", Received(page.received)},
      {"rows", std::move(rows)},
  };
  const std::string text = out.dump(1) + "\n";
  return {text.begin(), text.end()};
}

}  // namespace archive
