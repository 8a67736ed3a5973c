#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "archive/archived_page.h"
#include "archive/export_formats.h"

namespace archive {

// How mosaic cells become text.
enum class MosaicText { kBlanks, kSextants };

struct ExportOptions {
  int scale = 1;        // picture formats: whole-pixel enlargement, 1-4
  bool reveal = false;  // concealed text shown
  // PNG at scale 2 and above: text rounded as a television's character generator rounds it
  // (view::DrawSmoothTvPage), rather than each pixel enlarged.
  bool smoothing = true;
  MosaicText mosaics = MosaicText::kBlanks;
  // The file (relative to the exported one) a page number on the page links to, or empty when
  // that page is not in the archive; no links when not set. It is given the number as the page
  // shows it, 100-899 in decimal (page 0x123 is 123). HTML only.
  std::function<std::string(int page)> linkFor;
  // The same for the target of one of the page's links (0x100-0x8FF, as the link gives it): the
  // words of its prompt (row 24) link there, or are marked as leading out of the archive when it
  // gives nothing. HTML only; the prompt's words are plain when not set.
  std::function<std::string(int page)> linkForTarget;
};

// The content of one exported file: the subpages of one page in subcode order for a format that
// holds subpages, exactly one subpage otherwise.
std::vector<std::uint8_t> ExportPages(ExportFormat format, std::span<const ArchivedPage> pages,
                                      const ExportOptions& options = {});

}  // namespace archive
