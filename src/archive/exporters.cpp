#include "archive/exporters.h"

#include <stdexcept>

namespace archive {

std::vector<std::uint8_t> ExportPages(ExportFormat format, std::span<const ArchivedPage> pages,
                                      const ExportOptions& options) {
  if (pages.empty()) throw std::invalid_argument("ExportPages: no page to export");
  const ExportFormatRow& row = RowOf(format);
  if (!row.holdsSubpages && pages.size() != 1)
    throw std::invalid_argument("ExportPages: this format holds one subpage per file");
  return row.write(pages, options);
}

}  // namespace archive
