#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "archive/archived_page.h"
#include "archive/exporters.h"
#include "archive/png_picture.h"

// Each format's writer, one file each; ExportPages chooses among them.
namespace archive {

using Bytes = std::vector<std::uint8_t>;

Bytes ExportBtx(const ArchivedPage& page);
Bytes ExportT42(const ArchivedPage& page);
Bytes ExportTxt(const ArchivedPage& page, const ExportOptions& options);
Bytes ExportJson(const ArchivedPage& page, const ExportOptions& options);
Bytes ExportPng(const ArchivedPage& page, const ExportOptions& options);
Bytes ExportTti(std::span<const ArchivedPage> subpages);
Bytes ExportHtml(std::span<const ArchivedPage> subpages, const ExportOptions& options);

}  // namespace archive
