#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "page/page_state.h"
#include "teletext/level15.h"
#include "view/tv_cells.h"

namespace view {

// Where a Level 1.5 television shows something other than a cell's own code in the page's
// default G0 set: the cells after an ESC code of a row (until the next one) show their code in
// the second G0 set; the cells where the page's triplets place a character show that one. The
// lower half of a double-height character shows what its upper half shows, its own placed
// character or not. The picture and the text exports both read it, so that they agree.
struct Level15Cells {
  std::array<std::uint64_t, page::kPageRows> second{};  // bit c of row r: in the second set
  std::array<std::uint64_t, page::kPageRows> placed{};  // bit c of row r: characters[40 r + c]
  // Read only where `placed` says.
  std::array<teletext::EnhancedCell, page::kPageBytes> characters{};

  bool Second(std::size_t at) const { return Bit(second, at); }
  bool Placed(std::size_t at) const { return Bit(placed, at); }

 private:
  static bool Bit(const std::array<std::uint64_t, page::kPageRows>& bits, std::size_t at) {
    return (bits[at / page::kColumns] >> (at % page::kColumns) & 1u) != 0;
  }
};

// A placed character takes the cell whether or not it is in the second set. Without a second
// set, no cell is.
Level15Cells Level15CellsOf(std::span<const std::uint8_t, page::kPageBytes> bytes,
                            const TvCells& cells, const teletext::Level15Page& level15);

}  // namespace view
