#include "archive/exporters.h"

#include <stdexcept>

#include "archive/format_exports.h"

namespace archive {

bool HoldsSubpages(ExportFormat format) {
  return format == ExportFormat::kHtml || format == ExportFormat::kTti;
}

std::vector<std::uint8_t> ExportPages(ExportFormat format, std::span<const ArchivedPage> pages,
                                      const ExportOptions& options) {
  if (pages.empty()) throw std::invalid_argument("ExportPages: no page to export");
  if (!HoldsSubpages(format) && pages.size() != 1)
    throw std::invalid_argument("ExportPages: this format holds one subpage per file");
  const ArchivedPage& page = pages.front();
  switch (format) {
    case ExportFormat::kBtx:
      return ExportBtx(page);
    case ExportFormat::kPng:
      return ExportPng(page, options);
    case ExportFormat::kHtml:
      return ExportHtml(pages, options);
    case ExportFormat::kTxt:
      return ExportTxt(page, options);
    case ExportFormat::kT42:
      return ExportT42(page);
    case ExportFormat::kTti:
      return ExportTti(pages);
    case ExportFormat::kJson:
      return ExportJson(page, options);
  }
  throw std::invalid_argument("ExportPages: unknown format");
}

}  // namespace archive
