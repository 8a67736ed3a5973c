#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace page {

// Geometry of a page as the decoder's memory holds it and as the screen shows it.
inline constexpr int kColumns = 40;
inline constexpr int kPageRows = 24;    // rows read from the decoder
inline constexpr int kScreenRows = 25;  // rows drawn (row 24 is never filled by a copy)
inline constexpr std::size_t kPageBytes = kColumns * kPageRows;      // 960
inline constexpr std::size_t kScreenBytes = kColumns * kScreenRows;  // 1000

inline constexpr int kFirstPage = 100;
inline constexpr int kLastPage = 899;

// The program-wide page state: one instance lives for the whole run and is passed by reference.
// Everything starts zeroed.
struct PageState {
  // The decoder write being sent; byte 0 is the register number. Commands overwrite only the
  // bytes they send.
  std::array<std::uint8_t, 100> CommandBuffer{};
  // One page exactly as the decoder's memory gives it: 24 rows of 40 bytes, bit 7 included.
  std::array<std::uint8_t, 1024> PageBuffer{};
  // 25 rows of 40 cells for the renderer, which marks mosaic cells with bit 7.
  std::array<std::uint8_t, 1024> DisplayBuffer{};
};

// Hundreds, tens and units of a page number.
struct PageDigits {
  int H = 0;
  int T = 0;
  int U = 0;
};

PageDigits SplitPageNumber(int pageNumber);

// Copies PageBuffer bytes 0-959 to DisplayBuffer bytes 0-959; row 24 and beyond stay as they are.
void CopyToDisplay(PageState& state);

}  // namespace page
