#pragma once

#include <optional>

#include "page/page_state.h"

namespace view {

// The page a press at (x, y) on the page picture links to, read from the marked DisplayBuffer:
// the cell under the press (the black band above row 0 counts as row 0), back over up to three
// digits to the left in the same row, then the four bytes from there in buffer order (near the
// right edge they run on into the next row). Exactly three of them must be digits; the first
// three bytes make the number, which must lie in 100-899. Mosaic cells carry bit 7, so digits
// drawn as mosaics are no links. A press beyond the 40 x 25 cells (on a larger picture opened
// from a file) links nowhere.
std::optional<int> PageLinkAt(const page::PageState& state, int x, int y);

}  // namespace view
