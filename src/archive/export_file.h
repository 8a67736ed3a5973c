#pragma once

#include <filesystem>
#include <span>

#include "archive/exporters.h"
#include "page/page_files.h"

namespace archive {

// Writes one exported file as page files are written: whole or not at all (a temporary file
// renamed over the target), a failure said in French with the file's name.
page::FileResult WriteExport(ExportFormat format, std::span<const ArchivedPage> pages,
                             const ExportOptions& options, const std::filesystem::path& path);

}  // namespace archive
