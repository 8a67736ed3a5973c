#include "archive/page_title.h"

#include "archive/cell_text.h"

namespace archive {
namespace {

constexpr int kLastHeadingRow = 4;

}  // namespace

std::string PageTitle(const ArchivedPage& page) {
  if (!page.title.empty()) return page.title;
  const view::TvCells cells = view::DecodeTvPage(page.rows);
  const PageText text(page, cells);
  for (int row = 1; row <= kLastHeadingRow; ++row) {
    std::u32string line;
    for (int c = 0; c < page::kColumns; ++c)
      line +=
          text.At(static_cast<std::size_t>(row * page::kColumns + c), MosaicText::kBlanks, false)
              .View();
    const std::size_t first = line.find_first_not_of(U' ');
    if (first == std::u32string::npos) continue;
    return Utf8(std::u32string_view(line).substr(first, line.find_last_not_of(U' ') - first + 1));
  }
  return {};
}

}  // namespace archive
