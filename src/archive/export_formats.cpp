#include "archive/export_formats.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <stdexcept>

#include "archive/format_exports.h"

namespace archive {
namespace {

// Writers of one subpage, for the table.
template <Bytes (*Export)(const ArchivedPage&)>
Bytes One(std::span<const ArchivedPage> pages, const ExportOptions&) {
  return Export(pages.front());
}
template <Bytes (*Export)(const ArchivedPage&, const ExportOptions&)>
Bytes OneWith(std::span<const ArchivedPage> pages, const ExportOptions& options) {
  return Export(pages.front(), options);
}
Bytes Tti(std::span<const ArchivedPage> pages, const ExportOptions&) {
  return ExportTti(pages);
}

constexpr std::array<ExportFormatRow, 7> kFormats = {{
    {ExportFormat::kBtx, "btx", "btx", "Binaire btx", "960 octets, comme « Sauver »", false, 6,
     One<ExportBtx>},
    {ExportFormat::kPng, "png", "png", "Image PNG", "", false, 0, OneWith<ExportPng>},
    {ExportFormat::kHtml, "html", "html", "Page web HTML", "", true, 1, ExportHtml},
    {ExportFormat::kTxt, "txt", "txt", "Texte UTF-8", "UTF-8", false, 2, OneWith<ExportTxt>},
    {ExportFormat::kT42, "t42", "t42", "Paquets T42", "", false, 3, One<ExportT42>},
    {ExportFormat::kTti, "tti", "tti", "Page TTI", "", true, 4, Tti},
    {ExportFormat::kJson, "json", "json", "Cellules JSON", "", false, 5, OneWith<ExportJson>},
}};

}  // namespace

std::span<const ExportFormatRow> ExportFormatTable() {
  return kFormats;
}

const ExportFormatRow& RowOf(ExportFormat format) {
  for (const ExportFormatRow& row : kFormats)
    if (row.format == format) return row;
  throw std::invalid_argument("unknown export format");
}

std::optional<ExportFormat> ParseExportFormat(std::string_view name) {
  const auto same = [name](std::string_view known) {
    return std::equal(name.begin(), name.end(), known.begin(), known.end(), [](char a, char b) {
      return std::tolower(static_cast<unsigned char>(a)) == b;
    });
  };
  for (const ExportFormatRow& row : kFormats)
    if (same(row.keyword)) return row.format;
  return std::nullopt;
}

std::string_view ExtensionOf(ExportFormat format) {
  return RowOf(format).extension;
}

bool HoldsSubpages(ExportFormat format) {
  return RowOf(format).holdsSubpages;
}

std::vector<ExportFormat> DialogFormats() {
  std::vector<ExportFormatRow> rows(kFormats.begin(), kFormats.end());
  std::ranges::sort(rows, {}, &ExportFormatRow::dialogPosition);
  std::vector<ExportFormat> formats(rows.size());
  std::ranges::transform(rows, formats.begin(), &ExportFormatRow::format);
  return formats;
}

std::string FormatKeywords() {
  std::string list;
  for (const ExportFormatRow& row : kFormats)
    list.append(list.empty() ? "" : ", ").append(row.keyword);
  return list;
}

std::string FormatKeywordsWithNotes() {
  std::string list;
  for (const ExportFormatRow& row : kFormats) {
    list.append(list.empty() ? "" : ", ").append(row.keyword);
    if (!row.helpNote.empty()) list.append(" (").append(row.helpNote).append(")");
  }
  return list;
}

}  // namespace archive
