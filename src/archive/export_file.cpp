#include "archive/export_file.h"

#include <exception>

namespace archive {

page::FileResult WriteExport(ExportFormat format, std::span<const ArchivedPage> pages,
                             const ExportOptions& options, const std::filesystem::path& path) {
  std::vector<std::uint8_t> bytes;
  try {
    bytes = ExportPages(format, pages, options);
  } catch (const std::exception&) {
    return page::WriteFailure(path, "la page n'a pas pu être convertie dans ce format");
  }
  return page::WriteFileAtomically(path, bytes);
}

}  // namespace archive
