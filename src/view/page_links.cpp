#include "view/page_links.h"

#include <algorithm>
#include <cstddef>
#include <tuple>

#include "view/glyphs.h"

namespace view {
namespace {

// The last window, from row 24 column 39, ends three bytes past the screen's cells.
static_assert(page::kScreenBytes + 3 <=
              std::tuple_size_v<decltype(page::PageState::DisplayBuffer)>);

bool IsDigit(std::uint8_t byte) {
  return byte >= 0x30 && byte <= 0x39;
}

}  // namespace

std::optional<int> PageLinkAt(const page::PageState& state, int x, int y) {
  int c = std::max(x / kCellWidth, 0);
  const int r = std::max(y / kCellHeight - 1, 0);
  if (c >= page::kColumns || r >= page::kScreenRows) return std::nullopt;

  const auto& cells = state.DisplayBuffer;
  const int rowStart = page::kColumns * r;
  for (int step = 0; step < 3 && c > 0 && IsDigit(cells[rowStart + c - 1]); ++step) --c;

  const std::size_t first = static_cast<std::size_t>(rowStart + c);
  const int digits =
      static_cast<int>(std::count_if(cells.begin() + first, cells.begin() + first + 4, IsDigit));
  if (digits != 3) return std::nullopt;

  const int number =
      100 * (cells[first] - 0x30) + 10 * (cells[first + 1] - 0x30) + (cells[first + 2] - 0x30);
  if (number < page::kFirstPage || number > page::kLastPage) return std::nullopt;
  return number;
}

}  // namespace view
