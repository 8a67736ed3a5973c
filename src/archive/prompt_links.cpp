#include "archive/prompt_links.h"

#include "archive/archived_page.h"

namespace archive {
namespace {

// The link a foreground colour names: red 1, green 2, yellow 3, cyan 6.
int LinkOfColour(int colour) {
  switch (colour) {
    case 1:
      return kRedLink;
    case 2:
      return kGreenLink;
    case 3:
      return kYellowLink;
    case 6:
      return kCyanLink;
    default:
      return kNoLink;
  }
}

bool Visible(const view::TvCell& cell) {
  return !view::IsMosaic(cell) && !cell.conceal && cell.part != view::CellPart::kLowerHalf &&
         (cell.code & 0x7F) > 0x20;
}

}  // namespace

std::array<int, page::kColumns> PromptLinks(std::span<const view::TvCell, page::kColumns> row) {
  std::array<int, page::kColumns> links;
  links.fill(kNoLink);
  std::size_t c = 0;
  while (c < row.size()) {
    const int colour = row[c].foreground & 7;
    std::size_t end = c;
    while (end < row.size() && (row[end].foreground & 7) == colour) ++end;
    const int link = LinkOfColour(colour);
    std::size_t first = c;
    std::size_t last = end;
    while (first < last && !Visible(row[first])) ++first;
    while (last > first && !Visible(row[last - 1])) --last;
    if (link != kNoLink)
      for (std::size_t i = first; i < last; ++i) links[i] = link;
    c = end;
  }
  return links;
}

}  // namespace archive
