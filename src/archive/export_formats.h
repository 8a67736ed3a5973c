#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "archive/archived_page.h"

// What the program knows of each export format, in one table: the command line, the file names,
// the window's export dialog and the writers all read it.
namespace archive {

enum class ExportFormat { kBtx, kPng, kHtml, kTxt, kT42, kTti, kJson };

struct ExportOptions;

struct ExportFormatRow {
  ExportFormat format;
  std::string_view keyword;    // what --format takes, in lower case
  std::string_view extension;  // of its files, without the dot
  std::string_view label;      // in the export dialog: "Image PNG"
  std::string_view helpNote;   // said after the keyword in the capture's help, or empty
  bool holdsSubpages;          // one file holds every subpage of a page
  int dialogPosition;          // 0 for the export dialog's first type
  // The content of one file: one subpage, or the subpages of a page when the format holds them.
  std::vector<std::uint8_t> (*write)(std::span<const ArchivedPage> pages,
                                     const ExportOptions& options);
};

// Every format, in the order the command line lists them.
std::span<const ExportFormatRow> ExportFormatTable();
const ExportFormatRow& RowOf(ExportFormat format);

// The format a name on the command line or in a dialog gives ("png", "t42"...), or nothing.
std::optional<ExportFormat> ParseExportFormat(std::string_view name);
// The file name extension, without its dot.
std::string_view ExtensionOf(ExportFormat format);
// True for the formats whose one file holds every subpage of a page (HTML, TTI); the others
// write one file per subpage.
bool HoldsSubpages(ExportFormat format);
// The export dialog's types, in its order.
std::vector<ExportFormat> DialogFormats();

// The keywords for a message: "btx, png, html, txt, t42, tti, json".
std::string FormatKeywords();
// The same with what the help says of some: "btx (960 octets, comme « Sauver »), png, …".
std::string FormatKeywordsWithNotes();

}  // namespace archive
