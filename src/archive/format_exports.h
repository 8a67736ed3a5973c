#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "archive/archived_page.h"
#include "archive/exporters.h"
#include "view/picture.h"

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

// A picture of up to 256 colours as a PNG with a palette, each pixel a square of scale x scale
// (1-4). Throws std::runtime_error for more colours or a null picture.
Bytes PngOfPicture(const view::Picture& picture, int scale);

}  // namespace archive
